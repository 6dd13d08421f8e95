/*
 * Runs a real splash dialog of range 150 through its progress counters, fixed size, dragging by
 * mouse and gauge repainting. The fixture builds and shows one dialog for each test and destroys
 * it afterwards, so no counter or position carries over. Tests that look at the screen settle or
 * wait for the window first, while the counters are read straight after the call.
 */
#include "ui/SplashDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/Gauge.h"
#include "addinctrl/StaticText.h"
#include "support/GuiTest.h"

using Dravnel::UI::SplashDlg;

namespace
{

class SplashDlgTest : public Dravnel::Test::GuiTest
{
protected:
    SplashDlgTest()
        : m_splash(new SplashDlg(nullptr, 5500, "Program loading...", wxDefaultPosition, wxDefaultSize,
                                 wxRESIZE_BORDER | wxDIALOG_NO_PARENT))
    {
        m_splash->SetRange(150);
        m_splash->Show();
        m_splash->Raise();
        WaitFor([this] { return m_splash->IsShownOnScreen(); });
        Pump();
    }
    ~SplashDlgTest() override
    {
        // Destroy() defers the deletion of a top-level window to idle time, so the event loop is
        // pumped after it.
        m_splash->Destroy();
        Pump();
    }

    SplashDlg* m_splash;
};

} // namespace

TEST_F(SplashDlgTest, ProgressWeightStepAndReset)
{
    EXPECT_EQ(150, m_splash->GetProgressWeight());
    EXPECT_EQ(0, m_splash->GetStep());
    // Each step moves both counters: 150 - 10 leaves a weight of 140, and 10 + 25 makes step 35.
    // DoReset() brings the weight back to the range given to SetRange(), not to zero.
    m_splash->DoProgress(10);
    EXPECT_EQ(140, m_splash->GetProgressWeight());
    EXPECT_EQ(10, m_splash->GetStep());
    m_splash->DoProgress(25);
    EXPECT_EQ(35, m_splash->GetStep());
    m_splash->DoReset();
    EXPECT_EQ(150, m_splash->GetProgressWeight());
    EXPECT_EQ(0, m_splash->GetStep());
}

TEST_F(SplashDlgTest, KeepsItsFittedSizeWhateverTheStatusText)
{
    const wxSize fitted = m_splash->GetSize();
    EXPECT_EQ(fitted, m_splash->GetMinSize());
    EXPECT_EQ(fitted, m_splash->GetMaxSize());
    m_splash->SetStatusText("Loading the definitions of every classifieds site the user chose, one after another, "
                            "with their search parameters and workflows");
    m_splash->DoProgress(60);
    Settle(m_splash);
    Shoot(m_splash);
    EXPECT_EQ(fitted, m_splash->GetSize());
    EXPECT_TRUE(m_splash->GetStatusLine()->GetLabel().StartsWith("Loading the definitions"));
    EXPECT_EQ("gauge", m_splash->GetGauge()->GetName());
    EXPECT_EQ(195, m_splash->GetGauge()->GetSize().x);
}

TEST_F(SplashDlgTest, DraggingThePanelMovesTheDialog)
{
    Settle(m_splash);
    const wxPoint before = m_splash->GetScreenPosition();
    wxWindow* panel = m_splash->GetBackgroundPanel();
    const wxPoint start = panel->ClientToScreen(wxPoint(250, 100));
    MoveTo(panel, wxPoint(250, 100));
    Press();
    m_simulator.MouseMove(start + wxPoint(10, 10));
    // Both targets are measured from the position before the drag, so the offsets do not add up:
    // the second move ends at (40, 25), not (50, 35).
    ASSERT_TRUE(WaitFor([&] { return m_splash->GetScreenPosition() == before + wxPoint(10, 10); }));
    m_simulator.MouseMove(start + wxPoint(40, 25));
    ASSERT_TRUE(WaitFor([&] { return m_splash->GetScreenPosition() == before + wxPoint(40, 25); }))
        << "at " << m_splash->GetScreenPosition().x << "," << m_splash->GetScreenPosition().y;
    Release();
    Pump();
    EXPECT_EQ(before + wxPoint(40, 25), m_splash->GetScreenPosition());
}

TEST_F(SplashDlgTest, ProgressRepaintsTheGaugeWhenTheBarMovesOnly)
{
    Settle(m_splash);
    int paints = 0;
    m_splash->GetGauge()->Bind(wxEVT_PAINT,
                               [&paints](wxPaintEvent& event)
                               {
                                   ++paints;
                                   event.Skip();
                               });
    // Each step of 2 moves the bar of range 150: it is shown at once.
    for (int step = 0; step < 75; ++step)
    {
        // No event loop runs between the step and the check, so DoProgress() has to paint before
        // it returns. The 75 steps of 2 fill the range of 150 exactly.
        const int before = paints;
        m_splash->DoProgress(2);
        ASSERT_GT(paints, before) << "step " << step;
    }
    // A database progress handler goes on stepping a full bar thousands of times: the
    // steps are counted, the unchanged bar is not painted again.
    const int full = paints;
    for (int step = 0; step < 2000; ++step)
        m_splash->DoProgress(2);
    Pump();
    EXPECT_EQ(full, paints);
    // The step count is not capped at the range: 150 from the first loop plus 2000 times 2 gives
    // 4150.
    EXPECT_EQ(150 + 4000, m_splash->GetStep());
}
