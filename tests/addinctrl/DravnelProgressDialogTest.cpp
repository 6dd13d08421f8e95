/*
 * Drives a progress dialog through its life: creation, updates, cancelling, resuming, skipping and
 * reaching the maximum. Make creates the dialog on a clock that reads m_now, so a test moves time
 * by setting that field and then calls Update or Pulse to have the times redrawn. Results are read
 * back from the child windows, by their creation order or by window name and id, as well as from
 * the dialog's own getters. Buttons are pressed through simulated clicks, and WaitFor lets those
 * clicks take effect before the test goes on.
 */
#include "addinctrl/DravnelProgressDialog.h"

#include "addinctrl/StaticText.h"
#include "support/GuiTest.h"
#include "ui/artwork/Artwork.h"

#include <vector>
#include <wx/button.h>
#include <wx/statbmp.h>

using Dravnel::UI::Controls::DravnelProgressDialog;
using Dravnel::UI::Controls::StaticText;

namespace
{

// ShownTimes needs all three rows; with one missing, its at() calls would throw.
const int allTimes = wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

/// Progress dialogs over the test frame, on a clock the test sets.
class DravnelProgressDialogTest : public Dravnel::Test::GuiTest
{
protected:
    DravnelProgressDialogTest() { SetFrameClientSize(wxSize(300, 200)); }

    void Make(DravnelProgressDialog& dialog, int maximum, int style, int kind = 1)
    {
        // The clock goes in before Create because elapsed time counts from creation: with m_now at
        // 1000 then, 1002 shows as 0:00:02. The lambda reads m_now at each call, so later changes
        // are seen.
        dialog.SetClock([this] { return m_now; });
        ASSERT_TRUE(dialog.Create("Progress", "Working", maximum, GetFrame(), style, kind));
    }

    /// The texts on the dialog in creation order: the message, then label and value of
    /// each time row.
    static std::vector<wxString> Texts(wxWindow* dialog)
    {
        std::vector<wxString> texts;
        wxWindow* panel = dialog->FindWindow("backgroundpanel");
        // Only StaticText children are taken, so buttons, the gauge and the picture don't shift
        // the positions that callers index by.
        for (wxWindow* child : panel->GetChildren())
            if (auto* text = dynamic_cast<StaticText*>(child))
                texts.push_back(text->GetLabel());
        return texts;
    }

    /// Elapsed, estimated and remaining times shown.
    static std::vector<wxString> ShownTimes(wxWindow* dialog)
    {
        const std::vector<wxString> texts = Texts(dialog);
        // Index 0 is the message and each row adds a label and a value, so the values stand at 2,
        // 4 and 6.
        return {texts.at(2), texts.at(4), texts.at(6)};
    }

    static wxImage PictureOf(wxWindow* dialog)
    {
        auto* picture = dynamic_cast<wxStaticBitmap*>(dialog->FindWindow("staticBitmap"));
        return picture ? picture->GetBitmap().ConvertToImage() : wxImage();
    }

    // Seconds on the test's clock. Each test gets a fresh fixture and so starts at 1000 again.
    long m_now = 1000;
};

using Times = std::vector<wxString>;

} // namespace

// wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH: nothing can cancel.
TEST_F(DravnelProgressDialogTest, UncancelableDialogRunsToItsMaximumAndHides)
{
    DravnelProgressDialog dialog;
    Make(dialog, 10, 38);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_FALSE(GetFrame()->IsEnabled());
    EXPECT_EQ(nullptr, dialog.FindWindow(wxID_CANCEL));
    Settle(&dialog);
    Shoot(&dialog);

    // Without wxPD_CAN_ABORT the close box is refused and the dialog stays up.
    EXPECT_FALSE(dialog.Close());
    EXPECT_TRUE(dialog.IsShown());
    for (int value = 0; value < 10; ++value)
    {
        EXPECT_TRUE(dialog.Update(value));
        EXPECT_EQ(value, dialog.GetValue());
        EXPECT_FALSE(GetFrame()->IsEnabled());
    }
    EXPECT_EQ(wxString("Working"), dialog.GetMessage());
    // Reaching the maximum with auto-hide ends everything in this one call: the dialog hides, the
    // frame is enabled again and the new message is kept. A repeated Update(10) afterwards still
    // returns true.
    EXPECT_TRUE(dialog.Update(10, "Copied"));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_TRUE(GetFrame()->IsEnabled());
    EXPECT_EQ(wxString("Copied"), dialog.GetMessage());
    EXPECT_TRUE(dialog.Update(10));
    EXPECT_FALSE(dialog.WasCancelled());
}

