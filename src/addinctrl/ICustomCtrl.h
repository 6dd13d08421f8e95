#pragma once

#include <wx/variant.h>

namespace Dravnel::UI::Controls
{

/// How the options pages move a settings value into and out of a control that is not one
/// of the toolkit's standard ones. Implementers derive from their window class first and
/// from this second; callers reach it from a wxWindow* with a dynamic cast. Controls are
/// destroyed as windows, never through this interface.
class ICustomCtrl
{
public:
    /// Shows the value in the control.
    virtual void SetValue(wxVariant& value) = 0;
    /// The control's current value, in a variant the control owns and refreshes on each
    /// call: the caller copies it before the next call.
    virtual wxVariant& GetValue() = 0;

protected:
    ~ICustomCtrl() = default;
};

} // namespace Dravnel::UI::Controls
