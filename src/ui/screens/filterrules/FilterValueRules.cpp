/*
 * Turns the values of a request parameter into what the editor's controls show, without touching a
 * window. A control's class name is first mapped to a kind, and the caller picks the helper that
 * fits it: list items are filtered and given their texts, a check box gets a value id for each
 * state, and a price label gets its currency sign. ItemText relies on ConvertPrice for amounts in
 * another currency, and nothing is stored between calls.
 */
#include "ui/screens/filterrules/FilterValueRules.h"

#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "stringencoders/modp_numtoa.h"

#include <algorithm>

namespace Dravnel::UI
{

FilterValueRules::ValueKind FilterValueRules::KindOf(const wxString& className)
{
    if (className == "ComboBox" || className == "wxComboBox")
        return KIND_COMBO;
    if (className == "CheckBox" || className == "wxCheckBox")
        return KIND_CHECK;
    if (className == "TextCtrl" || className == "wxTextCtrl")
        return KIND_TEXT;
    if (className == "RadioBox" || className == "wxRadioBox")
        return KIND_RADIO;
    if (className == "wxCheckListBox")
        return KIND_CHECK_LIST;
    if (className == "CheckComboBox")
        return KIND_CHECK_COMBO;
    return KIND_OTHER;
}

bool FilterValueRules::IsListed(const Core::ParameterValue& value)
{
    const Core::Range* range = value.GetRange();
    return !range || range->GetFrom() == value.GetId();
}

wxString FilterValueRules::ConvertPrice(const wxString& text, double rate)
{
    wxString digits = text;
    digits.Replace(" ", wxEmptyString);
    // Read as a double: a whole number of any length stays exact far beyond any price, and a
    // very long one cannot overflow.
    double amount = 0;
    bool negative = false;
    size_t at = 0;
    if (at < digits.length() && (digits[at] == '-' || digits[at] == '+'))
        negative = digits[at++] == '-';
    // Reading stops at the first character that is not a digit: "12 500 EUR" has become "12500EUR"
    // by now and gives 12500, which at a rate of 0.5 is returned as "6250".
    for (; at < digits.length() && digits[at] >= '0' && digits[at] <= '9'; ++at)
        amount = amount * 10 + (digits[at].GetValue() - '0');
    if (negative)
        amount = -amount;
    char buffer[32];
    modp_dtoa(amount * rate, buffer, 0);
    return wxString::FromAscii(buffer);
}

wxString FilterValueRules::ItemText(const Core::ParameterValue& value, bool convert, double rate)
{
    if (!convert || value.IsAnyValue())
        return value.GetText();
    return ConvertPrice(value.GetText(), rate);
}

wxString FilterValueRules::PriceLabel(const wxString& label, const wxString& sign)
{
    if (!label.EndsWith(":"))
        return label + ", " + sign + ":";
    wxString result = label;
    result.Replace(":", ", " + sign + ":");
    return result;
}

FilterValueRules::CheckStates FilterValueRules::CheckStatesOf(const Core::Parameter& parameter)
{
    CheckStates states;
    const size_t count = std::min<size_t>(2, parameter.GetValues().GetCount());
    for (size_t i = 0; i < count; ++i)
    {
        const Core::ParameterValue* value = parameter.GetValues()[i];
        const Core::ClassValue* content = value->GetValue();
        // Missing content, or content of another type, counts as unchecked. The two values may
        // come in either order; if both stand for the same state, the later id replaces the
        // earlier one.
        const bool checked = content && content->GetType() == Core::ClassValue::TYPE_BOOL && content->GetBool();
        (checked ? states.checked : states.unchecked) = value->GetId();
    }
    return states;
}

} // namespace Dravnel::UI
