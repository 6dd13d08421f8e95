#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

GuiTest::GuiTest()
{
    if (!wxEventLoopBase::GetActive())
    {
        m_loop = std::make_unique<wxGUIEventLoop>();
        m_activator = std::make_unique<wxEventLoopActivator>(m_loop.get());
    }
    m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxSize(600, 400));
    m_frame->Show();
    m_frame->Move(0, 0);
    WaitFor([this] { return m_frame->IsShownOnScreen() && m_frame->GetScreenPosition() == wxPoint(0, 0); });
    Pump();
}

GuiTest::~GuiTest()
{
    DestroyFrame();
    m_activator.reset();
    m_loop.reset();
}

void GuiTest::DestroyFrame()
{
    if (!m_frame)
        return;
    m_frame->Destroy();
    m_frame = nullptr;
    // Destroy only schedules; the frame goes at the next idle round.
    Pump();
}

void GuiTest::SetFrameClientSize(const wxSize& size)
{
    m_frame->SetClientSize(size);
    WaitFor([this, size] { return m_frame->GetClientSize() == size; });
    Pump();
}

void GuiTest::Pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 200; ++round)
    {
        bool busy = false;
        for (int i = 0; i < 1000 && loop->Pending(); ++i)
        {
            loop->Dispatch();
            busy = true;
        }
        if (wxTheApp->HasPendingEvents())
        {
            wxTheApp->ProcessPendingEvents();
            busy = true;
        }
        // Idle handlers may ask for more rounds forever (throbbers): the round limit ends it.
        if (loop->ProcessIdle())
            busy = true;
        if (!busy)
            return;
    }
}

bool GuiTest::WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const wxLongLong deadline = wxGetLocalTimeMillis() + milliseconds;
    while (!condition())
    {
        const wxLongLong left = deadline - wxGetLocalTimeMillis();
        if (left <= 0)
            return false;
        // Blocks until an event arrives (or a short while passes, for conditions that
        // change without one, such as the pointer position on the server).
        loop->DispatchTimeout(static_cast<unsigned long>(std::min<wxLongLong>(left, 20).ToLong()));
        Pump();
    }
    return true;
}

void GuiTest::Settle(wxWindow* window)
{
    if (wxWindow* parent = window->GetParent())
        parent->Layout();
    window->Refresh();
    WaitForFrames(window);
}

void GuiTest::WaitForFrames(wxWindow* window)
{
    // Two whole frames of the toplevel window: a change may need one to lay the widgets out
    // (a scroll bar that appears takes its room) and the next to paint them.
    GdkWindow* toplevel = gtk_widget_get_window(wxGetTopLevelParent(window)->GetHandle());
    GdkFrameClock* clock = toplevel ? gdk_window_get_frame_clock(toplevel) : nullptr;
    if (clock)
    {
        int frames = 0;
        const gulong handler =
            g_signal_connect(clock, "after-paint",
                             G_CALLBACK(+[](GdkFrameClock*, gpointer count) { ++*static_cast<int*>(count); }), &frames);
        int requested = 0;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                if (requested == frames && frames < 2)
                {
                    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
                    ++requested;
                }
                return frames >= 2;
            }))
            << "the window was not painted";
        g_signal_handler_disconnect(clock, handler);
    }
    Pump();
    // The X server has drawn everything this client sent before it answers a round trip.
    gdk_display_sync(gdk_display_get_default());
}

void GuiTest::MoveTo(wxWindow* window, const wxPoint& point)
{
    const wxPoint screen = window->ClientToScreen(point);
    m_simulator.MouseMove(screen);
    EXPECT_TRUE(WaitFor([screen] { return wxGetMousePosition() == screen; }))
        << "the pointer did not reach " << screen.x << "," << screen.y;
    Pump();
}

void GuiTest::Click(wxWindow* window, const wxPoint& point, int button, int modifiers)
{
    MoveTo(window, point);
    if (modifiers & wxMOD_CONTROL)
        m_simulator.KeyDown(WXK_CONTROL);
    if (modifiers & wxMOD_SHIFT)
        m_simulator.KeyDown(WXK_SHIFT);
    if (modifiers)
        WaitFor([modifiers] { return wxGetMouseState().GetModifiers() == modifiers; });
    Press(button);
    Release(button);
    if (modifiers & wxMOD_SHIFT)
        m_simulator.KeyUp(WXK_SHIFT);
    if (modifiers & wxMOD_CONTROL)
        m_simulator.KeyUp(WXK_CONTROL);
    Pump();
}

void GuiTest::Press(int button)
{
    m_simulator.MouseDown(button);
    WaitFor([button] { return wxGetMouseState().ButtonIsDown(static_cast<wxMouseButton>(button)); });
    Pump();
}

void GuiTest::Release(int button)
{
    m_simulator.MouseUp(button);
    WaitFor([button] { return !wxGetMouseState().ButtonIsDown(static_cast<wxMouseButton>(button)); });
    Pump();
}

void GuiTest::Type(const wxString& text)
{
    m_simulator.Text(text.utf8_str());
    Pump();
}

Screenshot GuiTest::Shoot(wxWindow* window)
{
    Settle(window);
    Screenshot shot(window);
    // Later shots of one test are numbered, so that each stays to be looked at.
    ++m_shots;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    wxString name = wxString::FromUTF8(test->test_suite_name()) + "." + wxString::FromUTF8(test->name());
    if (m_shots > 1)
        name += wxString::Format("-%d", m_shots);
    EXPECT_FALSE(shot.Save(name).empty()) << "the screenshot could not be saved";
    return shot;
}

} // namespace Dravnel::Test
