#include "ui/aui/AuiMainManager.h"

#include "ui/aui/AuiMainDocArt.h"
#include "ui/aui/RenderAuiParts.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/window.h>

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, wxCommandEvent);

// The derived table is searched before the toolkit manager's: these entries replace its
// render and pane-button handlers, and the mouse entries skip to it whenever the pointer
// is not on an extended button.
// clang-format off
wxBEGIN_EVENT_TABLE(AuiMainManager, AuiDravnelManager)
    EVT_AUI_RENDER(AuiMainManager::OnRender)
    EVT_AUI_PANE_BUTTON(AuiMainManager::OnPaneButton)
    EVT_MOTION(AuiMainManager::OnMotion)
    EVT_LEFT_DOWN(AuiMainManager::OnLeftDown)
    // A second quick click arrives as a double click without its own left-down.
    EVT_LEFT_DCLICK(AuiMainManager::OnLeftDown)
    EVT_LEFT_UP(AuiMainManager::OnLeftUp)
    EVT_LEAVE_WINDOW(AuiMainManager::OnLeaveWindow)
    EVT_MOUSE_CAPTURE_LOST(AuiMainManager::OnCaptureLost)
wxEND_EVENT_TABLE();
// clang-format on

namespace
{

/// Space after the last extended button.
const int trailingGap = 3;

} // namespace

AuiMainManager::AuiMainManager(wxWindow* managedWindow, unsigned int flags) : AuiDravnelManager(managedWindow, flags)
{
    // The toolkit's manager owns its art and deletes the one it replaces.
    SetArtProvider(new AuiMainDocArt());
}

AuiMainManager::~AuiMainManager()
{
    if (m_frame && m_frame->HasCapture())
        m_frame->ReleaseMouse();
}

bool AuiMainManager::AddMainPane(wxWindow* window, const wxAuiPaneInfo& pane)
{
    if (!AddPane(window, pane))
        return false;
    m_mainWindow = window;
    return true;
}

wxAuiPaneInfo* AuiMainManager::GetMainPane()
{
    if (!m_mainWindow)
        return nullptr;
    wxAuiPaneInfo& pane = GetPane(m_mainWindow);
    return pane.IsOk() ? &pane : nullptr;
}

AuiMainDocArt* AuiMainManager::GetMainArt() const { return static_cast<AuiMainDocArt*>(m_art); }

void AuiMainManager::UpdateInfoExtendedButtons(ExtendedButtonStateHash* states, bool statesOnly)
{
    if (!GetMainPane() || statesOnly || !states)
        return;
    m_buttons.clear();
    for (const auto& [id, state] : *states)
        if (id >= ID_EXT_DELETE && id <= ID_EXT_CLOSE && state != EXT_BUTTON_HIDDEN)
            m_buttons.push_back(id);
    m_hoverButton = 0;
    m_pressedButton = 0;
}

void AuiMainManager::UpdateExtendedButtonsState(ExtendedButtonStateHash* states, bool statesOnly)
{
    UpdateInfoExtendedButtons(states, statesOnly);
    GetMainArt()->UpdateExtendedButtonsState(states);
    // A new set of buttons needs no new layout: the slots are placed over the caption's
    // right end when they are drawn and hit-tested.
    RefreshCaption();
}

void AuiMainManager::UpdateCaption(wxBitmap* picture, const wxString& text)
{
    GetMainArt()->UpdateCaption(picture, text);
    if (m_frame)
        m_frame->Refresh(false);
}

wxRect AuiMainManager::GetMainCaptionRect() const
{
    if (!m_mainWindow)
        return wxRect();
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i)
    {
        const wxAuiDockUIPart& item = m_uiParts.Item(i);
        if (item.type == wxAuiDockUIPart::typeCaption && item.pane && item.pane->window == m_mainWindow &&
            (!item.sizer_item || item.sizer_item->IsShown()))
            return item.rect;
    }
    return wxRect();
}

std::vector<std::pair<int, wxRect>> AuiMainManager::GetExtendedButtonRects() const
{
    std::vector<std::pair<int, wxRect>> rects;
    const wxRect caption = GetMainCaptionRect();
    if (caption.IsEmpty())
        return rects;
    AuiMainDocArt* art = GetMainArt();
    int right = caption.GetRight() + 1 - trailingGap;
    for (auto id = m_buttons.rbegin(); id != m_buttons.rend(); ++id)
    {
        const int width = art->GetSlotWidth(*id);
        right -= width;
        rects.emplace_back(*id, wxRect(right, caption.y, width, caption.height));
    }
    std::reverse(rects.begin(), rects.end());
    return rects;
}

int AuiMainManager::HitTestExtended(const wxPoint& point) const
{
    for (const auto& [id, rect] : GetExtendedButtonRects())
        if (rect.Contains(point))
            return IsExtendedSeparator(id) ? 0 : id;
    return 0;
}

