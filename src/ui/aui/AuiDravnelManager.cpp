#include "ui/aui/AuiDravnelManager.h"

#include <algorithm>
#include <wx/aui/dockart.h>
#include <wx/window.h>

namespace Dravnel::UI
{

AuiDravnelManager::AuiDravnelManager(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags)
{
    // The manager stands first in the managed window's handler chain, and its own size
    // handler lays out without passing the event on: the clamp runs before it, from the
    // dynamic table. That handler only fits the layout of the last update into the new size,
    // where a dock keeps its size: a clamped size is laid out by an update of its own.
    Bind(wxEVT_SIZE, &AuiDravnelManager::OnManagedSize, this);
}

void AuiDravnelManager::SetClampedPane(const wxString& name, int rest)
{
    m_clampedPane = name;
    m_clampRest = rest;
}

bool AuiDravnelManager::ClampDock(const wxAuiPaneInfo& pane, int rest)
{
    const wxWindow* window = GetManagedWindow();
    const int index = FindDock(pane);
    if (!window || !pane.IsOk() || index < 0)
        return false;
    wxAuiDockInfo& dock = m_docks.Item(index);
    const wxSize client = window->GetClientSize();
    const bool horizontal = dock.dock_direction == wxAUI_DOCK_TOP || dock.dock_direction == wxAUI_DOCK_BOTTOM;
    const int sash = GetArtProvider() ? GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE) : 0;
    const int room = std::max((horizontal ? client.y : client.x) - rest - sash, 1);
    if (dock.size <= room)
        return false;
    dock.size = room;
    return true;
}

void AuiDravnelManager::OnManagedSize(wxSizeEvent& event)
{
    if (!m_clampedPane.empty())
        m_clampDock = GetPane(m_clampedPane);
    const int index = m_clampedPane.empty() ? -1 : FindDock(m_clampDock);
    if (index >= 0)
    {
        // The clamp shows the dock smaller while the window is small, but the size the user
        // or the program gave is kept and comes back as the window grows: a passing small
        // size (the window being laid out or hidden) shrank the dock for good, to a pixel,
        // and the end of the program stored that.
        wxAuiDockInfo& dock = m_docks.Item(index);
        const int laidOut = dock.size;
        if (dock.size != m_clampShown)
            m_clampWanted = dock.size;
        dock.size = m_clampWanted;
        ClampDock(m_clampDock, m_clampRest);
        m_clampShown = dock.size;
        // Whatever resized the window (the window manager, a strip above the screen, the
        // program), the other panes keep their least room from this size on: without the
        // update the dock stayed as large as before and squeezed the offer list to some 20
        // pixels, less than its scroll bar needs.
        const wxSize client = GetManagedWindow()->GetClientSize();
        if (dock.size != laidOut && client.x > 0 && client.y > 0)
        {
            Update();
            // The layout keeps a dock no smaller than its panes' least size: what it shows
            // now is the clamp's, not a size given to the dock.
            const int laid = FindDock(m_clampDock);
            if (laid >= 0)
                m_clampShown = m_docks.Item(laid).size;
        }
    }
    event.Skip();
}

int AuiDravnelManager::FindDock(const wxAuiPaneInfo& pane) const
{
    for (size_t i = 0; i < m_docks.GetCount(); ++i)
    {
        const wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction == pane.dock_direction && dock.dock_layer == pane.dock_layer &&
            dock.dock_row == pane.dock_row)
            return static_cast<int>(i);
    }
    return -1;
}

void AuiDravnelManager::SetSizePane(const wxAuiPaneInfo& pane, int size)
{
    const int index = FindDock(pane);
    if (index >= 0)
    {
        m_docks.Item(index).size = size;
        // A size given to the clamped dock is its own, whatever the clamp showed last.
        if (m_clampShown >= 0 && index == FindDock(m_clampDock))
            m_clampShown = -1;
        return;
    }
    // The layout files each pane into the dock record that matches it and keeps the
    // record's size, so a record made before the first layout sets the pane's size.
    wxAuiDockInfo dock;
    dock.dock_direction = pane.dock_direction;
    dock.dock_layer = pane.dock_layer;
    dock.dock_row = pane.dock_row;
    dock.size = size;
    m_docks.Add(dock);
}

int AuiDravnelManager::GetSizePane(const wxAuiPaneInfo& pane) const
{
    const int index = FindDock(pane);
    if (index < 0)
        return -1;
    const int size = m_docks.Item(index).size;
    // The clamped dock's own size is the one it was given, not the one a small window shows.
    if (m_clampShown >= 0 && index == FindDock(m_clampDock) && size == m_clampShown)
        return m_clampWanted;
    return size;
}

} // namespace Dravnel::UI
