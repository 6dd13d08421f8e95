#include "addinctrl/SimpleScrolledPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/PanelBackground.h"

#include <wx/dcclient.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(SimpleScrolledPanel, wxScrolledWindow)
    EVT_BACKGROUND_GET_HANDLER(SimpleScrolledPanel::OnGetBitmap)
    EVT_ERASE_BACKGROUND(SimpleScrolledPanel::OnEraseBackground)
    EVT_PAINT(SimpleScrolledPanel::OnPaint)
    EVT_CHAR(SimpleScrolledPanel::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    SimpleScrolledPanel::SimpleScrolledPanel()
{
    Init();
}

SimpleScrolledPanel::SimpleScrolledPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

void SimpleScrolledPanel::Init() { m_background = wxBitmap(); }

bool SimpleScrolledPanel::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, "panel"))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

void SimpleScrolledPanel::RecreateBitmap()
{
    m_background = MakeGradientBackground(GetClientSize(), wxColour(251, 252, 255), wxColour(230, 234, 241));
}

bool SimpleScrolledPanel::Show(bool show)
{
    if (show)
        RecreateBitmap();
    else
        m_background = wxBitmap();
    return wxScrolledWindow::Show(show);
}

void SimpleScrolledPanel::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    Refresh(false, rect);
}

void SimpleScrolledPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    RecreateBitmap();
    dc.DrawBitmap(m_background, 0, 0, false);
}

void SimpleScrolledPanel::OnEraseBackground(wxEraseEvent&) {}

void SimpleScrolledPanel::OnGetBitmap(wxBackGroundEvent& event) { AnswerBackground(m_background, event); }

void SimpleScrolledPanel::OnChar(wxKeyEvent& event) { PassCharToParent(this, event); }

} // namespace Dravnel::UI::Controls
