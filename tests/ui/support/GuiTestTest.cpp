/*
 * Tries out the GUI test fixture on itself: screenshots, simulated input, waiting with a limit and
 * scripted answers to modal boxes. The tests put real controls into the frame or open a box, then
 * compare what the fixture reports with values they set themselves. Effects of input are polled
 * with WaitFor, since they arrive only once events are processed. The last two tests expect the
 * failure that the fixture raises by itself.
 */
#include "support/GuiTest.h"

#include <gtest/gtest-spi.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

using Dravnel::Test::GuiTest;
using Dravnel::Test::Screenshot;

namespace
{

class GuiTestTest : public GuiTest
{
};

} // namespace

TEST_F(GuiTestTest, ScreenshotProbesWhatTheWindowShows)
{
    auto* left = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(100, 50));
    auto* right = new wxPanel(GetFrame(), wxID_ANY, wxPoint(100, 0), wxSize(60, 50));
    left->SetBackgroundColour(wxColour(200, 30, 40));
    right->SetBackgroundColour(wxColour(10, 120, 220));
    const Screenshot shot = Shoot(GetFrame());
    EXPECT_EQ(wxColour(200, 30, 40), shot.ColourAt(50, 25));
    EXPECT_EQ(wxColour(10, 120, 220), shot.ColourAt(130, 10));
    // The rectangle covers both panels, 160 x 50, but only the left one's 100 x 50 = 5000 pixels
    // have this colour.
    EXPECT_EQ(100u * 50u, shot.CountColour(wxRect(0, 0, 160, 50), wxColour(200, 30, 40)));
    EXPECT_FALSE(shot.ColourAt(-1, 0).IsOk());

    // A change is on the next screenshot.
    left->SetBackgroundColour(wxColour(0, 200, 0));
    EXPECT_EQ(wxColour(0, 200, 0), Shoot(GetFrame()).ColourAt(50, 25));
}

TEST_F(GuiTestTest, ClicksAndTypingReachTheWindows)
{
    auto* button = new wxButton(GetFrame(), wxID_ANY, "Press", wxPoint(10, 10), wxSize(100, 40));
    auto* text = new wxTextCtrl(GetFrame(), wxID_ANY, "", wxPoint(10, 80), wxSize(200, -1));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent&) { ++clicks; });
    Settle(GetFrame());
    Click(button, wxPoint(50, 20));
    EXPECT_TRUE(WaitFor([&clicks] { return clicks == 1; }));

    Click(text, wxPoint(20, 10));
    // Keys go to the focused window, so typing has to wait for the focus.
    ASSERT_TRUE(WaitFor([text] { return text->HasFocus(); }));
    Type("Golf 4");
    EXPECT_TRUE(WaitFor([text] { return text->GetValue() == "Golf 4"; })) << text->GetValue();
}

TEST_F(GuiTestTest, WaitForGivesUpAtItsTime)
{
    EXPECT_FALSE(WaitFor([] { return false; }, 50));
    bool called = false;
    // CallAfter only queues the lambda, so the next wait succeeds only if WaitFor processes
    // pending events.
    GetFrame()->CallAfter([&called] { called = true; });
    EXPECT_TRUE(WaitFor([&called] { return called; }));
}

TEST_F(GuiTestTest, ModalBoxesGetTheQueuedAnswers)
{
    // Answers are used up in the order queued: the first goes to the message box, the second to
    // the dialog. wxMessageBox translates wxID_YES to wxYES, so the value returned differs from
    // the one queued.
    m_modal.Answer(wxID_YES);
    m_modal.Answer(wxID_CANCEL);
    EXPECT_EQ(wxYES, wxMessageBox("Delete 3 offers?", "Offers", wxYES_NO));
    wxDialog dialog(GetFrame(), wxID_ANY, "Settings");
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    ASSERT_EQ(2u, m_modal.GetShown().size());
    EXPECT_EQ("Offers", m_modal.GetShown()[0].title);
    EXPECT_EQ("Delete 3 offers?", m_modal.GetShown()[0].message);
    EXPECT_EQ("Settings", m_modal.GetShown()[1].title);
}

TEST_F(GuiTestTest, ModalBoxesCanBeActedOnBeforeTheAnswerOrWhileShown)
{
    wxDialog dialog(GetFrame(), wxID_ANY, "Search");
    // Created before the button, so it is child 0, which the first action relies on.
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    auto* ok = new wxButton(&dialog, wxID_OK, "OK", wxPoint(10, 60), wxSize(100, 40));
    // Before an answer: the box is not shown, the action fills it in.
    m_modal.Answer(wxID_OK,
                   [](wxDialog* box) { static_cast<wxTextCtrl*>(box->GetChildren()[0])->ChangeValue("Golf"); });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ("Golf", text->GetValue());
    // Shown for real: the action runs inside its modal loop and a real click ends it.
    bool shownWhileActing = false;
    // No answer id is given here: the click on OK ends the modal loop and supplies wxID_OK.
    m_modal.ShowAndRun(
        [&](wxDialog* box)
        {
            shownWhileActing = WaitFor([box] { return box->IsShownOnScreen() && box->IsModal(); });
            Settle(box);
            Click(ok, wxPoint(50, 20));
        });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(shownWhileActing);
}

TEST_F(GuiTestTest, AnUnexpectedBoxFailsTheTest)
{
    // Passes only when exactly one non-fatal failure containing this text is raised.
    EXPECT_NONFATAL_FAILURE(wxMessageBox("Surprise", "Note"), "Unexpected modal box \"Note\": Surprise");
}

TEST_F(GuiTestTest, AWxAssertionFailsTheTest) { EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken rule"), "broken rule"); }
