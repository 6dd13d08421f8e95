/*
 * Checks the start-up dialogs by building them as their callers do, pressing their buttons, and
 * comparing the results, labels, positions and texts. Small factories return the dialogs as
 * BaseDlg, so one table can mix the kinds and one loop can run them. Run sets up the presses first
 * and then enters ShowModal, because that call does not return until the presses have ended the
 * dialog. The layout tests show their dialog without a modal loop and measure it once it has
 * settled. Settings made on a dialog after it ended, such as the chosen recovery or the typed
 * report, are read while the test still owns the object.
 */
#include "ui/dialogs/StartupDialogs.h"

#include "DialogTest.h"
#include "addinctrl/StaticText.h"
#include "data/Inform.h"
#include "ui/basedlg/BaseDlg.h"
#include "ui/basedlg/ProgramVersion.h"
#include "ui/dialogs/AccountDlg.h"
#include "ui/dialogs/CrashDlg.h"
#include "ui/dialogs/InformationDlg.h"
#include "ui/dialogs/RepairDataBaseDlg.h"
#include "ui/dialogs/SendReportDlg.h"
#include "ui/dialogs/ServerFailDlg.h"

#include <functional>
#include <memory>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

using namespace Dravnel::UI;

namespace
{

const long startupStyle = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL;

/// The dialogs as their callers make them: no parent, id 10106 (the information dialog
/// -1), the title "Information".
std::unique_ptr<BaseDlg> MakeCrash(bool afterCrash)
{
    // The dialog has no parent window that would delete it, so the unique_ptr is its one owner and
    // destroys it at the end of the caller's scope.
    auto dialog = std::make_unique<CrashDlg>(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize,
                                             startupStyle | wxSTAY_ON_TOP);
    if (afterCrash)
        dialog->ShowAfterCrashErrorData();
    else
        dialog->ShowErrorData();
    return dialog;
}

std::unique_ptr<BaseDlg> MakeReport(const wxString& exitLabel)
{
    auto dialog =
        std::make_unique<SendReportDlg>(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize, startupStyle);
    // An empty label means that the button keeps the text the dialog gave it; the plain report
    // cases rely on this, while "Cancel" checks a relabelled button.
    if (!exitLabel.empty())
        dialog->SetButtonLabel(exitLabel);
    return dialog;
}

std::unique_ptr<BaseDlg> MakeServerFail()
{
    return std::make_unique<ServerFailDlg>(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize,
                                           startupStyle);
}

std::unique_ptr<BaseDlg> MakeAccount()
{
    auto dialog = std::make_unique<AccountDlg>(nullptr, 10106, "Information", AccountDlg::KIND_STARTUP,
                                               wxDefaultPosition, wxDefaultSize, startupStyle);
    dialog->SetMessage("Enter the e-mail address and the password of your account with the content service.", false);
    return dialog;
}

std::unique_ptr<BaseDlg> MakeRepair()
{
    return std::make_unique<RepairDataBaseDlg>(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize,
                                               startupStyle);
}

std::unique_ptr<BaseDlg> MakeInformation(const wxString& text)
{
    auto dialog = std::make_unique<InformationDlg>(nullptr, wxID_ANY, "Information", wxDefaultPosition, wxDefaultSize,
                                                   startupStyle);
    // A message refits the dialog to its content, below the size it was made with.
    if (!text.empty())
        dialog->SetInfoText(text);
    return dialog;
}

// Takes no argument, so it fits Case::make directly, and its text is not empty, so the dialog goes
// through the refit in MakeInformation.
std::unique_ptr<BaseDlg> MakeNotice() { return MakeInformation("The service will be down for maintenance tonight."); }

/// What a case does in the shown dialog: press these ids in order (radio buttons, then
/// the ending button); 0 stands for the close box, WXK_ESCAPE for the Escape key.
struct Case
{
    // Shown with a failure through SCOPED_TRACE, which is the way to tell which row of the table
    // went wrong.
    const char* name;
    // A factory instead of a finished dialog: the dialog is made when its row is reached, so no
    // row sees the state that an earlier one left behind.
    std::function<std::unique_ptr<BaseDlg>()> make;
    std::vector<int> presses;
    // The value ShowModal must return, which need not be the id pressed last: the close box (0)
    // gives wxID_CANCEL in some dialogs and wxID_OK in the information dialog.
    int result;
    /// For the repair dialog: what IsFullRecovery answers afterwards (-1: not asked).
    int fullRecovery = -1;
};

class StartupDialogsTest : public Dravnel::Test::DialogTest
{
protected:
    /// Shows the dialog modally and acts on it inside its modal loop; the result of ShowModal.
    int Run(BaseDlg* dialog, const std::vector<int>& presses)
    {
        // The action has to be handed over before ShowModal is entered, since nothing after that
        // call runs until the dialog ends. The presses are captured by value, so the action holds
        // its own list.
        m_modal.ShowAndRun(
            [this, presses](wxDialog* shown)
            {
                ShowAndSettle(shown);
                // Only the last press should end the dialog. With {wxID_NO, wxID_FORWARD} the
                // first selects a radio button and the second ends the loop with wxID_FORWARD.
                for (int id : presses)
                {
                    if (id == 0)
                        shown->Close();
                    else if (id == WXK_ESCAPE)
                    {
                        // A click on the dialog gives it the keyboard.
                        wxWindow* panel = shown->FindWindow("backgroundpanel");
                        // Aims 20 pixels in from the right edge at half height: in a panel of 400
                        // by 250 that is the point (380, 125).
                        Click(panel, wxPoint(panel->GetClientSize().x - 20, panel->GetClientSize().y / 2));
                        m_simulator.Char(WXK_ESCAPE);
                    }
                    else if (wxWindow* child = Child<wxWindow>(shown, id))
                        PressChild(child);
                }
            });
        return dialog->ShowModal();
    }
};

} // namespace

