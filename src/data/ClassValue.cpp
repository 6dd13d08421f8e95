/*
 * Stores one value under a type tag and turns it into text, a wxVariant or, from text, another
 * type. Numbers and booleans share one union, while text, date-time, script, ids and object have
 * members of their own, so the tag decides which member holds the content. SetString, SetObject,
 * SetDateTime, SetValue and TryConvert set the tag along with the content; SetIds leaves it alone.
 * The static methods need no value: they translate packed month-and-year numbers and currency ids
 * to and from text, and GetString uses the short-date one.
 */
#include "data/ClassValue.h"

#include "data/TextNumbers.h"
#include "data/parserscript/ParserScript.h"
#include "stringencoders/modp_numtoa.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Texts of 64-bit numbers carry only their low 32 bits, read as signed: stored keys
/// were written that way.
wxString Int32Text(int64_t value)
{
    // Room for the longest text, -2147483648 with its terminator: 12 characters.
    char buffer[16];
    // Going through uint32_t drops the high half: 4294967297 is 2^32 + 1 and gives 1.
    modp_itoa10(static_cast<int32_t>(static_cast<uint32_t>(value)), buffer);
    return wxString::FromAscii(buffer);
}

/// year * 16 + month in 32 bits, without signed overflow for absurd years.
int PackShortDate(long year, long month)
{
    // Unsigned arithmetic wraps instead of overflowing. Year 2012 and month 5 give 2012 * 16 + 5 =
    // 32197.
    const uint64_t packed = static_cast<uint64_t>(year) * 16u + static_cast<uint64_t>(month);
    return static_cast<int32_t>(static_cast<uint32_t>(packed));
}

} // namespace

ClassValue::ClassValue(ValueType type) : m_value{}, m_type(type)
{
    m_value.longValue = 0;
    if (type == TYPE_DOUBLE)
        m_value.doubleValue = 0.0;
    else if (type == TYPE_DATETIME)
        m_dateTime = wxDateTime::Now();
}

ClassValue::ClassValue(const wxString& text) : m_value{}, m_text(text), m_type(TYPE_STRING) {}

ClassValue* ClassValue::TakingText(wxString& text)
{
    auto* value = new ClassValue(wxString());
    // The swap hands the caller this value's fresh empty text, so a large page changes owner
    // without its characters being copied.
    value->m_text.swap(text);
    return value;
}

ClassValue::ClassValue(int value) : m_value{}, m_type(TYPE_INT) { m_value.intValue = value; }

ClassValue::ClassValue(long value) : m_value{}, m_type(TYPE_LONG) { m_value.longValue = value; }

ClassValue::ClassValue(unsigned long value) : m_value{}, m_type(TYPE_LONG)
{
    m_value.longValue = static_cast<int64_t>(value);
}

ClassValue::ClassValue(double value) : m_value{}, m_type(TYPE_DOUBLE) { m_value.doubleValue = value; }

ClassValue::ClassValue(bool value) : m_value{}, m_type(TYPE_BOOL) { m_value.boolValue = value; }

ClassValue::ClassValue(const wxDateTime& value) : m_value{}, m_dateTime(value), m_type(TYPE_DATETIME) {}

ClassValue::ClassValue(ParserScript* script) : m_value{}, m_type(TYPE_PARSERSCRIPT), m_script(script) {}

ClassValue::~ClassValue() = default;

void ClassValue::SetString(const wxString& text)
{
    m_type = TYPE_STRING;
    m_text = text;
}

void ClassValue::SetObject(Clonable* object)
{
    m_type = TYPE_OBJECT;
    m_object.reset(object);
}

void ClassValue::SetDateTime(const wxDateTime& value)
{
    m_type = TYPE_DATETIME;
    m_dateTime = value;
}

void ClassValue::SetValue(const ClassValue* other)
{
    if (!other || other == this)
        return;
    m_type = other->m_type;
    m_value = other->m_value;
    m_text = other->m_text;
    m_dateTime = other->m_dateTime;
}

void ClassValue::SetIds(ArraySortedSizeT* ids) { m_ids.reset(ids); }

wxString ClassValue::GetString() const
{
    switch (m_type)
    {
    case TYPE_INT:
        return Int32Text(m_value.intValue);
    case TYPE_LONG:
        return Int32Text(m_value.longValue);
    case TYPE_DOUBLE:
    {
        char buffer[32];
        // At most two decimals, with trailing zeros dropped: 1.50 gives 1.5.
        modp_dtoa2(m_value.doubleValue, buffer, 2);
        return wxString::FromAscii(buffer);
    }
    case TYPE_STRING:
        return m_text;
    case TYPE_BOOL:
        return m_value.boolValue ? "true" : "false";
    case TYPE_DATETIME:
        // An invalid date cannot be formatted, so it becomes empty text.
        return m_dateTime.IsValid() ? m_dateTime.FormatISOCombined('T') : wxString();
    case TYPE_SHORTDATE:
        return GetStringByShortDate(m_value.intValue);
    default:
        return wxString();
    }
}

