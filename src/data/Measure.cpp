#include "data/Measure.h"

namespace Dravnel::Core
{

using namespace MeasureNS;

std::unique_ptr<RateHash> Measure::m_rates;

namespace
{

/// Miles per gallon is inversely proportional to litres per 100 km: this dividend turns
/// one into the other in either direction.
constexpr double MPG_DIVIDEND = 235.23;

/// MPG from litres per 100 km and back; no consumption stays 0 rather than infinite.
double InvertFuel(double value) { return value == 0.0 ? 0.0 : MPG_DIVIDEND / value; }

struct UnitRatio
{
    MeasureType unit;
    double ratio;
};

// Units per one base unit. The rouble has no ratio: prices go through the exchange rates.
const UnitRatio g_ratios[] = {
    {SIZE_MM, 1.0},
    {SIZE_CM, 0.1},
    {SIZE_DM, 0.01},
    {SIZE_M, 0.001},
    {SIZE_IN, 0.0393701},
    {SIZE_FT, 0.0032808},
    {SIZE_YARD, 0.0010936},
    {DISTANCE_KM, 1.0},
    {DISTANCE_MI, 0.621371192},
    {WEIGHT_KG, 1.0},
    {WEIGHT_T, 0.001},
    {WEIGHT_OZ, 35.27396194958041},
    {WEIGHT_LB, 2.2},
    {CAPACITY_CM3, 1.0},
    {CAPACITY_DM3, 0.001},
    {CAPACITY_M3, 0.000001},
    {CAPACITY_ML, 1.0},
    {CAPACITY_L, 0.001},
    {CAPACITY_HL, 0.00001},
    {CAPACITY_FL_OZ, 0.033814},
    {CAPACITY_PT, 0.002113},
    {CAPACITY_QT, 0.001057},
    {CAPACITY_GAL, 0.0002642},
    {CAPACITY_BBL, 0.00000629},
    {POWER_W, 1.0},
    {POWER_KW, 0.001},
    {POWER_HP, 0.001341},
    {SPEED_KMH, 1.0},
    {SPEED_MPH, 0.62},
    {FUEL_L100KM, 1.0},
    {FUEL_MPG, MPG_DIVIDEND},
    {TORQUE_NM, 1.0},
    {TORQUE_LBFT, 0.74},
    {CURRENCY_USD, 1.0},
    {CURRENCY_EUR, 0.72},
};

} // namespace

Measure::Measure(MeasureType unit, double value) : Measure(GetMeasureGroup(unit), unit, value) {}

Measure::Measure(MeasureGroup group, MeasureType unit, double value) : m_group(group), m_unit(unit), m_value(value) {}

void Measure::ToBaseValue() { ToValue(GetBaseType(m_group)); }

void Measure::ToValue(MeasureType target)
{
    if (GetMeasureGroup(target) != m_group || target == m_unit || IsBaseType(m_unit, m_group))
        return;
    if (m_unit == FUEL_MPG)
    {
        m_value = InvertFuel(m_value);
        return;
    }
    // A unit without a ratio gives 0, as Convert does, never an infinite value.
    const double ratio = GetRate(m_unit);
    m_value = ratio == 0.0 ? 0.0 : m_value / ratio;
}

MeasureGroup Measure::GetMeasureGroup(MeasureType unit)
{
    if (unit == 0)
        return GROUP_NONE;
    if (unit > 0 && unit < 100)
        return GROUP_SIZE;
    if (unit >= 100 && unit < 800)
        return unit / 100 * 100;
    return GROUP_CURRENCY;
}

double Measure::GetRate(MeasureType unit)
{
    if (!m_rates)
        return 0.0;
    const auto found = m_rates->find(unit);
    return found == m_rates->end() ? 0.0 : found->second;
}

double Measure::Convert(MeasureGroup group, MeasureType unit, double value)
{
    if (IsBaseType(unit, group))
        return value;
    if (unit == FUEL_MPG)
        return InvertFuel(value);
    return value * GetRate(unit);
}

bool Measure::SetCurrencyRate(MeasureType unit, double ratio)
{
    if (!m_rates || unit == CURRENCY_USD || GetMeasureGroup(unit) != GROUP_CURRENCY)
        return false;
    const auto found = m_rates->find(unit);
    if (found == m_rates->end())
        return false;
    found->second = ratio;
    return true;
}

void Measure::InitRate()
{
    if (m_rates)
        return;
    m_rates = std::make_unique<RateHash>(100);
    for (const UnitRatio& entry : g_ratios)
        (*m_rates)[entry.unit] = entry.ratio;
}

void Measure::DestroyRate() { m_rates.reset(); }

} // namespace Dravnel::Core
