#include "ui/controls/ExtendedHtmlWindows.h"

#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonCell.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/ItemEvents.h"

#include <wx/dcmemory.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(ExtendedHtmlWindows, wxHtmlWindow)
    EVT_LEFT_UP(ExtendedHtmlWindows::OnMouseAction)
    EVT_LEFT_DOWN(ExtendedHtmlWindows::OnLeftDown)
    EVT_LEFT_DCLICK(ExtendedHtmlWindows::OnMouseAction)
    EVT_MOTION(ExtendedHtmlWindows::OnMouseMove)
    EVT_RIGHT_DOWN(ExtendedHtmlWindows::OnMouseAction)
    EVT_LEAVE_WINDOW(ExtendedHtmlWindows::OnMouseMove)
    EVT_HTML_CELL_HOVER(wxID_ANY, ExtendedHtmlWindows::OnCellHover)
wxEND_EVENT_TABLE();
// clang-format on

ExtendedHtmlWindows::ExtendedHtmlWindows(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

ExtendedHtmlWindows::~ExtendedHtmlWindows() = default;

bool ExtendedHtmlWindows::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    m_hoverCell = nullptr;
    m_eventHandler = parent ? parent->GetEventHandler() : nullptr;
    if (!wxHtmlWindow::Create(parent, id, pos, size, style, name))
        return false;
    // A size change lays the page out while the scroll bars are still coming and going, for a
    // width that then no longer holds (the print button at the right edge was drawn half
    // outside the window). Once the toolkit has placed the bars, the page is laid out and
    // painted again for the width it really has.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             event.Skip();
             CallAfter(
                 [this]
                 {
                     CreateLayout();
                     Refresh();
                 });
         });
    return true;
}

bool ExtendedHtmlWindows::SetPage(const wxString& source)
{
    m_pageSource = source;
    return wxHtmlWindow::SetPage(WithoutComments(source));
}

wxString ExtendedHtmlWindows::WithoutComments(const wxString& source)
{
    wxString page;
    page.reserve(source.length());
    size_t from = 0;
    for (size_t open = source.find("<!--"); open != wxString::npos; open = source.find("<!--", from))
    {
        const size_t close = source.find("-->", open + 4);
        if (close == wxString::npos)
            break;
        page.append(source, from, open - from);
        from = close + 3;
    }
    page.append(source, from, wxString::npos);
    return page;
}

bool ExtendedHtmlWindows::IsButtonCell(const wxHtmlCell* cell)
{
    return cell && cell->IsKindOf(wxCLASSINFO(HtmlButtonCell));
}

void ExtendedHtmlWindows::ShowLook(Look look)
{
    // The cell keeps its look as state and repaints its own rectangle: wxGTK cannot draw
    // on a window outside a paint event reliably, so the look operations draw into a
    // scratch context only.
    auto* button = static_cast<HtmlButtonCell*>(m_hoverCell);
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    switch (look)
    {
    case Look::Restore:
        button->DrawRestore(dc, m_hoverOrigin.x, m_hoverOrigin.y);
        break;
    case Look::Hover:
        button->DrawHover(dc, m_hoverOrigin.x, m_hoverOrigin.y);
        break;
    case Look::Pressed:
        button->DrawPressed(dc, m_hoverOrigin.x, m_hoverOrigin.y);
        break;
    }
}

void ExtendedHtmlWindows::OnCellHover(wxHtmlCellEvent& event)
{
    wxHtmlCell* cell = event.GetCell();
    if (m_hoverCell || !IsButtonCell(cell))
    {
        event.Skip();
        return;
    }
    SetHoverCell(cell);
    ShowLook(Look::Hover);
}

void ExtendedHtmlWindows::SetHoverCell(wxHtmlCell* cell)
{
    m_hoverCell = cell;
    m_hoverOrigin = -CalcUnscrolledPosition(wxPoint(0, 0));
    for (const wxHtmlCell* parent = cell->GetParent(); parent; parent = parent->GetParent())
        m_hoverOrigin += wxPoint(parent->GetPosX(), parent->GetPosY());
}