TEST_F(DravnelProgressDialogTest, CancelStopsTheWorkAndResumeLeavesThePauseOutOfTheEstimate)
{
    DravnelProgressDialog dialog;
    Make(dialog, 100, wxPD_CAN_ABORT | wxPD_CAN_SKIP | allTimes);
    EXPECT_EQ((Times{"0:00:00", "unknown", "unknown"}), ShownTimes(&dialog));
    // Not wxPD_APP_MODAL: only the parent's window is disabled.
    EXPECT_FALSE(GetFrame()->IsEnabled());

    m_now = 1002;
    // At value 0 there is no progress to project from, so the estimates stay unknown; the elapsed
    // row isn't refreshed either, although two seconds have passed.
    EXPECT_TRUE(dialog.Update(0));
    EXPECT_EQ((Times{"0:00:00", "unknown", "unknown"}), ShownTimes(&dialog));
    EXPECT_TRUE(dialog.Update(10));
    // 10 of 100 took 2 s, so the whole takes 2 * 100 / 10 = 20 s, which leaves 18 s.
    EXPECT_EQ((Times{"0:00:02", "0:00:20", "0:00:18"}), ShownTimes(&dialog));
    Settle(&dialog);
    Shoot(&dialog);

    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    auto* skip = dynamic_cast<wxButton*>(dialog.FindWindow(32000));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(skip, nullptr);
    Click(cancel, wxPoint(cancel->GetClientSize().x / 2, cancel->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return !cancel->IsEnabled(); }));
    // False tells the caller to stop. The state lasts until Resume, and both buttons stay disabled
    // so that the request can't be repeated.
    EXPECT_FALSE(dialog.Update(11));
    EXPECT_TRUE(dialog.WasCancelled());
    EXPECT_FALSE(cancel->IsEnabled());
    EXPECT_FALSE(skip->IsEnabled());
    // Cancelled, not finished: the close box cancels again rather than closing.
    EXPECT_TRUE(dialog.Close());
    EXPECT_TRUE(dialog.IsShown());

    // The pause runs from 1002 to 1012. Those 10 s count as elapsed time but not as work: 4 s of
    // work for 20 % project to 20 s, plus the 10 s pause makes 30 s, and 30 - 14 leaves 16 s.
    m_now = 1012;
    dialog.Resume();
    EXPECT_TRUE(cancel->IsEnabled());
    EXPECT_TRUE(skip->IsEnabled());
    m_now = 1014;
    EXPECT_TRUE(dialog.Update(20));
    EXPECT_FALSE(dialog.WasCancelled());
    // Two seconds of work for 10 %, then two for the next 10 %: 30 s, not 70 s with the pause.
    EXPECT_EQ((Times{"0:00:14", "0:00:30", "0:00:16"}), ShownTimes(&dialog));
}

TEST_F(DravnelProgressDialogTest, EstimateChangesOnlyAfterThreeAgreeingSeconds)
{
    DravnelProgressDialog dialog;
    Make(dialog, 100, allTimes);
    m_now = 1001;
    ASSERT_TRUE(dialog.Update(10));
    EXPECT_EQ((Times{"0:00:01", "0:00:10", "0:00:09"}), ShownTimes(&dialog));
    m_now = 1004;
    // 4 * 100 / 40 is again 10 s, so the estimate holds and only the elapsed and remaining times
    // move.
    ASSERT_TRUE(dialog.Update(40));
    EXPECT_EQ((Times{"0:00:04", "0:00:10", "0:00:06"}), ShownTimes(&dialog));
    // The work slows down: 12 s, 12 s and 14 s estimates must agree three times before the
    // shown one follows; a second call within the same second counts for nothing.
    m_now = 1005;
    // 5 * 100 / 40 is 12 in whole seconds and becomes the first vote for a longer estimate.
    // Update(41) also gives 12, but within the same second.
    ASSERT_TRUE(dialog.Update(40));
    ASSERT_TRUE(dialog.Update(41));
    m_now = 1006;
    // 6 * 100 / 50 = 12 is the second vote, so 10 s is still shown and 4 s remain.
    ASSERT_TRUE(dialog.Update(50));
    EXPECT_EQ((Times{"0:00:06", "0:00:10", "0:00:04"}), ShownTimes(&dialog));
    m_now = 1007;
    // 7 * 100 / 50 = 14 is the third vote. The display takes this newest value, not the 12 of the
    // earlier votes.
    ASSERT_TRUE(dialog.Update(50));
    EXPECT_EQ((Times{"0:00:07", "0:00:14", "0:00:07"}), ShownTimes(&dialog));
    // The elapsed time overtakes the shown estimate: it follows at once.
    m_now = 1015;
    // 15 s elapsed is past the 14 s shown, which would make the remaining time negative. The new
    // estimate is 15 * 100 / 90 = 16 in whole seconds, leaving 1 s.
    ASSERT_TRUE(dialog.Update(90));
    EXPECT_EQ((Times{"0:00:15", "0:00:16", "0:00:01"}), ShownTimes(&dialog));
}