wxVariant ClassValue::GetVariant() const
{
    switch (m_type)
    {
    case TYPE_INT:
    case TYPE_SHORTDATE:
        return wxVariant(static_cast<long>(m_value.intValue));
    case TYPE_LONG:
        return wxVariant(static_cast<long>(m_value.longValue));
    case TYPE_DOUBLE:
        return wxVariant(m_value.doubleValue);
    case TYPE_STRING:
        return wxVariant(m_text);
    case TYPE_BOOL:
        return wxVariant(m_value.boolValue);
    case TYPE_DATETIME:
        return wxVariant(m_dateTime);
    default:
        return wxVariant();
    }
}

bool ClassValue::TryConvert(ValueType target)
{
    if (m_type != TYPE_STRING)
        return false;
    switch (target)
    {
    case TYPE_INT:
    case TYPE_SHORTDATE:
    case TYPE_LONG:
    {
        // Empty text skips parsing and converts to 0; otherwise the whole text must be a number,
        // so 12a fails.
        long number = 0;
        if (!m_text.empty() && !m_text.ToCLong(&number))
            return false;
        // The union is written after the parse has succeeded, so a failure leaves the value as it
        // was.
        if (target == TYPE_LONG)
            m_value.longValue = number;
        else
            m_value.intValue = static_cast<int32_t>(static_cast<uint32_t>(number));
        break;
    }
    case TYPE_DOUBLE:
    {
        double number = 0.0;
        if (!m_text.empty() && !m_text.ToCDouble(&number))
            return false;
        m_value.doubleValue = number;
        break;
    }
    case TYPE_STRING:
        return true;
    case TYPE_BOOL:
        // Just the exact text 1 gives true; other text, the empty one included, gives false rather
        // than failing.
        m_value.boolValue = m_text == "1";
        break;
    default:
        return false;
    }
    // The tag changes last. m_text keeps the source text, though GetString now goes by the new
    // type.
    m_type = target;
    return true;
}

ClassValue* ClassValue::Clone() const
{
    // For a date-time the constructor reads the clock, and the copy of m_dateTime below replaces
    // that reading.
    auto* copy = new ClassValue(m_type);
    copy->m_value = m_value;
    copy->m_text = m_text;
    copy->m_dateTime = m_dateTime;
    copy->m_script = m_script;
    if (m_ids)
        copy->m_ids = std::make_unique<ArraySortedSizeT>(*m_ids);
    if (m_object)
        copy->m_object.reset(m_object->Clone());
    return copy;
}

wxString ClassValue::GetStringByShortDate(int packed)
{
    int month = 0, year = 0;
    return GetStringByShortDate(packed, month, year);
}

wxString ClassValue::GetStringByShortDate(int packed, int& month, int& year)
{
    month = 0;
    year = 0;
    if (packed == 0)
        return wxString();
    // The low four bits are the month: 32197 & 15 = 5 and 32197 >> 4 = 2012, shown as 5/2012.
    // 32192 has month 0 and shows 2012 alone.
    month = packed & 15;
    year = packed >> 4;
    char buffer[16];
    modp_itoa10(year, buffer);
    const wxString yearText = wxString::FromAscii(buffer);
    if (month == 0)
        return yearText;
    modp_itoa10(month, buffer);
    return wxString::FromAscii(buffer) + "/" + yearText;
}

int ClassValue::GetShortDateByString(const wxString& text)
{
    int month = 0, year = 0;
    return GetShortDateByString(text, month, year);
}

int ClassValue::GetShortDateByString(const wxString& text, int& month, int& year)
{
    const int slash = text.Find('/');
    long monthNumber = 0, yearNumber = 0;
    if (slash == wxNOT_FOUND)
    {
        // Without a slash the text is a year as written: 12 means the year 12, with month 0 and no
        // century added.
        ReadCLong(text, yearNumber);
    }
    else
    {
        ReadCLong(text.Left(slash), monthNumber);
        ReadCLong(text.Mid(slash + 1), yearNumber);
        // Two-digit years get a century: 5/12 means 2012, 5/30 means 1930 and 5/99 means 1999.
        // From 100 up the year stays as written.
        if (yearNumber < 30)
            yearNumber += 2000;
        else if (yearNumber >= 30 && yearNumber <= 99)
            yearNumber += 1900;
    }
    month = static_cast<int32_t>(static_cast<uint32_t>(monthNumber));
    year = static_cast<int32_t>(static_cast<uint32_t>(yearNumber));
    return PackShortDate(yearNumber, monthNumber);
}

wxString ClassValue::GetISOCurrency(int currency)
{
    switch (currency)
    {
    case 800:
        return "USD";
    case 801:
        return "EUR";
    case 802:
        return "RUB";
    default:
        return wxString();
    }
}

wxString ClassValue::GetCurrency(int currency)
{
    switch (currency)
    {
    case 800:
        return "$";
    case 801:
        return wxString::FromUTF8("\xE2\x82\xAC");
    case 802:
        return "p.";
    default:
        return wxString();
    }
}

int ClassValue::GetCurrency(const wxString& isoCode)
{
    if (isoCode == "USD")
        return 800;
    if (isoCode == "EUR")
        return 801;
    if (isoCode == "RUB")
        return 802;
    // An unknown code does not fail: the caller gets the id of USD, and the log entry is the one
    // sign of the substitution.
    wxLogError("Invalid value of currency:'%s' we well be use USD!", isoCode);
    return 800;
}

} // namespace Dravnel::Core
