#include "ui/screens/IScreen.h"

#include "addinctrl/BackGroundEvent.h"

#include <wx/aui/framemanager.h>
#include <wx/dcclient.h>

namespace Dravnel::UI
{
namespace
{

/// The answer of OnGetBack for every panel; valid until the next request. Made on first
/// use and freed by FreeSharedBackground, while the toolkit still runs.
wxBitmap*& SharedBackgroundPointer()
{
    static wxBitmap* background = nullptr;
    return background;
}

wxBitmap& SharedBackground()
{
    wxBitmap*& background = SharedBackgroundPointer();
    if (!background)
        background = new wxBitmap();
    return *background;
}

} // namespace

void IScreen::OnAuiEvent(wxAuiManagerEvent& event)
{
    if (event.GetButton() == ID_EXT_CLOSE)
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(cancel);
        return;
    }
    GetEventHandler()->AddPendingEvent(event);
}

void IScreen::OnPaint(wxPaintEvent& event)
{
    auto* panel = static_cast<wxWindow*>(event.GetEventObject());
    wxPaintDC dc(panel);
    Controls::DrawBackgroundPiece(panel, dc);
}

void IScreen::OnEraseBackground(wxEraseEvent&) {}

void IScreen::OnEraseBackgroundImplemented(wxEraseEvent& event)
{
    auto* panel = static_cast<wxWindow*>(event.GetEventObject());
    if (event.GetDC())
        Controls::DrawBackgroundPiece(panel, *event.GetDC());
}

void IScreen::OnGetBack(wxBackGroundEvent& event)
{
    // The request comes from a child of the panel the handler is bound on.
    auto* child = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* panel = child ? child->GetParent() : nullptr;
    if (!panel || !Controls::ComposeParentBackground(panel, SharedBackground()))
    {
        event.Skip();
        return;
    }
    event.SetBitmap(&SharedBackground());
}

void IScreen::FreeSharedBackground()
{
    delete SharedBackgroundPointer();
    SharedBackgroundPointer() = nullptr;
}

} // namespace Dravnel::UI
