/*
 * Makes a scrolled panel look transparent by cutting its background out of the picture its parent
 * supplies. RecreateBitmap, called by the base class on show and paint, requests that picture,
 * copies the part under the panel and veils it if the content overflows. ScrollWindow repaints as
 * well as scrolls, since the background must stay still while the children move.
 */
#include "addinctrl/ScrolledPanel.h"

#include "addinctrl/BackGroundEvent.h"

#include <algorithm>
#include <memory>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(ScrolledPanel, PaintedScrolledWindow)
    EVT_NC_PAINT(ScrolledPanel::OnNcPaint)
wxEND_EVENT_TABLE()
    // clang-format on

    ScrolledPanel::ScrolledPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

void ScrolledPanel::RecreateBitmap()
{
    const wxRect rect = GetRect();
    if (m_background.IsOk() && m_background.GetSize() == rect.GetSize())
        return;
    wxBitmap* parentBackground = RequestBackground(this);
    if (!parentBackground)
        return;
    // What the picture has left beyond the panel: 950 px wide with the panel at x 100 and 800 wide
    // leaves 50, cut to 20 below. A negative value means the panel reaches past the picture, where
    // no piece can be cut, so the previous bitmap stays.
    int right = parentBackground->GetWidth() - rect.GetRight() - 1;
    int below = parentBackground->GetHeight() - rect.GetBottom() - 1;
    if (right < 0 || below < 0 || rect.x < 0 || rect.y < 0)
        return;
    right = std::min(right, 20);
    below = std::min(below, 20);
    m_background = parentBackground->GetSubBitmap(wxRect(rect.x, rect.y, rect.width + right, rect.height + below));

    const wxSize virtualSize = GetVirtualSize();
    // Differences under 10 px on both axes do not count as scrolling; 10 px or more on one axis is
    // enough for the veil.
    if (std::abs(virtualSize.x - rect.width) < 10 && std::abs(virtualSize.y - rect.height) < 10)
        return;
    // The content really scrolls: a light veil over the piece tells the user so.
    wxMemoryDC dc(m_background);
    // Released before dc, so the drawing is finished while the bitmap is still selected.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    const double w = rect.width;
    const double h = rect.height;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(gc->CreateLinearGradientBrush(0, 0, w, h, wxColour(255, 255, 255, 135), wxColour(255, 255, 255, 50)));
    gc->DrawRectangle(0, 0, w, h);
    gc->SetPen(wxPen(wxColour(191, 191, 191), 2));
    gc->StrokeLine(0, 1, w, 1);
    gc->SetPen(wxPen(*wxWHITE, 2));
    gc->StrokeLine(0, h - 1, w, h - 1);
}

void ScrolledPanel::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    Refresh(false, rect);
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
}

void ScrolledPanel::OnNcPaint(wxNcPaintEvent&) {}

} // namespace Dravnel::UI::Controls
