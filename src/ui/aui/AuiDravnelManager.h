#pragma once

#include <wx/aui/framemanager.h>
#include <wx/string.h>

namespace Dravnel::UI
{

/// The program's docking manager base: the toolkit's manager with access to the size of
/// the dock that holds a pane, so that pane sizes can be restored and saved. Main thread only.
class AuiDravnelManager : public wxAuiManager
{
public:
    explicit AuiDravnelManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

    /// Index of the first dock record with the pane's direction, layer and row; -1 if none.
    int FindDock(const wxAuiPaneInfo& pane) const;
    /// Sets the size (width of a left or right dock, height of a top or bottom one) of the
    /// pane's dock; adds a record for it when there is none yet, for the next layout to use.
    void SetSizePane(const wxAuiPaneInfo& pane, int size);
    /// The size of the pane's dock, for the clamped pane the size it was given rather than
    /// the one a small window shows; -1 when no dock holds the pane.
    int GetSizePane(const wxAuiPaneInfo& pane) const;

    /// Keeps the dock of the named pane inside the managed window whenever the window is
    /// resized, leaving at least `rest` pixels (and the sash) to the other panes. The
    /// toolkit's layout keeps a dock's size even when the window has become smaller than
    /// it, which leaves the centre pane without room.
    void SetClampedPane(const wxString& name, int rest);
    /// Shrinks the pane's dock to the room the managed window has left for it, as the end
    /// of a sash drag does; true when it changed (the caller lays out).
    bool ClampDock(const wxAuiPaneInfo& pane, int rest);

private:
    void OnManagedSize(wxSizeEvent& event);

    wxString m_clampedPane;
    int m_clampRest = 0;
    /// The clamped dock's size as last given by the user (a sash) or the program, and the
    /// size the clamp last left it at; -1 before the first clamp.
    int m_clampWanted = -1;
    int m_clampShown = -1;
    /// The clamped pane as last seen, for finding its dock in const members.
    wxAuiPaneInfo m_clampDock;
};

} // namespace Dravnel::UI
