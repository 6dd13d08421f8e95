#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{
class Parameter;
class ParameterValue;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The window-free side of moving values between a search request and the editor's
/// controls: how a control's class name tells its kind, which values a list shows and with
/// which text, the currency sign in a price label and the value ids of a check box's states.
/// Stateless.
class FilterValueRules
{
public:
    /// The kinds of bound controls, told apart by class name.
    enum ValueKind : int
    {
        KIND_COMBO,
        KIND_CHECK,
        KIND_TEXT,
        KIND_RADIO,
        KIND_CHECK_LIST,
        KIND_CHECK_COMBO,
        KIND_OTHER
    };

    /// The value ids of a check box: one for the unchecked and one for the checked state, 0
    /// where the parameter has no value for that state.
    struct CheckStates
    {
        size_t unchecked = 0;
        size_t checked = 0;
    };

    static ValueKind KindOf(const wxString& className);
    /// Whether the first fill lists the value: a value whose range starts at another value
    /// stands inside that value's span and is left out.
    static bool IsListed(const Core::ParameterValue& value);
    /// A price text in another currency: spaces removed, the leading whole number (an
    /// optional sign, then digits; none reads as 0) multiplied by the rate and written
    /// without decimals, an exact half going to the even neighbour.
    static wxString ConvertPrice(const wxString& text, double rate);
    /// The text a list shows for the value: its own, or, for a price in another currency
    /// than the site's, the converted amount; the "any" value always keeps its own text.
    static wxString ItemText(const Core::ParameterValue& value, bool convert, double rate);
    /// The label of a price control with the currency sign: "Price:" becomes "Price, $:",
    /// every colon getting the sign before it; a label without a colon gets ", $:" appended.
    static wxString PriceLabel(const wxString& label, const wxString& sign);
    /// The state ids from the boolean contents of the parameter's first two values. A
    /// parameter with fewer values gives ids only for the values it has.
    static CheckStates CheckStatesOf(const Core::Parameter& parameter);
};

} // namespace Dravnel::UI
