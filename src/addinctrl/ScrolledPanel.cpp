#include "addinctrl/ScrolledPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/PanelBackground.h"

#include <algorithm>
#include <memory>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(ScrolledPanel, wxScrolledWindow)
    EVT_BACKGROUND_GET_HANDLER(ScrolledPanel::OnGetBitmap)
    EVT_ERASE_BACKGROUND(ScrolledPanel::OnEraseBackground)
    EVT_PAINT(ScrolledPanel::OnPaint)
    EVT_NC_PAINT(ScrolledPanel::OnNcPaint)
    EVT_CHAR(ScrolledPanel::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    ScrolledPanel::ScrolledPanel()
{
    Init();
}

ScrolledPanel::ScrolledPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

void ScrolledPanel::Init() { m_background = wxBitmap(); }

bool ScrolledPanel::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, "panel"))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

void ScrolledPanel::RecreateBitmap()
{
    const wxRect rect = GetRect();
    if (m_background.IsOk() && m_background.GetSize() == rect.GetSize())
        return;
    wxBitmap* parentBackground = RequestBackground(this);
    if (!parentBackground)
        return;
    int right = parentBackground->GetWidth() - rect.GetRight() - 1;
    int below = parentBackground->GetHeight() - rect.GetBottom() - 1;
    if (right < 0 || below < 0 || rect.x < 0 || rect.y < 0)
        return;
    right = std::min(right, 20);
    below = std::min(below, 20);
    m_background = parentBackground->GetSubBitmap(wxRect(rect.x, rect.y, rect.width + right, rect.height + below));

    const wxSize virtualSize = GetVirtualSize();
    if (std::abs(virtualSize.x - rect.width) < 10 && std::abs(virtualSize.y - rect.height) < 10)
        return;
    // The content really scrolls: a light veil over the piece tells the user so.
    wxMemoryDC dc(m_background);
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

bool ScrolledPanel::Show(bool show)
{
    if (show)
        RecreateBitmap();
    else
        m_background = wxBitmap();
    return wxScrolledWindow::Show(show);
}

void ScrolledPanel::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    Refresh(false, rect);
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
}

void ScrolledPanel::OnPaint(wxPaintEvent&)
{
    // Not shifted by the scroll position: the background stays still.
    wxPaintDC dc(this);
    RecreateBitmap();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, false);
}

void ScrolledPanel::OnEraseBackground(wxEraseEvent&) {}

void ScrolledPanel::OnNcPaint(wxNcPaintEvent&) {}

void ScrolledPanel::OnGetBitmap(wxBackGroundEvent& event) { AnswerBackground(m_background, event); }

void ScrolledPanel::OnChar(wxKeyEvent& event) { PassCharToParent(this, event); }

} // namespace Dravnel::UI::Controls
