#include "ui/navigate/OptionsAuiManager.h"

#include "ui/aui/RenderAuiParts.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/OptionsAuiDocArt.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_CLASS(OptionsAuiManager, wxAuiManager);

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsAuiManager, wxAuiManager)
    EVT_MOTION(OptionsAuiManager::OnMotion)
    EVT_SIZE(OptionsAuiManager::OnSize)
    EVT_LEFT_UP(OptionsAuiManager::OnOpenPane)
    EVT_AUI_RENDER(OptionsAuiManager::OnRender)
    EVT_SET_CURSOR(OptionsAuiManager::OnSetCursor)
wxEND_EVENT_TABLE();
// clang-format on

OptionsAuiManager::OptionsAuiManager(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags)
{
    // The toolkit's manager owns its art and deletes the one it replaces.
    SetArtProvider(new OptionsAuiDocArt());
    m_art->SetFont(wxAUI_DOCKART_CAPTION_FONT,
                   wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false));
    m_art->SetMetric(wxAUI_DOCKART_CAPTION_SIZE, 28);
    m_art->SetMetric(wxAUI_DOCKART_SASH_SIZE, 0);
}

OptionsAuiManager::~OptionsAuiManager() = default;

OptionsAuiDocArt* OptionsAuiManager::GetOptionsArt() const { return static_cast<OptionsAuiDocArt*>(m_art); }

bool OptionsAuiManager::AddPane(wxWindow* window, const wxAuiPaneInfo& pane, ITreeBitmap* icons)
{
    const bool added = wxAuiManager::AddPane(window, pane);
    m_icons.Add(icons);
    return added;
}

void OptionsAuiManager::InitOpenPane()
{
    if (!m_openWindow && m_panes.GetCount() > 1)
        m_openWindow = m_panes[0].window;
}

void OptionsAuiManager::ShowPane()
{
    const int paneCount = static_cast<int>(m_panes.GetCount());
    if (!m_openWindow || paneCount < 2 || !m_frame)
        return;
    wxAuiPaneInfo& open = GetPane(m_openWindow);
    if (!open.IsOk())
        return;
    const int captionSize = m_art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int borderSize = m_art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const int sashSize = m_art->GetMetric(wxAUI_DOCKART_SASH_SIZE);

    int closed = 0;
    if (open.HasBorder())
        closed += 2 * borderSize;
    const wxAuiDockUIPart* part = GetPanePart(m_openWindow);
    // Before the first layout there is no part; the navigator's panes are stacked.
    const bool vertical = !part || part->orientation == wxVERTICAL;
    if (vertical && open.HasCaption())
        closed += captionSize;

    const wxSize client = m_frame->GetClientSize();
    const int available = vertical ? client.y : client.x;
    const int dockSize = vertical ? client.x : client.y - 2 * (borderSize + 3);
    for (size_t i = 0; i < m_docks.GetCount(); ++i)
        if (m_docks[i].panes.Index(&open) != wxNOT_FOUND)
            m_docks[i].size = dockSize;
    closed += (paneCount - 1) * sashSize / paneCount;
    if (paneCount * closed >= available)
        return;

    const int share = 5000 * closed / available;
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
        m_panes[i].dock_proportion = m_panes[i].window == m_openWindow ? 5000 - (paneCount - 1) * share : share;
    Relayout();
}

void OptionsAuiManager::Relayout()
{
    // The toolkit's Update() shows the window of every pane before it lays them out, so a
    // closed page was sized a pixel high while shown, and GTK's scrolled window inside it
    // answered with warnings about negative sizes (and pixman with invalid rectangles). The
    // layout is built here as Update() builds it for docked panes, with only the open page
    // shown: the closed ones keep their caption and are never sized.
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
        if (m_panes[i].window->IsShown() != (m_panes[i].window == m_openWindow))
            m_panes[i].window->Show(m_panes[i].window == m_openWindow);
    // Both point into the parts that the new layout replaces.
    m_hoverButton = nullptr;
    m_actionPart = nullptr;
    m_frame->SetSizer(nullptr);
    m_frame->SetSizer(LayoutAll(m_panes, m_docks, m_uiParts, false));
    m_frame->SetAutoLayout(false);
    DoFrameLayout();
    Repaint();
}

