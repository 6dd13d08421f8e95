#pragma once

#include <wx/taskbar.h>

namespace Dravnel::UI
{

/// The plain main window's tray icon: its menu's "Show" item brings a hidden main window
/// back, and keeps that choice for the next start. It lets the window start hidden without
/// being lost. Main thread only.
class PlainTrayIcon : public wxTaskBarIcon
{
public:
    /// Id of the menu's "Show" item.
    static constexpr int ID_SHOW = 9100;

    PlainTrayIcon();

    /// What a choice of "Show" does (also reached by a left click on the icon).
    static void ShowProgram();

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnShow(wxCommandEvent& event);
};

} // namespace Dravnel::UI