TEST_F(DravnelProgressDialogTest, TimesHaveUnlimitedHours)
{
    EXPECT_EQ(wxString("1:02:05"), DravnelProgressDialog::GetFormattedTime(3725));
    EXPECT_EQ(wxString("100:00:00"), DravnelProgressDialog::GetFormattedTime(360000));
    // The largest unsigned long stands for a time that isn't known.
    EXPECT_EQ(wxString("Unknown"), DravnelProgressDialog::GetFormattedTime(static_cast<unsigned long>(-1)));

    DravnelProgressDialog dialog;
    Make(dialog, 100, wxPD_ELAPSED_TIME | wxPD_AUTO_HIDE);
    m_now += 3725;
    ASSERT_TRUE(dialog.Update(1));
    EXPECT_EQ(wxString("1:02:05"), Texts(&dialog).at(2));
    // Brings the total since creation to exactly 360000 s. Pulse carries no value but still
    // refreshes the elapsed row.
    m_now += 360000 - 3725;
    ASSERT_TRUE(dialog.Pulse());
    EXPECT_EQ(wxString("100:00:00"), Texts(&dialog).at(2));
}

TEST_F(DravnelProgressDialogTest, SkipIsHandedToTheFirstCallThatAsks)
{
    DravnelProgressDialog dialog;
    Make(dialog, 10, wxPD_CAN_SKIP);
    auto* skip = dynamic_cast<wxButton*>(dialog.FindWindow(32000));
    ASSERT_NE(skip, nullptr);
    Click(skip, wxPoint(skip->GetClientSize().x / 2, skip->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return dialog.WasSkipped(); }));
    EXPECT_FALSE(skip->IsEnabled());
    // A call without a skip pointer leaves the request pending, so a caller that doesn't ask can't
    // lose it.
    EXPECT_TRUE(dialog.Update(1));
    EXPECT_TRUE(dialog.WasSkipped());
    bool skipped = false;
    // Passing the pointer collects the request: the flag is cleared and the button can be pressed
    // again.
    EXPECT_TRUE(dialog.Update(2, wxString(), &skipped));
    EXPECT_TRUE(skipped);
    EXPECT_FALSE(dialog.WasSkipped());
    EXPECT_TRUE(skip->IsEnabled());
}

TEST_F(DravnelProgressDialogTest, MaximumWithoutAutoHideWaitsToBeClosed)
{
    DravnelProgressDialog dialog;
    Make(dialog, 5, wxPD_CAN_ABORT | wxPD_CAN_SKIP);
    // The answer must be in place before Update(5), because without auto-hide that call itself
    // shows the dialog modally and returns once it has been answered.
    m_modal.Answer(wxID_CANCEL);
    EXPECT_TRUE(dialog.Update(5));
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ(wxString("Done."), dialog.GetMessage());
    auto* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(close, nullptr);
    // The cancel button keeps its id at the end and is relabelled, so it is still found as
    // wxID_CANCEL.
    EXPECT_EQ(wxString("Close"), close->GetLabel());
    EXPECT_TRUE(close->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(32000)->IsEnabled());
    // Finished: the close box now closes.
    EXPECT_TRUE(dialog.Close());
}

TEST_F(DravnelProgressDialogTest, EachKindShowsItsPictureAndUnknownKindsTheBin)
{
    // Kinds 1 to 3 have their own picture; 0 and the values just outside the range, 4 and -1, fall
    // back to the bin.
    const std::vector<std::pair<int, const char*>> kinds = {
        {1, "send_data_icon"}, {2, "dbrepair_icon"}, {3, "movie_files"},
        {0, "empy_trashbin"},  {4, "empy_trashbin"}, {-1, "empy_trashbin"},
    };
    for (const auto& [kind, name] : kinds)
    {
        const wxImage expected = Dravnel::UI::Artwork::GetImage("DravnelProgressDialog", name);
        ASSERT_TRUE(expected.IsOk()) << name;
        DravnelProgressDialog dialog;
        Make(dialog, 10, wxPD_AUTO_HIDE, kind);
        const wxImage shown = PictureOf(&dialog);
        // The sizes must match before memcmp, which reads width * height * 3 bytes, one each for
        // red, green and blue, from both images.
        ASSERT_EQ(expected.GetSize(), shown.GetSize()) << kind;
        EXPECT_EQ(0, memcmp(expected.GetData(), shown.GetData(), expected.GetWidth() * expected.GetHeight() * 3))
            << kind;
        // Kinds 4 and -1 show the same bin as 0, so a shot of them would add nothing.
        if (kind >= 0 && kind <= 3)
        {
            Settle(&dialog);
            Shoot(&dialog);
        }
    }
}
