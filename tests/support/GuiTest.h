#pragma once

#include "support/ModalAnswers.h"
#include "support/Screenshot.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace Dravnel::Test
{

/// Fixture of window tests: a shown frame at (0, 0) to put controls in, an active event
/// loop, simulated input at client points, waiting on conditions by dispatching events
/// (never by sleeping), screenshots, and answers for modal boxes (an unexpected box
/// fails the test). The frame and everything in it are destroyed after each test.
class GuiTest : public testing::Test
{
protected:
    GuiTest();
    ~GuiTest() override;

    /// The frame, shown at (0, 0) with the given client size; null after DestroyFrame.
    wxFrame* GetFrame() const { return m_frame; }
    /// Destroys the frame and every window in it now, with what is pending for them. For a
    /// fixture whose members its windows point at: its destructor calls this, because the
    /// members are gone before this class's destructor runs, and a paint still pending
    /// then would draw with them.
    void DestroyFrame();
    void SetFrameClientSize(const wxSize& size);

    /// Handles what is pending now (events, idle, CallAfter), a bounded number of rounds.
    void Pump();
    /// Dispatches events until the condition holds; false when it did not within the time.
    bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000);
    /// Lays the window out, repaints it and waits until the paint is on the screen.
    void Settle(wxWindow* window);
    /// Waits until two frames of the window's toplevel are painted and on the screen, without
    /// asking the window for a repaint: what the screen shows then is what the window itself
    /// drew of its changes.
    void WaitForFrames(wxWindow* window);

    /// Moves the pointer to the client point and waits until the server has it there.
    void MoveTo(wxWindow* window, const wxPoint& point);
    /// Moves to the point, presses and releases the button with the modifiers held
    /// (wxMOD_CONTROL, wxMOD_SHIFT).
    void Click(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT, int modifiers = 0);
    void Press(int button = wxMOUSE_BTN_LEFT);
    void Release(int button = wxMOUSE_BTN_LEFT);
    /// Types the text into the focused window.
    void Type(const wxString& text);

    /// A screenshot of the window, saved as the running test's "<suite>.<test>.png", the
    /// test's later shots as "<suite>.<test>-2.png" and so on.
    Screenshot Shoot(wxWindow* window);

    ModalAnswers m_modal;
    wxUIActionSimulator m_simulator;

private:
    std::unique_ptr<wxGUIEventLoop> m_loop;
    std::unique_ptr<wxEventLoopActivator> m_activator;
    wxFrame* m_frame = nullptr;
    int m_shots = 0;
};

} // namespace Dravnel::Test
