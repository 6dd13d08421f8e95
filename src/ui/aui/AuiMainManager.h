#pragma once

#include "ui/aui/AuiDravnelManager.h"
#include "ui/aui/ExtendedButtonStateHash.h"

#include <vector>
#include <wx/event.h>

namespace Dravnel::UI
{

class AuiMainDocArt;

/// Caption-button states for the main frame: a wxCommandEvent whose client data points to
/// an ExtendedButtonStateHash that lives while the event is processed; integer 1 when the
/// set of buttons must be rebuilt (a new screen), 0 when only their states change.
/// Processed synchronously.
wxDECLARE_EVENT(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, wxCommandEvent);

/// The program's docking manager: its panes get the program's dock art, and one pane, the
/// main pane, carries the extended caption buttons 204..212 that the shown screen asks
/// for, right-aligned in ascending id order (30-pixel slots, 4 for the separators, a
/// 3-pixel gap after the last). The manager draws and hit-tests these buttons itself; a
/// click on an enabled one is reported as the toolkit's pane-button event with the
/// button's id, the main pane, and the pane's custom-button-1 flag set. Clicks on disabled
/// buttons and separators are dropped. Main thread only.
class AuiMainManager : public AuiDravnelManager
{
public:
    explicit AuiMainManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);
    ~AuiMainManager() override;

    /// Adds the pane as AddPane does; on success it becomes the main pane (a second call
    /// replaces it).
    bool AddMainPane(wxWindow* window, const wxAuiPaneInfo& pane);
    /// The main pane's entry in the pane list; null when there is none.
    wxAuiPaneInfo* GetMainPane();

    /// Takes states reported by a screen or view: rebuilds the main pane's buttons (unless
    /// statesOnly), merges the states into the art and repaints. Only a rebuild lays the
    /// managed window out again.
    void UpdateExtendedButtonsState(ExtendedButtonStateHash* states, bool statesOnly);
    /// Rebuilds the list of the main pane's extended buttons: every id whose state is not
    /// exactly hidden, ascending. Does nothing without a main pane or with statesOnly.
    void UpdateInfoExtendedButtons(ExtendedButtonStateHash* states, bool statesOnly);
    /// Hands the caption picture (not owned) and text to the art and repaints.
    void UpdateCaption(wxBitmap* picture, const wxString& text);

    AuiMainDocArt* GetMainArt() const;
    /// The main pane's extended buttons with their slots, in managed-window coordinates,
    /// in caption order; empty while the caption is not laid out.
    std::vector<std::pair<int, wxRect>> GetExtendedButtonRects() const;

    void OnRender(wxAuiManagerEvent& event);
    void OnPaneButton(wxAuiManagerEvent& event);

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    /// The rectangle of the main pane's caption; empty when there is none.
    wxRect GetMainCaptionRect() const;
    /// The clickable extended button under the point (enabled or not); 0 for none.
    int HitTestExtended(const wxPoint& point) const;
    bool IsEnabled(int id) const;
    void DrawExtendedButtons(wxDC& dc);
    void RefreshCaption();

    /// The window of the main pane (its entry is looked up each time, so that a pane
    /// detached later is not followed into freed memory).
    wxWindow* m_mainWindow = nullptr;
    /// The main pane's extended buttons, ascending.
    std::vector<int> m_buttons;
    /// The button under the pointer and the one pressed; 0 for none.
    int m_hoverButton = 0;
    int m_pressedButton = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