void OptionsAuiManager::PlacedAllPanes(wxWindow* window)
{
    if (!window || m_panes.GetCount() < 2)
        return;
    bool changed = false;
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
    {
        wxAuiPaneInfo& pane = m_panes[i];
        pane.state &= ~wxAuiPaneInfo::optionActive;
        if (pane.window != window)
            continue;
        pane.window->Show();
        pane.window->Raise();
        pane.state |= wxAuiPaneInfo::optionActive;
        if (m_openWindow == window)
            break;
        changed = true;
    }
    if (changed)
    {
        m_openWindow = window;
        ShowPane();
    }
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
    {
        wxWindow* paneWindow = m_panes[i].window;
        if (paneWindow == window)
        {
            paneWindow->Show();
            paneWindow->Raise();
        }
        else
        {
            paneWindow->Hide();
            paneWindow->Lower();
        }
    }
    // The toolkit's layout shows every pane's window and gives it a 1-pixel minimum, so a
    // closed pane would be a pixel taller than its caption: lay the panes out again with
    // the closed windows hidden.
    DoFrameLayout();
    Repaint();
}

void OptionsAuiManager::OnRender(wxAuiManagerEvent& event)
{
    if (!m_frame || wxPendingDelete.Member(m_frame))
        return;
    wxDC* dc = event.GetDC();
    OptionsAuiDocArt* art = GetOptionsArt();
    RenderAuiParts(*dc, m_frame, *art, m_uiParts,
                   [this, dc, art](wxAuiDockUIPart& caption)
                   {
                       const int index = m_panes.Index(*caption.pane);
                       ITreeBitmap* icons =
                           index >= 0 && static_cast<size_t>(index) < m_icons.GetCount() ? m_icons[index] : nullptr;
                       art->DrawCaption2(*dc, m_frame, caption.pane->caption, caption.rect, *caption.pane, icons,
                                         caption.pane->window == m_hoverWindow);
                   });
}

void OptionsAuiManager::OnMotion(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    if (position == m_lastMouseMove)
        return;
    m_lastMouseMove = position;

    const wxAuiDockUIPart* part = HitTest(position.x, position.y);
    if (!part || part->type != wxAuiDockUIPart::typeCaption)
    {
        if (m_hoverWindow)
            ForgetHover(true);
        else
            event.Skip();
        return;
    }
    if (!part->pane || part->pane->window == m_hoverWindow)
        return;
    ForgetHover(true);
    m_hoverWindow = part->pane->window;
    m_hoverRect = part->rect;
    RefreshCaption(m_hoverRect);
}

void OptionsAuiManager::OnSize(wxSizeEvent& event)
{
    if (m_frame)
    {
        if (!m_openWindow)
            InitOpenPane();
        ShowPane();
        if (m_openWindow)
            PlacedAllPanes(m_openWindow);
    }
    ForgetHover(false);
    event.Skip();
}

void OptionsAuiManager::OnOpenPane(wxMouseEvent& event)
{
    if (m_action != actionClickCaption)
    {
        event.Skip();
        return;
    }
    if (m_mainFrame)
        m_mainFrame->Freeze();
    ForgetHover(false);

    const wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
    wxWindow* window = part && part->pane ? part->pane->window : nullptr;
    if (window)
    {
        window->SetFocus();
        wxCommandEvent fill(wxEVT_FILL_STATISTIC_EVENT, window->GetId());
        fill.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(fill);
        PlacedAllPanes(window);
    }
    if (m_mainFrame)
        m_mainFrame->Thaw();
    // The toolkit ends its own caption click (capture, action state).
    event.Skip();
}

void OptionsAuiManager::OnSetCursor(wxSetCursorEvent& event)
{
    const wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
    event.SetCursor(part && part->type == wxAuiDockUIPart::typeCaption ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void OptionsAuiManager::ForgetHover(bool repaint)
{
    if (!m_hoverWindow)
        return;
    m_hoverWindow = nullptr;
    if (repaint)
        RefreshCaption(m_hoverRect);
}

void OptionsAuiManager::RefreshCaption(const wxRect& rect)
{
    if (m_frame)
        m_frame->RefreshRect(rect, false);
}

} // namespace Dravnel::UI::Controls
