/*
 * Gives a scrolled panel a gradient that depends on nothing but its own client size, and repaints
 * it after each scroll so it appears fixed.
 */
#include "addinctrl/SimpleScrolledPanel.h"

#include "addinctrl/PanelBackground.h"

namespace Dravnel::UI::Controls
{

SimpleScrolledPanel::SimpleScrolledPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

void SimpleScrolledPanel::RecreateBitmap()
{
    // The gradient spans the margin too: a client height of 300 shows the upper two thirds of 450
    // rows.
    m_background = MakeGradientBackground(GetClientSize(), wxColour(251, 252, 255), wxColour(230, 234, 241));
}

void SimpleScrolledPanel::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    Refresh(false, rect);
}

} // namespace Dravnel::UI::Controls
