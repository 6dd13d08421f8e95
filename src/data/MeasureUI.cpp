/*
 * Turns stored measures, prices and phone numbers into display text. A measured figure comes in
 * its group's base unit; the method reads the user's unit, has Measure::Convert scale the figure
 * and appends the caption from GetMeasureString. Prices take another path: GetShownCurrency picks
 * a currency from the exchange-rate table and GetShownPrice converts into it, without looking at
 * the instance's own currency unit. UpdateUICatalogItem and UpdateUIDetailInfo apply these methods
 * to an offer and its detail lines. The ratio table of Measure is set up in the constructor and
 * released in the destructor, so conversions belong between the two.
 */
#include "data/MeasureUI.h"

#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/CountryInformation.h"
#include "data/DetailInfo.h"
#include "data/ExchangeRateInfo.h"
#include "data/Measure.h"
#include "data/TextNumbers.h"
#include "data/ThousandsText.h"

#include <cmath>

namespace Dravnel::Core
{

using namespace MeasureNS;

MeasureUI* MeasureUI::m_instance = nullptr;

namespace
{

/// A whole number with the locale's thousands separator (display text).
wxString WithThousands(double value) { return WithThousandsSeparators(value, 0); }

/// Whether a stored value text starts, after blanks and a sign, with a decimal number.
bool HasLeadingNumber(const wxString& text)
{
    // The end is tested before each character is read, so empty text gives false. " -5" and ".5"
    // pass; "-", "." and "n/a" do not.
    wxString::const_iterator it = text.begin();
    while (it != text.end() && (*it == ' ' || *it == '\t'))
        ++it;
    if (it != text.end() && (*it == '+' || *it == '-'))
        ++it;
    if (it != text.end() && *it == '.')
        ++it;
    return it != text.end() && *it >= '0' && *it <= '9';
}

/// The translated name of a country line's two- or three-letter ISO code, if known.
bool CountryName(const wxString& code, wxString& name)
{
    // Only text as long as an ISO code is looked up. `name` is written only after a row is found,
    // so a failed lookup leaves it as it was.
    if (code.length() != 2 && code.length() != 3)
        return false;
    const CountryInformation* countries = CountryInformation::GetInstance();
    const int row = countries->GetCountryIndexByISOCode(code);
    if (row < 0)
        return false;
    name = countries->GetName(static_cast<size_t>(row));
    return true;
}

} // namespace

MeasureUI::MeasureUI()
    : m_size(SIZE_MM), m_distance(DISTANCE_KM), m_weight(WEIGHT_KG), m_capacity(CAPACITY_CM3), m_power(POWER_W),
      m_speed(SPEED_KMH), m_rate(FUEL_L100KM), m_torque(TORQUE_NM), m_currency(CURRENCY_USD)
{
    Measure::InitRate();
}

MeasureUI::~MeasureUI()
{
    // Without this reset, GetInstance would return a dangling pointer after Free instead of
    // creating a new instance.
    if (m_instance == this)
        m_instance = nullptr;
    Measure::DestroyRate();
}

MeasureUI* MeasureUI::GetInstance()
{
    if (!m_instance)
        m_instance = new MeasureUI();
    return m_instance;
}

// Deleting a null pointer does nothing, so calling this before first use or twice in a row has no
// effect.
void MeasureUI::Free() { delete m_instance; }

void MeasureUI::SetDistanceType(MeasureType unit)
{
    m_distance = unit;
    // This rests on the numbering of the ids: 100 (km) + 400 = 500 (km/h) and 101 (mi) + 400 = 501
    // (mph). A new distance unit needs its speed unit at the same offset.
    m_speed = unit + SPEED_FROM_DISTANCE;
}

MeasureType MeasureUI::GetUserType(MeasureGroup group) const
{
    switch (group)
    {
    case GROUP_SIZE:
        return m_size;
    case GROUP_DISTANCE:
        return m_distance;
    case GROUP_WEIGHT:
        return m_weight;
    case GROUP_CAPACITY:
        return m_capacity;
    case GROUP_POWER:
        return m_power;
    case GROUP_SPEED:
        return m_speed;
    case GROUP_FUEL:
        return m_rate;
    case GROUP_TORQUE:
        return m_torque;
    case GROUP_CURRENCY:
        return m_currency;
    default:
        // A base unit carries its group's number, so the result still reads as a unit id.
        // GROUP_NONE gives 0, for which GetMeasureString has no caption.
        return group;
    }
}

wxString MeasureUI::GetMeasureString(MeasureType unit, bool html)
{
    switch (unit)
    {
    case SIZE_MM:
        return "mm";
    case SIZE_CM:
        return "cm";
    case SIZE_DM:
        return "dm";
    case SIZE_M:
        return "m";
    case SIZE_IN:
        return "in";
    case SIZE_FT:
        return "ft";
    case SIZE_YARD:
        return "yard";
    case DISTANCE_KM:
        return "km";
    case DISTANCE_MI:
        return "mi";
    case WEIGHT_KG:
        return "kg";
    case WEIGHT_T:
        return "t";
    case WEIGHT_OZ:
        return "oz";
    case WEIGHT_LB:
        return "lb";
    case CAPACITY_CM3:
        return "cm&sup3;";
    case CAPACITY_DM3:
        return "dm&sup3;";
    case CAPACITY_M3:
        return "m&sup3;";
    case CAPACITY_ML:
        return "ml";
    case CAPACITY_L:
        return "l";
    case CAPACITY_HL:
        return "hl";
    case CAPACITY_FL_OZ:
        return "fl oz";
    case CAPACITY_PT:
        return "pt";
    case CAPACITY_QT:
        return "qt";
    case CAPACITY_GAL:
        return "gal";
    case CAPACITY_BBL:
        return "bbl";
    case POWER_W:
        return "W";
    case POWER_KW:
        return "kW";
    case POWER_HP:
        return "HP";
    case SPEED_KMH:
        return "km/h";
    case SPEED_MPH:
        return "mph";
    case FUEL_L100KM:
        return "L/100 km";
    case FUEL_MPG:
        return "MPG";
    case TORQUE_NM:
        return "Nm";
    case TORQUE_LBFT:
        return "lb/ft";
    case CURRENCY_USD:
        return "$";
    case CURRENCY_EUR:
        // HTML gets the entity. Plain text needs the character itself, decoded explicitly as UTF-8
        // because a bare narrow literal would be read in the current locale's encoding.
        return html ? wxString("&#8364;") : wxString::FromUTF8("\xE2\x82\xAC");
    case CURRENCY_RUB:
        return wxString::FromUTF8("\xE2\x82\xBD");
    // The -1 of GetShownCurrency ends up here, so a price in an unknown currency shows as a bare
    // number.
    default:
        return wxString();
    }
}

// Splits by length alone, counting from the end; a leading '+' counts as a character. Whatever
// precedes the last ten characters is kept whole as the prefix.
wxString MeasureUI::GetFormatedPhone(const wxString& phone)
{
    const size_t n = phone.length();
    // Fewer than five characters leave nothing in front of the last four. Text with highlight
    // markup is returned as it is, because splitting by position would cut through the tags.
    if (n < 5 || phone.Contains("<HIGHLIGHT>"))
        return phone;
    const bool international = phone[0] == '+';
    const wxString last4 = phone.Right(4);
    if (n <= 7)
        return phone.Left(n - 4) + "-" + last4;
    // Ten characters give "030-123-4567" and eight give "1-234-5678". With a '+', eleven
    // characters still belong here: "+1234567890" becomes "+123-456-7890".
    if (n <= 10 || (n == 11 && international))
        return phone.Left(n - 7) + "-" + phone.Mid(n - 7, 3) + "-" + last4;
    const wxString groups = phone.Mid(n - 10, 3) + "-" + phone.Mid(n - 7, 3) + "-" + last4;
    // Without a '+', "12345678901" becomes "1-234-567-8901". Longer or international numbers set
    // the prefix off with a blank: "+12345678901" becomes "+1 234-567-8901".
    if (n <= 12 && !international)
        return phone.Left(n - 10) + "-" + groups;
    return phone.Left(n - 10) + " " + groups;
}

int MeasureUI::GetShownCurrency(int currency)
{
    const ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    const int system = rates->GetSystemCurrency();
    // The system currency wins whenever it can be reached. Only then does the table decide between
    // the price's own currency and -1.
    if (rates->CanConvert(currency, system))
        return system;
    return rates->GetRates(currency) ? currency : -1;
}

double MeasureUI::GetShownPrice(double price, int currency)
{
    const int shown = GetShownCurrency(currency);
    // No rate is asked for when the currency stays the same or is unknown. Past this point `shown`
    // is the system currency, and CanConvert has already accepted the pair.
    if (shown == currency || shown == -1)
        return price;
    return price * ExchangeRateInfo::GetInstance()->GetRate(currency, shown);
}

wxString MeasureUI::FormatPrice(double amount, int currency, bool html)
{
    return WithThousands(amount) + GetMeasureString(static_cast<MeasureType>(currency), html);
}

wxString MeasureUI::GetPriceValueText(double price, int currency)
{
    return WithThousands(GetShownPrice(price, currency));
}

wxString MeasureUI::GetPriceText(double price, int currency, bool html)
{
    // Amount and sign both follow from GetShownCurrency for the same `currency`; keep them paired,
    // or a figure could appear under the wrong sign.
    return FormatPrice(GetShownPrice(price, currency), GetShownCurrency(currency), html);
}

wxString MeasureUI::GetMileageText(double kilometres) const
{
    // The unit is read once, so the figure and its caption agree even if the main window changes
    // the unit meanwhile.
    const MeasureType unit = m_distance;
    // Rounds down, so 100.9 shows as 100 and 0.9 becomes 0, which the test below turns into empty
    // text.
    const double shown = std::floor(Measure::Convert(Measure::GetMeasureGroup(unit), unit, kilometres));
    // Cut to a whole unsigned number: nothing below 1 (nor a value that is not a number)
    // is a mileage worth showing.
    if (!(shown >= 1.0))
        return wxString();
    return WithThousands(shown) + " " + GetMeasureString(unit, false);
}

wxString MeasureUI::GetPowerText(double watts, bool evenWhenZero) const
{
    const MeasureType unit = m_power;
    // The bracketed figure is HP for a user of kW, and kW for a user of HP or W.
    const MeasureType other = unit == POWER_KW ? POWER_HP : POWER_KW;
    const double first = Measure::Convert(Measure::GetMeasureGroup(unit), unit, watts);
    // The test looks at the converted figure before it is formatted, so a small power such as 0.3
    // is still shown.
    if (first == 0.0 && !evenWhenZero)
        return wxString();
    const double second = Measure::Convert(GROUP_POWER, other, watts);
    // Whole figures as every measure shows them: with the locale's thousands separator.
    return WithThousands(first) + " " + GetMeasureString(unit, false) + "(" + WithThousands(second) + " " +
           GetMeasureString(other, false) + ")";
}

bool MeasureUI::GetDetailValueText(MeasureGroup group, const wxString& value, wxString& label) const
{
    switch (group)
    {
    case GROUP_SIZE:
    case GROUP_DISTANCE:
    case GROUP_WEIGHT:
    case GROUP_CAPACITY:
    case GROUP_POWER:
    case GROUP_SPEED:
    case GROUP_FUEL:
    case GROUP_TORQUE:
        break;
    default:
        return false;
    }
    // Checked before parsing, because `number` starts at 0 and text without a figure would
    // otherwise be labelled as a measured zero.
    if (!HasLeadingNumber(value))
        return false;
    double number = 0.0;
    ReadCDouble(value, number);
    if (group == GROUP_POWER)
    {
        // Power has its own two-unit layout. Passing true keeps a stored "0" visible, whereas an
        // offer's own power text is left empty at zero.
        label = GetPowerText(number, true);
        return true;
    }
    const MeasureType unit = GetUserType(group);
    const double shown = Measure::Convert(Measure::GetMeasureGroup(unit), unit, number);
    // Every measure as the mileage: a whole figure with the locale's thousands separator.
    label = WithThousands(shown) + " " + GetMeasureString(unit, false);
    return true;
}

void MeasureUI::UpdateUICatalogItem(CatalogItem* offer, bool html) const
{
    if (!offer)
        return;
    offer->SetPriceText(GetPriceText(offer->GetPrice(), offer->GetCurrencyId(), html));
    offer->SetMileageText(GetMileageText(static_cast<double>(offer->GetMileage())));
    offer->SetPowerText(GetPowerText(offer->GetPower()));
    offer->SetManufactureDateText(ClassValue::GetStringByShortDate(offer->GetManufactureDate()));
}

// Sorts each line into one of three kinds: country, currency group or measure. Labels are built
// from the stored value text or the offer, not from the previous label.
void MeasureUI::UpdateUIDetailInfo(DetailInfo* detail, const CatalogItem* offer) const
{
    if (!detail)
        return;
    const DetailInfoItems& items = detail->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        DetailInfoItem* item = items[i];
        wxString label;
        if (item->GetModelType() == Parameter::CMT_COUNTRY)
        {
            if (CountryName(item->GetValueText(), label))
                item->SetValueLabel(label);
            // A country line ends here even when its code is unknown, so it keeps its label and is
            // not tried as a measure.
            continue;
        }
        if (item->GetMeasureGroup() == GROUP_CURRENCY)
        {
            // The two lines show together ("price" then "currency"): both follow the offer.
            if (item->GetModelType() == Parameter::CMT_PRICE && offer)
                item->SetValueLabel(GetPriceValueText(offer->GetPrice(), offer->GetCurrencyId()));
            else if (item->GetModelType() == Parameter::CMT_CURRENCY && offer)
                item->SetValueLabel(
                    GetMeasureString(static_cast<MeasureType>(GetShownCurrency(offer->GetCurrencyId())), false));
            // Ends the handling of the whole currency group, including lines that are neither
            // price nor currency and lines without an offer.
            continue;
        }
        if (GetDetailValueText(item->GetMeasureGroup(), item->GetValueText(), label))
            item->SetValueLabel(label);
    }
}

} // namespace Dravnel::Core
