/*
 * Drives the site priority screen in a real frame and checks how slider positions, site powers and
 * the shown percentages depend on each other. Each test fills the fixture's site list first, then
 * builds the screen on that same list, so a slider move can be checked both in the labels and in
 * the sites' own powers. Slider moves and the OK and Cancel commands are sent as events straight
 * to the handlers, while the screen's replies reach the frame and are collected in the fixture.
 * Those replies are waited for rather than read at once.
 */
#include "ui/screens/sitespriorityscreen/SitesPriorityScreen.h"

#include "addinctrl/StaticText.h"
#include "data/WebSite.h"
#include "support/GuiTest.h"
#include "ui/screens/wxScreenEvent.h"

#include <memory>
#include <vector>
#include <wx/slider.h>

using namespace Dravnel;
using Dravnel::UI::SitesPriorityScreen;

namespace
{

class SitesPriorityScreenTest : public Test::GuiTest
{
protected:
    Core::WebSite* AddSite(const wxString& name, double power, bool enabled = true,
                           Core::WebSite::WebSiteType type = Core::WebSite::WEB_SITE_CLASSIFIEDS)
    {
        m_owned.push_back(
            std::make_unique<Core::WebSite>(name, type, m_owned.size() + 1, false,
                                            new Core::Priority(Core::Priority::PRIORITY_TYPE_NORMAL, power), nullptr));
        // The id passed above is the count before the push plus one, so ids run from 1 in the
        // order of adding.
        m_owned.back()->SetEnabled(enabled);
        m_sites.Add(m_owned.back().get());
        return m_owned.back().get();
    }

    SitesPriorityScreen* MakeScreen()
    {
        SetFrameClientSize(wxSize(640, 480));
        auto* screen =
            new SitesPriorityScreen(GetFrame(), &m_sites, 32305, wxPoint(0, 0), wxSize(1, 1), 0, "SitesPriorityScreen");
        screen->SetCaller(GetFrame());
        // The handlers are bound to the frame, not the screen, so a second call within one test
        // would count every event twice.
        GetFrame()->Bind(UI::wxEVT_SCREEN_CLOSE,
                         [this](UI::wxScreenEvent& event) { m_results.push_back(event.GetResult()); });
        GetFrame()->Bind(UI::wxEVT_SCREEN_MODIFYING, [this](UI::wxScreenEvent&) { ++m_modified; });
        screen->SetSize(GetFrame()->GetClientSize());
        screen->Layout();
        return screen;
    }

    // Position counts the listed rows, not the entries of m_sites: with a global site added first,
    // slider 0 belongs to m_sites[1]. The result is null when no slider has that id.
    static wxSlider* SliderOf(SitesPriorityScreen* screen, int position)
    {
        return dynamic_cast<wxSlider*>(screen->FindWindow(SitesPriorityScreen::FirstSliderId + position));
    }

    /// Moves the slider as the user does: the value, then the toolkit's change notification.
    static void Move(SitesPriorityScreen* screen, int position, int value)
    {
        wxSlider* slider = SliderOf(screen, position);
        slider->SetValue(value);
        // wxSlider::SetValue sends no event, so the screen learns of the move only through this
        // one. ProcessEvent runs the handlers before it returns, which lets callers check powers
        // and labels right away.
        wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), value, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    // The number comes as text, so the rounding to one decimal is compared too.
    static wxString Share(const wxString& number)
    {
        return number + "% of time will be spent for search on this site.";
    }

