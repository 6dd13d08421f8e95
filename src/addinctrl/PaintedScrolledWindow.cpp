/*
 * Ties one background bitmap to the window's visibility and painting, leaving its content to
 * RecreateBitmap in the derived class. Show and OnPaint both trigger that call, and children that
 * ask through the background event are offered the same bitmap.
 */
#include "addinctrl/PaintedScrolledWindow.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/PanelBackground.h"

#include <wx/dcclient.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(PaintedScrolledWindow, wxScrolledWindow)
    EVT_BACKGROUND_GET_HANDLER(PaintedScrolledWindow::OnGetBitmap)
    EVT_ERASE_BACKGROUND(PaintedScrolledWindow::OnEraseBackground)
    EVT_PAINT(PaintedScrolledWindow::OnPaint)
    EVT_CHAR(PaintedScrolledWindow::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    void PaintedScrolledWindow::Init()
{
    m_background = wxBitmap();
}

bool PaintedScrolledWindow::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, "panel"))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

bool PaintedScrolledWindow::Show(bool show)
{
    // Rendered before the window appears, so that children can already ask for the picture when
    // they first paint.
    if (show)
        RecreateBitmap();
    else
        m_background = wxBitmap();
    return wxScrolledWindow::Show(show);
}

void PaintedScrolledWindow::OnPaint(wxPaintEvent&)
{
    // Not shifted by the scroll position: the background stays still.
    wxPaintDC dc(this);
    // This may leave the bitmap empty. Nothing is drawn then, but the DC above is still required,
    // as a paint handler has to create one.
    RecreateBitmap();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, false);
}

void PaintedScrolledWindow::OnEraseBackground(wxEraseEvent&) {}

void PaintedScrolledWindow::OnGetBitmap(wxBackGroundEvent& event) { AnswerBackground(m_background, event); }

void PaintedScrolledWindow::OnChar(wxKeyEvent& event) { PassCharToParent(this, event); }

} // namespace Dravnel::UI::Controls
