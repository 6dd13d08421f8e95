#include "ui/controls/wxHtmlListHeaderWindow.h"

#include "ui/controls/wxHtmlListCtrl.h"

#include <cstdlib>
#include <wx/dcbuffer.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// A press this close to a column's right border, above this y, grabs the divider.
const int dividerReach = 3;
const int dividerTop = 22;
/// The narrowest a dragged column gets.
const int minimumDraggedWidth = 7;
/// The divider follows the pointer live only this far inside the visible strip.
const int dragMargin = 6;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlListHeaderWindow, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxHtmlListHeaderWindow, wxWindow)
    EVT_PAINT(wxHtmlListHeaderWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxHtmlListHeaderWindow::OnMouse)
    EVT_SET_FOCUS(wxHtmlListHeaderWindow::OnSetFocus)
wxEND_EVENT_TABLE()
    // clang-format on

    wxHtmlListHeaderWindow::wxHtmlListHeaderWindow(wxWindow* parent, wxWindowID id, wxHtmlListCtrl* owner,
                                                   const wxPoint& position, const wxSize& size, long style,
                                                   const wxString& name)
{
    Create(parent, id, owner, position, size, style, name);
}

wxHtmlListHeaderWindow::~wxHtmlListHeaderWindow() { delete m_resizeCursor; }

bool wxHtmlListHeaderWindow::Create(wxWindow* parent, wxWindowID id, wxHtmlListCtrl* owner, const wxPoint& position,
                                    const wxSize& size, long style, const wxString& name)
{
    if (!wxWindow::Create(parent, id, position, size, style, name))
        return false;
    m_owner = owner;
    m_resizeCursor = new wxCursor(wxCURSOR_SIZEWE);
    SetOwnForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    SetOwnBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    if (!m_hasFont)
        SetOwnFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return true;
}

void wxHtmlListHeaderWindow::DrawCurrent() { m_owner->SetColumnWidth(m_column, m_dividerX - m_columnLeft); }

void wxHtmlListHeaderWindow::AdjustDC(wxDC& dc) const
{
    int x = 0;
    m_owner->GetViewStart(&x, nullptr);
    dc.SetDeviceOrigin(dc.GetDeviceOrigin().x - x, dc.GetDeviceOrigin().y);
}

void wxHtmlListHeaderWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PrepareDC(dc);
    AdjustDC(dc);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());

    int shift = 0;
    m_owner->GetViewStart(&shift, nullptr);
    const wxSize client = GetClientSize();
    const int h = client.y;
    const int w = client.x + shift;
    const wxImageList* images = m_owner->GetImageList();
    wxRendererNative& renderer = wxRendererNative::Get();

    int x = 0;
    for (size_t i = 0; i < m_owner->GetColumnCount() && x < w; ++i)
    {
        const wxListHtmlHeaderData* column = m_owner->GetColumnData(static_cast<int>(i));
        const int cw = column->GetWidth();
        int flags = 0;
        if (!m_owner->IsEnabled())
            flags |= wxCONTROL_DISABLED;
        if ((column->GetMask() & wxLIST_MASK_STATE) && (column->GetState() & wxLIST_STATE_SELECTED))
            flags |= wxCONTROL_SELECTED;
        if (i == 0)
            flags |= wxCONTROL_SPECIAL;
        renderer.DrawHeaderButton(this, dc, wxRect(x, 0, cw, h), flags);

        const wxSize text = dc.GetTextExtent(column->GetText());
        int lw = text.x + 8;
        int imageWidth = 0, imageHeight = 0;
        const bool hasPicture = column->HasImage() && images;
        if (hasPicture)
        {
            images->GetSize(column->GetImage(), imageWidth, imageHeight);
            lw += imageWidth + 2;
        }
        int xa = x;
        if (lw < cw)
        {
            if (column->GetFormat() == wxLIST_FORMAT_RIGHT)
                xa = x + cw - lw;
            else if (column->GetFormat() == wxLIST_FORMAT_CENTRE)
                xa = x + (cw - lw) / 2;
        }
        wxDCClipper clip(dc, wxRect(x, 0, cw, h));
        if (hasPicture)
            const_cast<wxImageList*>(images)->Draw(column->GetImage(), dc, xa + lw - imageWidth - 2,
                                                   (h - 4 - imageHeight) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        dc.DrawText(column->GetText(), xa + 4, h / 2 - text.y / 2);
        x += cw;
    }
    if (x < w)
        renderer.DrawHeaderButton(this, dc, wxRect(x, 0, w - x + 3, h), 0);
}