    // Declared before m_sites, so the sites outlive the list that holds raw pointers to them.
    std::vector<std::unique_ptr<Core::WebSite>> m_owned;
    Core::WebSites m_sites;
    std::vector<int> m_results;
    int m_modified = 0;
};

TEST_F(SitesPriorityScreenTest, SharesFollowPowersAndSliderMoves)
{
    AddSite("global", 5, true, Core::WebSite::WEB_SITE_GLOBAL);
    AddSite("alpha.example", 2);
    AddSite("beta.example", 4);
    AddSite("gamma.example", 2);
    SitesPriorityScreen* screen = MakeScreen();

    ASSERT_EQ(screen->GetSites().GetCount(), 3u) << "the global site is never listed";
    // The powers 2, 4 and 2 add up to 8, giving 25, 50 and 25 percent; the global site's 5 is not
    // in the sum.
    EXPECT_EQ(screen->GetDescription(0)->GetLabel(), Share("25.0"));
    EXPECT_EQ(screen->GetDescription(1)->GetLabel(), Share("50.0"));
    EXPECT_EQ(screen->GetDescription(2)->GetLabel(), Share("25.0"));
    Shoot(GetFrame());

    Move(screen, 0, 0);
    EXPECT_DOUBLE_EQ(m_sites[1]->GetPriority()->GetPower(), 0.0);
    EXPECT_EQ(screen->GetDescription(0)->GetLabel(), Share("0.0"));
    EXPECT_EQ(screen->GetDescription(0)->GetForegroundColour(), wxColour(255, 0, 0));
    // With the first power at 0 the sum is 6, so 4 becomes 66.7 and 2 becomes 33.3 percent.
    EXPECT_EQ(screen->GetDescription(1)->GetLabel(), Share("66.7"));
    EXPECT_EQ(screen->GetDescription(1)->GetForegroundColour(), wxColour(79, 79, 81));
    EXPECT_EQ(screen->GetDescription(2)->GetLabel(), Share("33.3"));
    EXPECT_TRUE(WaitFor([this] { return m_modified == 1; }));
    Shoot(GetFrame());
}

TEST_F(SitesPriorityScreenTest, FractionalPowerShowsWholeSliderAndCancelRestoresEveryPower)
{
    AddSite("alpha.example", 7.6);
    AddSite("beta.example", 2.4);
    AddSite("stopped.example", 3, false);
    SitesPriorityScreen* screen = MakeScreen();

    // The slider drops the fraction of 7.6, but the share is 7.6 of 10; the stopped site's 3 is
    // left out of the total.
    EXPECT_EQ(SliderOf(screen, 0)->GetValue(), 7);
    EXPECT_EQ(screen->GetDescription(0)->GetLabel(), Share("76.0")) << "the share comes from the power itself";
    EXPECT_FALSE(SliderOf(screen, 2)->IsEnabled());
    EXPECT_EQ(SliderOf(screen, 2)->GetValue(), 0);
    EXPECT_EQ(screen->GetDescription(2)->GetLabel(), wxString()) << "a stopped site gets no share";

    Move(screen, 0, 9);
    Move(screen, 1, 3);
    EXPECT_DOUBLE_EQ(m_sites[0]->GetPriority()->GetPower(), 9.0);

    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    screen->GetEventHandler()->ProcessEvent(cancel);
    // Cancel must bring back 7.6 itself, not the 7 the slider first showed.
    EXPECT_DOUBLE_EQ(m_sites[0]->GetPriority()->GetPower(), 7.6);
    EXPECT_DOUBLE_EQ(m_sites[1]->GetPriority()->GetPower(), 2.4);
    // The stopped site keeps its 3 although its slider stands at 0.
    EXPECT_DOUBLE_EQ(m_sites[2]->GetPriority()->GetPower(), 3.0);
    ASSERT_TRUE(WaitFor([this] { return !m_results.empty(); }));
    EXPECT_EQ(m_results.front(), wxID_CANCEL);
}

TEST_F(SitesPriorityScreenTest, AllEnabledAtZeroShowsZeroInRedAndOkKeepsPowers)
{
    AddSite("alpha.example", 0);
    AddSite("stopped.example", 4, false);
    SitesPriorityScreen* screen = MakeScreen();

    // The enabled powers add up to zero here, and then even the stopped site's row shows 0.0 in
    // red instead of an empty label.
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(screen->GetDescription(i)->GetLabel(), Share("0.0"));
        EXPECT_EQ(screen->GetDescription(i)->GetForegroundColour(), wxColour(255, 0, 0));
    }
    Move(screen, 0, 5);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    screen->GetEventHandler()->ProcessEvent(ok);
    EXPECT_DOUBLE_EQ(m_sites[0]->GetPriority()->GetPower(), 5.0);
    ASSERT_TRUE(WaitFor([this] { return !m_results.empty(); }));
    EXPECT_EQ(m_results.front(), wxID_OK);
}

TEST_F(SitesPriorityScreenTest, SelectSiteFocusesListedSitesOnly)
{
    Core::WebSite* global = AddSite("global", 1, true, Core::WebSite::WEB_SITE_GLOBAL);
    AddSite("alpha.example", 1);
    Core::WebSite* beta = AddSite("beta.example", 1);
    SitesPriorityScreen* screen = MakeScreen();
    Settle(GetFrame());

    screen->SelectSite(beta);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == SliderOf(screen, 1); }));
    screen->SelectSite(global);
    // Handles pending events first, so that a focus change caused by the call would show in the
    // check below.
    Pump();
    EXPECT_EQ(wxWindow::FindFocus(), SliderOf(screen, 1));
}

} // namespace