TEST_F(StartupDialogsTest, EveryButtonAndTheCloseBoxEndWithTheirIds)
{
    // Case::make takes no arguments, so these lambdas fix the form or the label that the factories
    // need.
    const auto crashData = [] { return MakeCrash(false); };
    const auto crashAfter = [] { return MakeCrash(true); };
    const auto report = [] { return MakeReport(wxString()); };
    const auto reportCancel = [] { return MakeReport("Cancel"); };
    // Rows without a fifth value keep fullRecovery at -1. In the account row {wxID_OK, 0} the
    // expected wxID_CANCEL proves that the log-in without a password left the dialog open: had it
    // ended there, the result would be wxID_OK. "Continue" in the after-crash form still answers
    // wxID_EXIT, so callers cannot tell it from "Exit" by the id alone.
    const Case cases[] = {
        {"crash, data error: send", crashData, {ID_SEND_REPORT}, ID_SEND_REPORT},
        {"crash, data error: off-line", crashData, {ID_OFFLINE_MODE}, ID_OFFLINE_MODE},
        {"crash, data error: exit", crashData, {wxID_EXIT}, wxID_EXIT},
        {"crash, data error: close box", crashData, {0}, wxID_CANCEL},
        {"crash, after crash: send", crashAfter, {ID_SEND_REPORT}, ID_SEND_REPORT},
        {"crash, after crash: continue", crashAfter, {wxID_EXIT}, wxID_EXIT},
        {"crash, after crash: close box", crashAfter, {0}, wxID_CANCEL},
        {"report: send", report, {ID_SEND_REPORT}, ID_SEND_REPORT},
        {"report: exit", report, {wxID_EXIT}, wxID_EXIT},
        {"report: relabelled cancel", reportCancel, {wxID_EXIT}, wxID_EXIT},
        {"report: close box", report, {0}, wxID_CANCEL},
        {"server failure: off-line", MakeServerFail, {ID_OFFLINE_MODE}, ID_OFFLINE_MODE},
        {"server failure: try again", MakeServerFail, {ID_TRY_AGAIN}, ID_TRY_AGAIN},
        {"server failure: exit", MakeServerFail, {wxID_EXIT}, wxID_EXIT},
        {"server failure: close box", MakeServerFail, {0}, wxID_CANCEL},
        {"account: off-line", MakeAccount, {ID_OFFLINE_MODE}, ID_OFFLINE_MODE},
        {"account: exit", MakeAccount, {wxID_EXIT}, wxID_EXIT},
        {"account: log in without a password, then close box", MakeAccount, {wxID_OK, 0}, wxID_CANCEL},
        {"repair: next at once", MakeRepair, {wxID_FORWARD}, wxID_FORWARD, 1},
        {"repair: fast, next", MakeRepair, {wxID_NO, wxID_FORWARD}, wxID_FORWARD, 0},
        {"repair: fast, full, next", MakeRepair, {wxID_NO, wxID_YES, wxID_FORWARD}, wxID_FORWARD, 1},
        {"repair: fast, close box runs the full recovery", MakeRepair, {wxID_NO, 0}, wxID_CANCEL, 1},
        {"repair: exit", MakeRepair, {wxID_EXIT}, wxID_EXIT},
        {"information: ok", MakeNotice, {wxID_OK}, wxID_OK},
        {"information: close box", MakeNotice, {0}, wxID_OK},
        {"information: escape", MakeNotice, {WXK_ESCAPE}, wxID_OK},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Ending a modal dialog does not destroy it; it lives until the end of this pass, which is
        // why IsFullRecovery can still be asked below.
        std::unique_ptr<BaseDlg> dialog = test.make();
        EXPECT_EQ(test.result, Run(dialog.get(), test.presses));
        // The check also guards the static_cast, which is valid for a RepairDataBaseDlg only. A
        // row for another dialog must therefore leave fullRecovery at -1.
        if (test.fullRecovery >= 0)
        {
            EXPECT_EQ(test.fullRecovery == 1, static_cast<RepairDataBaseDlg*>(dialog.get())->IsFullRecovery());
        }
    }
}