void wxHtmlListHeaderWindow::OnMouseWhileResizing(wxMouseEvent& event, int x)
{
    SendListEvent(wxEVT_LIST_COL_DRAGGING, event.GetPosition());
    int shift = 0;
    m_owner->GetViewStart(&shift, nullptr);
    const int limit = GetClientSize().x + shift - dragMargin;
    if (m_dividerX < limit)
        DrawCurrent();
    if (event.ButtonUp())
    {
        if (HasCapture())
            ReleaseMouse();
        m_resizing = false;
        m_needsRefresh = true;
        DrawCurrent();
        SendListEvent(wxEVT_LIST_COL_END_DRAG, event.GetPosition());
        return;
    }
    m_dividerX = std::max(x, m_columnLeft + minimumDraggedWidth);
    if (m_dividerX < limit)
        DrawCurrent();
}

void wxHtmlListHeaderWindow::OnMouse(wxMouseEvent& event)
{
    int shift = 0;
    m_owner->GetViewStart(&shift, nullptr);
    const int x = event.GetX() + shift;
    const int y = event.GetY();
    if (m_resizing)
    {
        OnMouseWhileResizing(event, x);
        return;
    }

    m_columnLeft = 0;
    int right = 0;
    bool onDivider = false;
    const int count = static_cast<int>(m_owner->GetColumnCount());
    int col = 0;
    for (; col < count; ++col)
    {
        right += m_owner->GetColumnWidth(col);
        m_column = col;
        if (std::abs(x - right) < dividerReach && y < dividerTop)
        {
            onDivider = true;
            break;
        }
        if (x < right)
            break;
        m_columnLeft = right;
    }
    if (col == count)
        m_column = -1;

    if (event.LeftDown() || event.RightUp())
    {
        m_owner->SetFocus();
        if (event.LeftDown() && onDivider)
        {
            if (!SendListEvent(wxEVT_LIST_COL_BEGIN_DRAG, event.GetPosition()))
                return;
            m_resizing = true;
            m_dividerX = x;
            CaptureMouse();
            DrawCurrent();
            return;
        }
        if (event.LeftDown())
            SelectColumn();
        SendListEvent(event.LeftDown() ? wxEVT_LIST_COL_CLICK : wxEVT_LIST_COL_RIGHT_CLICK, event.GetPosition());
        return;
    }
    if (event.Moving())
    {
        if (onDivider)
        {
            if (m_activeCursor == wxSTANDARD_CURSOR)
                SetCursor(*m_resizeCursor);
            m_activeCursor = m_resizeCursor;
        }
        else
        {
            if (m_activeCursor != wxSTANDARD_CURSOR)
                SetCursor(*wxSTANDARD_CURSOR);
            m_activeCursor = wxSTANDARD_CURSOR;
        }
    }
}

void wxHtmlListHeaderWindow::SelectColumn()
{
    for (int i = 0; i < static_cast<int>(m_owner->GetColumnCount()); ++i)
    {
        wxListItem item;
        m_owner->GetColumn(i, item);
        item.SetMask(item.GetMask() | wxLIST_MASK_STATE);
        item.SetState(i == m_column ? wxLIST_STATE_SELECTED : 0);
        m_owner->SetColumn(i, item);
    }
}

void wxHtmlListHeaderWindow::OnSetFocus(wxFocusEvent&)
{
    m_owner->SetFocus();
    m_owner->Update();
}

bool wxHtmlListHeaderWindow::SendListEvent(wxEventType type, const wxPoint& position)
{
    wxWindow* parent = GetParent();
    wxListEvent event(type, parent->GetId());
    event.SetEventObject(parent);
    event.m_pointDrag = position;
    // The point is given relative to the area below the header.
    event.m_pointDrag.y -= GetSize().y;
    event.m_col = m_column;
    return !parent->GetEventHandler()->ProcessEvent(event) || event.IsAllowed();
}

} // namespace Dravnel::UI::Controls
