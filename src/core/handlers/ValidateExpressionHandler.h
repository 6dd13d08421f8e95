#pragma once

#include "data/ClassValue.h"

#include <wx/string.h>

namespace Dravnel::Core
{

class ValidateExpression;

/// Reader of a parameter's validation expression:
/// <validate type="T" [condition="*|!"] [from="A" to="B"]>pattern</validate>
/// Attributes stand in this order; a malformed text is logged at error level and gives
/// no expression. Keeps no state; any thread.
class ValidateExpressionHandler
{
public:
    ValidateExpressionHandler() = delete;

    /// The expression, owned by the caller; null for an empty text (nothing logged) and
    /// for a malformed one (logged).
    static ValidateExpression* GetValidateExpression(const wxString& text);
    /// One bound of the type from its attribute text, owned by the caller; null for type 6
    /// and the types above 11, which have no bounds.
    static ClassValue* GetValue(const wxString& text, ClassValue::ValueType type);
};

} // namespace Dravnel::Core
