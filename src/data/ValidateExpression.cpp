/*
 * Judges a typed value or a user's text against a rule made of a condition, a pattern text and two
 * owned bounds. The lower bound's type picks the check: numbers and dates end in InRange, strings
 * in a regular expression, booleans in a comparison with "1". The text path first refuses rules
 * that IsEmpty reports, which includes ranges with a zero bound; the typed path does not ask, so
 * there zero is an ordinary bound. Condition, text and bounds must be set before the first check.
 */
#include "data/ValidateExpression.h"

#include "data/ClassValue.h"

#include <wx/log.h>
#include <wx/regex.h>

namespace Dravnel::Core
{

namespace
{

/// The number a bound stands for, whatever its numeric type.
int64_t BoundLong(const ClassValue& bound)
{
    switch (bound.GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
        return bound.GetInt();
    case ClassValue::TYPE_LONG:
        return bound.GetLong();
    case ClassValue::TYPE_DOUBLE:
        // The fraction is dropped: 2.9 gives 2. This matters when a whole-number rule has an upper
        // bound of type double.
        return static_cast<int64_t>(bound.GetDouble());
    case ClassValue::TYPE_BOOL:
        return bound.GetBool() ? 1 : 0;
    case ClassValue::TYPE_DATETIME:
        // wxDateTime counts milliseconds, while IsValidRangeDate reads seconds: 1700000000500
        // becomes 1700000000. An invalid date must not be asked for its value, so it gives 0.
        return bound.GetDateTime().IsValid() ? bound.GetDateTime().GetValue().GetValue() / 1000 : 0;
    default:
        return 0;
    }
}

double BoundDouble(const ClassValue& bound)
{
    return bound.GetType() == ClassValue::TYPE_DOUBLE ? bound.GetDouble() : static_cast<double>(BoundLong(bound));
}

bool IsZero(const ClassValue& bound)
{
    switch (bound.GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_BOOL:
        return BoundLong(bound) == 0;
    case ClassValue::TYPE_DOUBLE:
        return bound.GetDouble() == 0.0;
    // Dates and strings never count as zero, so a date bound at the epoch is still a bound.
    default:
        return false;
    }
}

} // namespace

ValidateExpression::ValidateExpression() : m_condition(CONDITION_NONE) {}

// Defined here because unique_ptr needs the complete ClassValue to delete the bounds, and the
// header only declares it.
ValidateExpression::~ValidateExpression() = default;

// The former bound is deleted, so a pointer obtained earlier from GetLower must not be used
// afterwards.
void ValidateExpression::SetLower(ClassValue* lower) { m_lower.reset(lower); }

void ValidateExpression::SetUpper(ClassValue* upper) { m_upper.reset(upper); }

template <typename T> bool ValidateExpression::InRange(T value, T lower, T upper) const
{
    if (m_condition == CONDITION_INSIDE)
        return lower <= value && value <= upper;
    // The bounds swap roles: with lower 10 and upper 5 the value 7 passes, and with lower 5 and
    // upper 10 nothing does.
    if (m_condition == CONDITION_REVERSED)
        return upper <= value && value <= lower;
    return false;
}

bool ValidateExpression::IsValid(const ClassValue* value) const
{
    if (!value || !m_lower || value->GetType() != m_lower->GetType())
    {
        wxLogError("Type is different in validate expression or value is null. May be it is necessary to change "
                   "validate script on server.");
        return false;
    }
    const ClassValue::ValueType type = value->GetType();
    // Strings and booleans are judged by the rule's text, so they are handled before an upper
    // bound is required.
    if (type == ClassValue::TYPE_STRING)
        return IsValidString(value->GetText());
    if (type == ClassValue::TYPE_BOOL)
        return value->GetBool() == (m_text == "1");
    if (!m_upper || m_upper->GetType() != type)
        return false;
    switch (type)
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
        return InRange(value->GetInt(), m_lower->GetInt(), m_upper->GetInt());
    case ClassValue::TYPE_LONG:
        return InRange(value->GetLong(), m_lower->GetLong(), m_upper->GetLong());
    case ClassValue::TYPE_DOUBLE:
        return InRange(value->GetDouble(), m_lower->GetDouble(), m_upper->GetDouble());
    case ClassValue::TYPE_DATETIME:
        // Compared in whole seconds: a value 900 ms after an upper bound that falls on a full
        // second still passes.
        return InRange(BoundLong(*value), BoundLong(*m_lower), BoundLong(*m_upper));
    default:
        return false;
    }
}