TEST_F(StartupDialogsTest, ClosingTheServerFailureDialogGoesOnOffLine)
{
    // The close box is no "Exit": the start goes on off-line, as with "Off-Line Mode".
    StartupDialogs dialogs;
    // The expected values are those of IStartupDialogs, not window ids: ShowServerFail translates
    // the dialog's ending, and two different endings lead to the same RESULT_OFFLINE_MODE.
    const struct
    {
        const char* name;
        int press;
        int result;
    } cases[] = {
        {"close box", 0, Dravnel::Core::IStartupDialogs::RESULT_OFFLINE_MODE},
        {"off-line", ID_OFFLINE_MODE, Dravnel::Core::IStartupDialogs::RESULT_OFFLINE_MODE},
        {"exit", wxID_EXIT, Dravnel::Core::IStartupDialogs::RESULT_EXIT},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // ShowServerFail makes and runs the dialog itself, so the test reaches it only through the
        // pointer passed to this action. It has to be set before the call below.
        m_modal.ShowAndRun(
            [this, &test](wxDialog* shown)
            {
                ShowAndSettle(shown);
                if (test.press == 0)
                    shown->Close();
                else
                    PressChild(Child<wxWindow>(shown, test.press));
            });
        EXPECT_EQ(test.result, dialogs.ShowServerFail());
    }
}

TEST_F(StartupDialogsTest, EachDialogShowsTheFrame)
{
    const struct
    {
        const char* shot;
        std::function<std::unique_ptr<BaseDlg>()> make;
    } dialogs[] = {
        {"crash-data-error", [] { return MakeCrash(false); }},
        {"crash-after-crash", [] { return MakeCrash(true); }},
        {"report", [] { return MakeReport(wxString()); }},
        {"server-failure", MakeServerFail},
        {"account", MakeAccount},
        {"repair", MakeRepair},
        {"information", [] { return MakeInformation(wxString()); }},
    };
    const wxString version = "Program version: 1.1.4b";
    // Fixes the text that the loop searches for. If the program's version changes without this
    // literal, the failure shows up here first and then as a missing label in the dialogs.
    EXPECT_EQ(version, GetProgramVersionText());
    for (const auto& test : dialogs)
    {
        SCOPED_TRACE(test.shot);
        std::unique_ptr<BaseDlg> dialog = test.make();
        // No button is pressed here, so the dialog is shown without a modal loop and the test goes
        // on measuring it directly.
        ShowAndSettle(dialog.get());
        const wxSize size = dialog->GetSize();
        EXPECT_GE(size.x, 365);
        EXPECT_GE(size.y, 255);
        wxStaticText* label = FindLabel(dialog.get(), version);
        // An assertion rather than an expectation, because the next line dereferences the label.
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(wxColour(68, 90, 114), label->GetForegroundColour());
        // The logo is the first picture, the dialog's own the second; both drawn.
        std::vector<wxStaticBitmap*> pictures;
        // GetChildren lists the windows in the order they were added to the panel, so the indexes
        // 0 and 1 below depend on the logo being created before the dialog's own picture.
        for (wxWindow* child : dialog->FindWindow("backgroundpanel")->GetChildren())
            if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
                pictures.push_back(picture);
        // Stops the test before pictures[0] and pictures[1] are read when there are fewer than
        // two; a third picture fails as well.
        ASSERT_EQ(2u, pictures.size());
        EXPECT_EQ(wxSize(189, 28), pictures[0]->GetBitmap().GetSize());
        EXPECT_EQ(wxID_STATIC, pictures[1]->GetId());
        // The whole dialog on the screen, and its logo inside it at the top left.
        const wxRect screen = dialog->GetScreenRect();
        // The rectangle assumes a test display of 1280 by 1024 pixels; a dialog reaching past any
        // edge of it fails.
        EXPECT_TRUE(wxRect(0, 0, 1280, 1024).Contains(screen));
        EXPECT_LT(pictures[0]->GetPosition().y, pictures[1]->GetPosition().y);
        Settle(dialog.get());
        EXPECT_FALSE(Dravnel::Test::Screenshot(dialog.get()).Save(wxString("StartupDialogs.") + test.shot).empty());
    }
}

