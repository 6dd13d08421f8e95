#pragma once

#include <wx/bmpbndl.h>
#include <wx/string.h>

namespace Dravnel::UI
{

class DravnelTaskBarIcon;

/// Where the tray icon's picture and tool tip go: the system tray in the program, a
/// recording double in tests (a bare X server has no tray). Main thread only.
class ITaskBarIconBackend
{
public:
    virtual ~ITaskBarIconBackend() = default;

    /// The icon that builds the menu and handles its commands and the clicks; not owned,
    /// outlives the backend. Called once, by the icon's constructor.
    virtual void SetOwner(DravnelTaskBarIcon* owner) = 0;
    /// True when a tray is there to show the icon.
    virtual bool IsAvailable() const = 0;
    /// Shows the picture with the tool tip, replacing what was shown; false on failure.
    virtual bool SetIcon(const wxBitmapBundle& icon, const wxString& toolTip) = 0;
    /// Takes the icon out of the tray; false when it was not there.
    virtual bool RemoveIcon() = 0;
};

} // namespace Dravnel::UI
