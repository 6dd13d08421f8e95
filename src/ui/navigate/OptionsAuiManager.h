#pragma once

#include "ui/navigate/IconsIntefaces.h"

#include <wx/aui/framemanager.h>

namespace Dravnel::UI::Controls
{

class OptionsAuiDocArt;

/// The navigator's accordion: panes stacked in the order added, exactly one of them open.
/// The open pane takes the height the closed ones leave (each closed pane keeps its
/// caption only) and only its window is shown. A click on a caption lets the page refresh
/// its counts and opens it. Main thread only.
class OptionsAuiManager : public wxAuiManager
{
public:
    explicit OptionsAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);
    ~OptionsAuiManager() override;

    /// The toolkit's AddPane, then the pane's icon interface (borrowed, may be null).
    bool AddPane(wxWindow* window, const wxAuiPaneInfo& pane, ITreeBitmap* icons);
    /// The window frozen while a page opens; not owned.
    void SetMainFrame(wxWindow* frame) { m_mainFrame = frame; }
    /// Opens the page whose pane holds the window.
    void ActivatePane(wxWindow* window) { PlacedAllPanes(window); }
    /// With no open pane and more than one pane, the first one becomes the open pane.
    void InitOpenPane();
    /// Gives the closed panes their caption height and the open one the rest, when the
    /// managed window is tall enough for all captions; else leaves the proportions.
    void ShowPane();
    /// Opens the pane of the window: shows its window, hides the others.
    void PlacedAllPanes(wxWindow* window);
    /// The window of the open pane; null before any pane was opened.
    wxWindow* GetOpenWindow() const { return m_openWindow; }

    OptionsAuiDocArt* GetOptionsArt() const;

    void OnRender(wxAuiManagerEvent& event);

private:
    void OnMotion(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnOpenPane(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    /// Lays the panes out again with only the open pane's window shown.
    void Relayout();
    /// Clears the hover look of the caption under the mouse, if any, and repaints it.
    void ForgetHover(bool repaint);
    void RefreshCaption(const wxRect& rect);

    /// The window of the open pane (pane records move when panes are added).
    wxWindow* m_openWindow = nullptr;
    /// The window whose caption is under the mouse, and that caption's rectangle. The
    /// toolkit's pane state has no free bit for it.
    wxWindow* m_hoverWindow = nullptr;
    wxRect m_hoverRect;
    IconsIntefaces m_icons;
    wxWindow* m_mainFrame = nullptr;

    wxDECLARE_CLASS(OptionsAuiManager);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