TEST_F(StartupDialogsTest, AfterCrashFormHasSendAtTheLeftAndContinueAtTheRight)
{
    // Switching a data-error dialog to the after-crash form hides "Off-Line Mode" and
    // replaces the texts.
    std::unique_ptr<BaseDlg> dialog = MakeCrash(false);
    // MakeCrash(false) has already called ShowErrorData, so this is the second form set on the
    // same object. The cast is valid because MakeCrash makes nothing but a CrashDlg.
    static_cast<CrashDlg*>(dialog.get())->ShowAfterCrashErrorData();
    ShowAndSettle(dialog.get());
    auto* send = Child<wxButton>(dialog.get(), ID_SEND_REPORT);
    auto* exit = Child<wxButton>(dialog.get(), wxID_EXIT);
    ASSERT_TRUE(send && exit);
    EXPECT_EQ("Send error report", send->GetLabel());
    EXPECT_EQ("Continue", exit->GetLabel());
    // The button is looked up without a null check since it stays a child of the dialog in this
    // form and is merely hidden.
    EXPECT_FALSE(dialog->FindWindow(ID_OFFLINE_MODE)->IsShown());
    const int width = dialog->GetClientSize().x;
    // The two checks use the middle of the client area: at a width of 400, "Send" must end before
    // x = 200 and "Continue" must begin after it.
    EXPECT_LT(send->GetRect().GetRight(), width / 2);
    EXPECT_GT(exit->GetRect().GetLeft(), width / 2);
    EXPECT_NE(nullptr, FindLabel(dialog.get(), "Unfortunately something happened with our program last time.\n\nYou "
                                               "can send us a bug report so we can fix it in new versions of the "
                                               "program."));
    // Finding the new text is not enough; the old one must be gone too, or both messages would
    // stand in the dialog.
    EXPECT_EQ(nullptr, FindLabel(dialog.get(), "An error occurred while receiving data.\nYou can send a report to the "
                                               "developers."));
}

TEST_F(StartupDialogsTest, DataErrorFormShowsOffLineModeBesideExit)
{
    std::unique_ptr<BaseDlg> dialog = MakeCrash(false);
    ShowAndSettle(dialog.get());
    auto* send = Child<wxButton>(dialog.get(), ID_SEND_REPORT);
    auto* offline = Child<wxButton>(dialog.get(), ID_OFFLINE_MODE);
    auto* exit = Child<wxButton>(dialog.get(), wxID_EXIT);
    ASSERT_TRUE(send && offline && exit);
    EXPECT_EQ(nullptr, dialog->FindWindow(ID_RESTART));
    EXPECT_TRUE(offline->IsShown());
    EXPECT_EQ("Off-Line Mode", offline->GetLabel());
    // GetRight is the last pixel inside the rectangle, so the strict comparison rules out an
    // overlap: a button at x = 20 with a width of 100 ends at 119, and the next may start at 120.
    EXPECT_LT(send->GetRect().GetRight(), offline->GetRect().GetLeft());
    EXPECT_LT(offline->GetRect().GetRight(), exit->GetRect().GetLeft());
    // Laid out again within the size it had: not resized.
    EXPECT_GE(dialog->GetSize().x, 365);
}

TEST_F(StartupDialogsTest, ReportDescriptionComesBackAsTyped)
{
    // The empty text checks that a report can be sent without a description; the other one checks
    // that a line break survives the way through the control.
    for (const wxString& typed : {wxString(), wxString("It crashed\nwhile printing")})
    {
        std::unique_ptr<BaseDlg> dialog = MakeReport(wxString());
        // Points into the object that the unique_ptr owns, so it may be used for as long as that
        // pointer lives, also after the dialog has closed.
        auto* report = static_cast<SendReportDlg*>(dialog.get());
        m_modal.ShowAndRun(
            [this, typed](wxDialog* shown)
            {
                ShowAndSettle(shown);
                wxTextCtrl* box = nullptr;
                for (wxWindow* child : shown->FindWindow("backgroundpanel")->GetChildren())
                    if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                        box = text;
                ASSERT_NE(nullptr, box);
                // The simulated keys go to the window with the keyboard focus, so the box is
                // clicked before anything is typed.
                Click(box, wxPoint(20, 10));
                // Typed line by line: a line break is the Enter key.
                const wxArrayString lines = wxSplit(typed, '\n', '\0');
                // Enter comes between lines and not before the first. The two-line text is typed
                // as "It crashed", Enter, "while printing".
                for (size_t i = 0; i < lines.size(); ++i)
                {
                    if (i > 0)
                        m_simulator.Char(WXK_RETURN);
                    Type(lines[i]);
                }
                // Simulated keys arrive as events some time after they are sent. Pressing the
                // button before the box holds the whole text could close the dialog on a partly
                // typed description.
                EXPECT_TRUE(WaitFor([box, typed] { return box->GetValue() == typed; }));
                PressChild(Child<wxWindow>(shown, ID_SEND_REPORT));
            });
        EXPECT_EQ(ID_SEND_REPORT, dialog->ShowModal());
        EXPECT_EQ(typed, report->GetDescription());
    }
}
