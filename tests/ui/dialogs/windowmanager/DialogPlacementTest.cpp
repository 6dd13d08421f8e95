// The start-up dialogs as a user sees them on a desktop: under a window manager, whose frame
// takes its part of the window and which places a window where the program asks only when
// asked after the window is mapped.
#include "../DialogTest.h"
#include "WindowManager.h"
#include "core/IStartupDialogs.h"
#include "support/GtkWarnings.h"
#include "support/TextFit.h"
#include "ui/dialogs/StartupDialogs.h"

#include <functional>
#include <vector>
#include <wx/display.h>
#include <wx/textctrl.h>

namespace
{

using Dravnel::Core::IStartupDialogs;
using Dravnel::UI::StartupDialogs;

class DialogPlacementTest : public Dravnel::Test::DialogTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Start());
        ASSERT_TRUE(WaitFor([this] { return m_manager.IsManaging(); }, 10000));
    }

    Dravnel::Test::WindowManager m_manager;
};

// Dialogs whose message is set after they were made: the account dialog refusing a stored
// account (four lines) kept the height it had for an empty message and squeezed its buttons
// to slivers (Tab then went to a button nobody could see); the after-crash form of the crash
// dialog kept the size of its shorter first text and cut its last line. Both sat in the
// screen's top-left corner. Laid out before their fonts counted, the account dialog's buttons
// drew GTK's "Negative content height" warnings.
TEST_F(DialogPlacementTest, DialogsWithALateMessageShowItWholeAndCentred)
{
    StartupDialogs dialogs;
    const wxString refused = "The content service did not accept the stored account. Enter the e-mail address and "
                             "the password of your account.";
    const struct
    {
        const char* shot;
        wxString message;
        std::function<int()> show;
    } cases[] = {
        {"account-refused", refused,
         [&]
         {
             wxString email = "demo@dravnel.test";
             wxString password;
             return dialogs.ShowAccount(email, password, refused, true);
         }},
        {"after-crash",
         "Unfortunately something happened with our program last time.\n\nYou can send us a bug report so we can "
         "fix it in new versions of the program.",
         [&] { return dialogs.ShowCrash(true); }},
    };
    m_manager.WatchMappings();
    Dravnel::Test::GtkWarnings warnings;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.shot);
        m_modal.ShowAndRun(
            [this, &test](wxDialog* shown)
            {
                ShowAndSettle(shown);
                // Every control whole inside the panel, at least as tall as it needs.
                wxWindow* panel = shown->FindWindow("backgroundpanel");
                const wxRect room(wxPoint(0, 0), panel->GetClientSize());
                for (wxWindow* child : panel->GetChildren())
                {
                    if (!child->IsShown())
                        continue;
                    SCOPED_TRACE(Dravnel::Test::DescribeWindow(child).utf8_string());
                    EXPECT_TRUE(room.Contains(child->GetRect())) << "outside the panel";
                    EXPECT_GE(child->GetSize().y, child->GetBestSize().y);
                }
                EXPECT_NE(nullptr, FindLabel(shown, test.message));
                // Centred on the screen, frame and all.
                EXPECT_TRUE(WaitFor(
                    [shown]
                    {
                        const wxRect screen = shown->GetScreenRect();
                        const wxPoint middle(screen.x + screen.width / 2, screen.y + screen.height / 2);
                        const wxSize display = wxGetDisplaySize();
                        return std::abs(middle.x - display.x / 2) < 30 && std::abs(middle.y - display.y / 2) < 30;
                    }))
                    << shown->GetScreenRect().x << "," << shown->GetScreenRect().y;
                // Put on the screen only where it stays: measured and centred after it was
                // mapped, it showed at one place and jumped to its own (from the screen's
                // top-left corner when it was the first window of the program).
                const unsigned long window = Dravnel::Test::WindowManager::XidOf(shown);
                const wxPoint stays = Dravnel::Test::WindowManager::GetFrameRect(window).GetPosition();
                const std::vector<wxPoint> mapped = m_manager.GetMappedPlaces(window);
                EXPECT_FALSE(mapped.empty());
                for (const wxPoint& place : mapped)
                    EXPECT_EQ(stays, place)
                        << "mapped at " << place.x << "," << place.y << ", stays at " << stays.x << "," << stays.y;
                Shoot(shown);

                // Tab from the last field goes to a button the user sees.
                if (auto* password = dynamic_cast<wxTextCtrl*>(shown->FindWindow("password")))
                {
                    Click(password, wxPoint(10, password->GetClientSize().y / 2));
                    EXPECT_TRUE(WaitFor([password] { return wxWindow::FindFocus() == password; }));
                    m_simulator.Char(WXK_TAB);
                    EXPECT_TRUE(WaitFor([password] { return wxWindow::FindFocus() != password; }));
                    wxWindow* next = wxWindow::FindFocus();
                    EXPECT_NE(nullptr, dynamic_cast<wxButton*>(next));
                    if (next)
                    {
                        EXPECT_GE(next->GetSize().y, next->GetBestSize().y);
                    }
                }
                PressChild(Child<wxWindow>(shown, wxID_EXIT));
            });
        EXPECT_EQ(IStartupDialogs::RESULT_EXIT, test.show());
    }
    for (const std::string& line : warnings.lines)
        ADD_FAILURE() << line;
}

} // namespace
