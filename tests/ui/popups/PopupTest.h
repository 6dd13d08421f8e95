#pragma once

#include "data/Inform.h"
#include "support/GuiTest.h"
#include "ui/basepopup/BasePopup.h"

#include <wx/button.h>

namespace Dravnel::Test
{

/// Window tests of the balloon popups, opened from the test frame as a host window the way
/// the screens open them: Position below an anchor in screen coordinates, Popup, Activate.
class PopupTest : public GuiTest
{
protected:
    PopupTest() { SetFrameClientSize(wxSize(700, 600)); }
    ~PopupTest() override { delete Core::Inform::GetInstance(); }

    static bool IsModalActive() { return Core::Inform::GetInstance()->IsModalActive(); }

    /// Opens the popup with its pointer on the frame's client point and waits until it is
    /// painted.
    void Open(UI::BasePopup* popup, const wxPoint& anchor = wxPoint(350, 40))
    {
        // A click on the frame first gives the test program the keyboard.
        Click(GetFrame(), wxPoint(5, 5));
        popup->Position(GetFrame()->ClientToScreen(anchor), wxSize(0, 0));
        popup->Popup();
        popup->Activate();
        ASSERT_TRUE(WaitFor([popup] { return popup->IsShownOnScreen(); }));
        Settle(popup);
    }

    /// Clicks the button of the id inside the popup.
    void PressButton(UI::BasePopup* popup, int id)
    {
        auto* button = dynamic_cast<wxButton*>(popup->FindWindow(id));
        ASSERT_NE(nullptr, button) << "no button " << id;
        Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    }
};

} // namespace Dravnel::Test
