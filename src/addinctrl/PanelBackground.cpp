#include "addinctrl/PanelBackground.h"

#include "addinctrl/BackGroundEvent.h"

#include <wx/dcmemory.h>
#include <wx/window.h>

namespace Dravnel::UI::Controls
{

wxBitmap MakeGradientBackground(const wxSize& clientSize, const wxColour& top, const wxColour& bottom)
{
    // The margin lets children that stick out of the client area, and pictures placed
    // partly beyond it, still find pixels.
    const wxSize size(std::max(clientSize.x, 0) + 150, std::max(clientSize.y, 0) + 150);
    wxBitmap bitmap(size, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(size), top, bottom, wxSOUTH);
    return bitmap;
}

void AnswerBackground(wxBitmap& cached, wxBackGroundEvent& event)
{
    // Consumed either way: a panel that has no picture yet ends the climb.
    if (cached.IsOk())
        event.SetBitmap(&cached);
}

void PassCharToParent(wxWindow* window, wxKeyEvent& event)
{
    if (window->GetParent())
        window->GetParent()->GetEventHandler()->ProcessEvent(event);
}

} // namespace Dravnel::UI::Controls
