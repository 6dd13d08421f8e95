/*
 * Reduces a parameter value to a typed key and defines the order of such keys. The constructor
 * copies numbers but only points at text, and the static makers build keys without a parameter
 * value for lookups. CmpParamValueItem reads both keys through the getters, which convert between
 * the numeric kinds.
 */
#include "data/ParamValueItem.h"

#include "data/ParameterValue.h"

#include <cmath>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

template <typename T> int ThreeWay(T first, T second) { return first < second ? -1 : (first > second ? 1 : 0); }

// Gives GetTextKey something lasting to refer to when a key holds no text.
const wxString kNoText;

} // namespace

ParamValueItem::ParamValueItem(const ParameterValue* value) : m_type(ClassValue::TYPE_UNKNOWN), m_value(value)
{
    // A null value or one without a typed value keeps TYPE_UNKNOWN and reaches the default case,
    // so `typed` is not dereferenced when null.
    const ClassValue* typed = value ? value->GetValue() : nullptr;
    if (typed)
        m_type = typed->GetType();
    switch (m_type)
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
        m_long = typed->GetInt();
        break;
    case ClassValue::TYPE_LONG:
        m_long = typed->GetLong();
        break;
    case ClassValue::TYPE_DOUBLE:
        m_double = typed->GetDouble();
        break;
    case ClassValue::TYPE_STRING:
        m_text = &typed->GetText();
        break;
    case ClassValue::TYPE_BOOL:
        m_long = typed->GetBool() ? 1 : 0;
        break;
    default:
        wxLogError("ArrayParamValueItem::AddItem set default value for type:%d", static_cast<int>(m_type));
        break;
    }
}

ParamValueItem ParamValueItem::Int(int value)
{
    ParamValueItem item(ClassValue::TYPE_INT);
    item.m_long = value;
    return item;
}

ParamValueItem ParamValueItem::Long(int64_t value)
{
    ParamValueItem item(ClassValue::TYPE_LONG);
    item.m_long = value;
    return item;
}

ParamValueItem ParamValueItem::Double(double value)
{
    ParamValueItem item(ClassValue::TYPE_DOUBLE);
    item.m_double = value;
    return item;
}

ParamValueItem ParamValueItem::Bool(bool value)
{
    ParamValueItem item(ClassValue::TYPE_BOOL);
    item.m_long = value ? 1 : 0;
    return item;
}

ParamValueItem ParamValueItem::Text(const wxString& text)
{
    ParamValueItem item(ClassValue::TYPE_STRING);
    // Keeps the address, not a copy: the caller's text must live as long as the probe, so a
    // temporary will not do.
    item.m_text = &text;
    return item;
}

int64_t ParamValueItem::GetLongKey() const
{
    if (m_type != ClassValue::TYPE_DOUBLE)
        return m_long;
    // The bound lies just under the int64_t limit of about 9.22e18, beyond which the cast is
    // undefined. The negated test also sends NaN to 0. Other values lose their fraction: 5.7 gives
    // 5.
    if (!(std::fabs(m_double) < 9.2e18))
        return 0;
    return static_cast<int64_t>(m_double);
}

double ParamValueItem::GetDoubleKey() const
{
    return m_type == ClassValue::TYPE_DOUBLE ? m_double : static_cast<double>(m_long);
}

const wxString& ParamValueItem::GetTextKey() const { return m_text ? *m_text : kNoText; }

int CmpParamValueItem(const ParamValueItem& first, const ParamValueItem& second)
{
    // Only the first key's type counts, and the second is read as that kind. An int 5 against a
    // double 5.7 compares 5 with 5 and gives 0.
    switch (first.GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
        // The 32-bit numbers, compared without the overflow a plain difference would have.
        return ThreeWay(static_cast<int32_t>(first.GetLongKey()), static_cast<int32_t>(second.GetLongKey()));
    case ClassValue::TYPE_LONG:
        return ThreeWay(first.GetLongKey(), second.GetLongKey());
    case ClassValue::TYPE_DOUBLE:
    {
        const double a = first.GetDoubleKey(), b = second.GetDoubleKey();
        // With this tolerance 1.004 equals 1.0, while 1.02 sorts after it.
        if (std::fabs(a - b) < 0.01)
            return 0;
        return a > b ? 1 : -1;
    }
    case ClassValue::TYPE_STRING:
        return ThreeWay(first.GetTextKey().compare(second.GetTextKey()), 0);
    case ClassValue::TYPE_BOOL:
        return ThreeWay(first.GetLongKey() != 0, second.GetLongKey() != 0);
    default:
        return 0;
    }
}

} // namespace Dravnel::Core