bool AuiMainManager::IsEnabled(int id) const
{
    const ExtendedButtonStateHash& states = GetMainArt()->GetExtendedButtonsState();
    const auto found = states.find(id);
    const int state = found == states.end() ? 0 : found->second;
    return state != EXT_BUTTON_HIDDEN && !(state & EXT_BUTTON_DISABLED) && !IsExtendedSeparator(id);
}

void AuiMainManager::RefreshCaption()
{
    if (!m_frame)
        return;
    const wxRect caption = GetMainCaptionRect();
    if (caption.IsEmpty())
        m_frame->Refresh(false);
    else
        m_frame->RefreshRect(caption, false);
}

void AuiMainManager::DrawExtendedButtons(wxDC& dc)
{
    wxAuiPaneInfo* pane = GetMainPane();
    if (!pane)
        return;
    AuiMainDocArt* art = GetMainArt();
    // The hovered button last: every button drawing removes the tool tip that hovering sets.
    const auto rects = GetExtendedButtonRects();
    for (const auto& [id, rect] : rects)
        if (id != m_hoverButton)
            art->DrawPaneButton(dc, m_frame, id,
                                id == m_pressedButton ? wxAUI_BUTTON_STATE_PRESSED : wxAUI_BUTTON_STATE_NORMAL, rect,
                                *pane);
    for (const auto& [id, rect] : rects)
        if (id == m_hoverButton)
            art->DrawPaneButton(dc, m_frame, id,
                                id == m_pressedButton ? wxAUI_BUTTON_STATE_PRESSED : wxAUI_BUTTON_STATE_HOVER, rect,
                                *pane);
}

void AuiMainManager::OnRender(wxAuiManagerEvent& event)
{
    if (!m_frame || wxPendingDelete.Member(m_frame))
        return;
    wxDC* dc = event.GetDC();
    AuiMainDocArt* art = GetMainArt();
    RenderAuiParts(*dc, m_frame, *art, m_uiParts,
                   [this, dc, art](wxAuiDockUIPart& caption)
                   { art->DrawCaption2(*dc, m_frame, caption.pane->caption, caption.rect, *caption.pane); });
    DrawExtendedButtons(*dc);
}

void AuiMainManager::OnPaneButton(wxAuiManagerEvent& event)
{
    switch (event.GetButton())
    {
    case ID_EXT_COMPARE:
    case ID_EXT_PRINT:
    case ID_EXT_FILTER:
    case ID_EXT_SEARCH:
        event.Skip();
        return;
    default:
        wxAuiManager::OnPaneButton(event);
    }
}

void AuiMainManager::OnMotion(wxMouseEvent& event)
{
    const int hit = m_frame && !m_frame->HasCapture() ? HitTestExtended(event.GetPosition()) : 0;
    if (m_pressedButton)
        return;
    if (hit != m_hoverButton)
    {
        m_hoverButton = hit;
        // Nothing hovered any more: the next drawing of the buttons removes the tool tip.
        RefreshCaption();
    }
    if (!hit)
        event.Skip();
}

void AuiMainManager::OnLeftDown(wxMouseEvent& event)
{
    const int hit = HitTestExtended(event.GetPosition());
    if (!hit)
    {
        // A separator's slot is the caption's, but takes no click either.
        for (const auto& [id, rect] : GetExtendedButtonRects())
            if (rect.Contains(event.GetPosition()))
                return;
        event.Skip();
        return;
    }
    if (!IsEnabled(hit))
        return;
    m_pressedButton = hit;
    m_hoverButton = hit;
    if (m_frame && !m_frame->HasCapture())
        m_frame->CaptureMouse();
    RefreshCaption();
}

void AuiMainManager::OnLeftUp(wxMouseEvent& event)
{
    if (!m_pressedButton)
    {
        if (!HitTestExtended(event.GetPosition()))
            event.Skip();
        return;
    }
    const int pressed = m_pressedButton;
    m_pressedButton = 0;
    if (m_frame && m_frame->HasCapture())
        m_frame->ReleaseMouse();
    const int hit = HitTestExtended(event.GetPosition());
    m_hoverButton = hit;
    RefreshCaption();
    wxAuiPaneInfo* pane = GetMainPane();
    if (hit != pressed || !pane || !IsEnabled(pressed))
        return;
    // Handlers of the manager (the main frame's) run first, then OnPaneButton; the event is
    // sent to the manager alone, so that it is not processed a second time.
    pane->SetFlag(wxAuiPaneInfo::buttonCustom1, true);
    wxAuiManagerEvent click(wxEVT_AUI_PANE_BUTTON);
    click.SetManager(this);
    click.SetPane(pane);
    click.SetButton(pressed);
    ProcessEvent(click);
}

void AuiMainManager::OnLeaveWindow(wxMouseEvent& event)
{
    if (m_hoverButton && !m_pressedButton)
    {
        m_hoverButton = 0;
        RefreshCaption();
    }
    event.Skip();
}

void AuiMainManager::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    if (!m_pressedButton)
    {
        event.Skip();
        return;
    }
    m_pressedButton = 0;
    m_hoverButton = 0;
    RefreshCaption();
}

} // namespace Dravnel::UI
