#include "ui/TaskBarIconBackend.h"

#include "ui/DravnelTaskBarIcon.h"

namespace Dravnel::UI
{

TaskBarIconBackend::TaskBarIconBackend() : wxTaskBarIcon(wxTBI_DEFAULT_TYPE)
{
    // The menu's commands come to this object (the tray pushes it onto the menu's window).
    // GTK's tray reports a click on the icon as "activate": wx sends it as a left press and,
    // when nobody handles that, as a double click, which is the owner's show-or-hide.
    Bind(wxEVT_MENU, &TaskBarIconBackend::Forward, this);
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, &TaskBarIconBackend::Forward, this);
}

bool TaskBarIconBackend::IsAvailable() const { return wxTaskBarIcon::IsAvailable(); }

bool TaskBarIconBackend::SetIcon(const wxBitmapBundle& icon, const wxString& toolTip)
{
    return wxTaskBarIcon::SetIcon(icon, toolTip);
}

bool TaskBarIconBackend::RemoveIcon() { return wxTaskBarIcon::RemoveIcon(); }

wxMenu* TaskBarIconBackend::CreatePopupMenu() { return m_owner ? m_owner->CreatePopupMenu() : nullptr; }

void TaskBarIconBackend::Forward(wxEvent& event)
{
    if (m_owner)
        m_owner->ProcessEvent(event);
    else
        event.Skip();
}

} // namespace Dravnel::UI