bool ExtendedHtmlWindows::IsButtonOut(int x, int y) const
{
    const int cellX = m_hoverCell->GetPosX();
    const int cellY = m_hoverCell->GetPosY();
    return x - cellX < m_hoverOrigin.x || x - cellX > m_hoverOrigin.x + m_hoverCell->GetWidth() ||
           y - cellY < m_hoverOrigin.y || y - cellY > m_hoverOrigin.y + m_hoverCell->GetHeight();
}

void ExtendedHtmlWindows::OnMouseMove(wxMouseEvent& event)
{
    if (!m_hoverCell)
    {
        event.Skip();
        return;
    }
    if (!event.Leaving() && !IsButtonOut(event.GetX(), event.GetY()))
        return;
    ShowLook(Look::Restore);
    event.Skip();
    m_hoverCell = nullptr;
}

bool ExtendedHtmlWindows::IsOnHoverButton(wxMouseEvent& event)
{
    if (m_hoverCell && IsButtonOut(event.GetX(), event.GetY()))
        m_hoverCell = nullptr;
    if (m_hoverCell)
        return true;
    event.Skip();
    return false;
}

void ExtendedHtmlWindows::OnLeftDown(wxMouseEvent& event)
{
    if (!IsOnHoverButton(event))
        return;
    ShowLook(Look::Pressed);
}

void ExtendedHtmlWindows::TryInitHoverButton()
{
    wxHtmlContainerCell* root = GetInternalRepresentation();
    if (m_hoverCell || !root)
        return;
    const wxPoint page = CalcUnscrolledPosition(ScreenToClient(wxGetMousePosition()));
    wxHtmlCell* cell = root->FindCellByPos(page.x, page.y, wxHTML_FIND_EXACT);
    // The origin is taken afresh: the last hover's may belong to another page or scroll
    // position, and the click would then land outside the button.
    if (IsButtonCell(cell))
        SetHoverCell(cell);
}

void ExtendedHtmlWindows::OnMouseAction(wxMouseEvent& event)
{
    TryInitHoverButton();
    if (!IsOnHoverButton(event))
        return;
    EndSelection();
    ShowLook(Look::Hover);
    event.SetPosition(wxPoint(m_hoverOrigin.x + m_hoverCell->GetPosX() + m_hoverCell->GetWidth() / 2,
                              m_hoverOrigin.y + m_hoverCell->GetPosY() + m_hoverCell->GetHeight()));
    if (auto* picture = dynamic_cast<HtmlButtonImageCell*>(m_hoverCell))
        DoButtonAction(picture->GetButtonAction(), event);
    else if (auto* text = dynamic_cast<HtmlButtonLabelCell*>(m_hoverCell))
    {
        event.SetId(text->GetId());
        DoButtonAction(event);
    }
}

void ExtendedHtmlWindows::EndSelection()
{
    // A press outside the button started a text selection and captured the mouse; the
    // release that clicks the button never reaches the HTML window, so end it the way a
    // lost capture does.
    if (!HasCapture())
        return;
    ReleaseMouse();
    wxMouseCaptureLostEvent lost(GetId());
    lost.SetEventObject(this);
    ProcessWindowEvent(lost);
}

void ExtendedHtmlWindows::DoButtonAction(HtmlButtonAction action, wxMouseEvent& event)
{
    const auto* picture = dynamic_cast<HtmlButtonImageCell*>(m_hoverCell);
    const int index = picture ? picture->GetIndex() : 0;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    switch (action)
    {
    case Favorite:
    {
        FavoritePopUpStruct data;
        data.point = screen;
        SendItemEvent(m_eventHandler, GetParent(), wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &data, index);
        break;
    }
    case Call:
    {
        Core::CallPopUpStruct data;
        data.point = screen;
        SendItemEvent(m_eventHandler, GetParent(), wxEVT_MESSAGE_CALL_CLICK_EVENT, &data, index);
        break;
    }
    case Print:
        SendItemEvent(m_eventHandler, GetParent(), wxEVT_MESSAGE_PRINT_CLICK_EVENT, nullptr, index);
        break;
    default:
        break;
    }
}

void ExtendedHtmlWindows::DoButtonAction(wxMouseEvent&) {}

} // namespace Dravnel::UI::Controls
