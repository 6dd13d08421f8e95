#pragma once

#include "data/MeasureNS.h"
#include "data/RateHash.h"

#include <memory>

namespace Dravnel::Core
{

/// A measured value with its unit, and the process-wide table of conversion ratios.
/// The table exists between InitRate and DestroyRate (the life of MeasureUI); it is only
/// read in between, so conversions on any thread need no lock.
class Measure
{
public:
    /// The group is taken from the unit.
    Measure(MeasureNS::MeasureType unit, double value);
    Measure(MeasureNS::MeasureGroup group, MeasureNS::MeasureType unit, double value);

    /// Converts the value to the base unit of its group.
    void ToBaseValue();
    /// Converts the value into `target`, the base unit of the value's group; a target of
    /// another group leaves the value as it is. The unit stays the one the value came in.
    void ToValue(MeasureNS::MeasureType target);
    double GetValue() const { return m_value; }
    MeasureNS::MeasureGroup GetGroup() const { return m_group; }
    MeasureNS::MeasureType GetUnit() const { return m_unit; }

    /// 0 for 0, the hundreds for 1..799 (1 for 1..99), 800 for everything else.
    static MeasureNS::MeasureGroup GetMeasureGroup(MeasureNS::MeasureType unit);
    static bool IsBaseType(MeasureNS::MeasureType unit, MeasureNS::MeasureGroup group) { return unit == group; }
    static MeasureNS::MeasureType GetBaseType(MeasureNS::MeasureGroup group) { return group; }
    /// The ratio of a unit; 0 when it has none or the table is not built.
    static double GetRate(MeasureNS::MeasureType unit);
    /// A value in the group's base unit, expressed in `unit` (not checked against the group).
    static double Convert(MeasureNS::MeasureGroup group, MeasureNS::MeasureType unit, double value);
    /// Replaces the ratio of a currency unit other than 800 that has one; false otherwise.
    static bool SetCurrencyRate(MeasureNS::MeasureType unit, double ratio);
    /// Builds the table unless it exists.
    static void InitRate();
    static void DestroyRate();

private:
    MeasureNS::MeasureGroup m_group;
    MeasureNS::MeasureType m_unit;
    double m_value;

    static std::unique_ptr<RateHash> m_rates;
};

} // namespace Dravnel::Core
