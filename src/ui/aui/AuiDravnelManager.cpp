#include "ui/aui/AuiDravnelManager.h"

namespace Dravnel::UI
{

AuiDravnelManager::AuiDravnelManager(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags)
{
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
    return index < 0 ? -1 : m_docks.Item(index).size;
}

} // namespace Dravnel::UI
