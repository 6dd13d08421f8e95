#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>

namespace Dravnel::UI::Controls
{

/// A control window that also offers the whole text-control interface.
class wxTextCtrlWithBitmapBase : public wxControl, public wxTextCtrlIface
{
};

} // namespace Dravnel::UI::Controls