bool ValidateExpression::IsValid(const wxString& text) const
{
    // This also covers a missing lower bound, which the switch below dereferences.
    if (IsEmpty())
        return false;
    switch (m_lower->GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_SHORTDATE:
        return IsValidRangeLong(text);
    case ClassValue::TYPE_DOUBLE:
        return IsValidRangeFloat(text);
    case ClassValue::TYPE_STRING:
        return IsValidString(text);
    case ClassValue::TYPE_BOOL:
        return IsValidBool(text);
    case ClassValue::TYPE_DATETIME:
        return IsValidRangeDate(text);
    default:
        return false;
    }
}

bool ValidateExpression::IsValidRangeInt(const wxString& text) const { return IsValidRangeLong(text); }

bool ValidateExpression::IsValidRangeLong(const wxString& text) const
{
    long number = 0;
    // The range test comes first because both bounds are dereferenced below. Text with anything
    // after the number, such as "12a", is refused.
    if (IsRangeEmpty() || !text.ToCLong(&number))
        return false;
    return InRange<int64_t>(number, BoundLong(*m_lower), BoundLong(*m_upper));
}

bool ValidateExpression::IsValidRangeFloat(const wxString& text) const
{
    double number = 0.0;
    if (IsRangeEmpty() || !text.ToCDouble(&number))
        return false;
    return InRange(number, BoundDouble(*m_lower), BoundDouble(*m_upper));
}

bool ValidateExpression::IsValidRangeDate(const wxString& text) const
{
    long seconds = 0;
    if (IsRangeEmpty() || !text.ToLong(&seconds))
        return false;
    return InRange<int64_t>(seconds, BoundLong(*m_lower), BoundLong(*m_upper));
}

bool ValidateExpression::IsValidString(const wxString& text) const
{
    if (m_text.empty())
        return false;
    wxLogNull noCompileErrors; // a bad pattern from a site definition refuses, it is no user error
    wxRegEx expression(m_text, wxRE_ADVANCED | wxRE_ICASE);
    if (!expression.IsValid())
        return false;
    if (m_condition == CONDITION_INSIDE)
        return expression.Matches(text);
    if (m_condition == CONDITION_REVERSED)
        return !expression.Matches(text);
    // Any other condition refuses the text, even when the pattern would match.
    return false;
}

bool ValidateExpression::IsValidBool(const wxString& text) const
{
    if (m_text.empty())
        return false;
    wxString rule = m_text;
    rule.Trim(true);
    // Only "1" means true on either side: a rule "1 " accepts just "1", and a rule "0" accepts
    // every text but "1".
    return (text == "1") == (rule == "1");
}

bool ValidateExpression::IsRangeEmpty() const { return !m_lower || !m_upper || IsZero(*m_lower) || IsZero(*m_upper); }

bool ValidateExpression::IsEmpty() const
{
    if (!m_lower)
        return true;
    switch (m_lower->GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_DOUBLE:
    case ClassValue::TYPE_DATETIME:
    case ClassValue::TYPE_SHORTDATE:
        // CONDITION_NONE is not reported as empty here; InRange and IsValidString refuse it later.
        return IsRangeEmpty() || m_condition == CONDITION_ANY;
    case ClassValue::TYPE_STRING:
        return m_text.empty() || m_condition == CONDITION_ANY;
    case ClassValue::TYPE_BOOL:
        return m_text.empty();
    default:
        return false;
    }
}

} // namespace Dravnel::Core
