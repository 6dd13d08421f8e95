#pragma once

#include "ui/ITaskBarIconBackend.h"

#include <wx/taskbar.h>

namespace Dravnel::UI
{

/// The tray icon in the system tray: the toolkit's task-bar icon of the default kind. It
/// asks its owner for the menu when the user opens it and hands the menu's commands and
/// the activating click to the owner. Main thread only.
class TaskBarIconBackend : public wxTaskBarIcon, public ITaskBarIconBackend
{
public:
    TaskBarIconBackend();

    void SetOwner(DravnelTaskBarIcon* owner) override { m_owner = owner; }
    bool IsAvailable() const override;
    bool SetIcon(const wxBitmapBundle& icon, const wxString& toolTip) override;
    bool RemoveIcon() override;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void Forward(wxEvent& event);

    DravnelTaskBarIcon* m_owner = nullptr; ///< not owned
};

} // namespace Dravnel::UI
