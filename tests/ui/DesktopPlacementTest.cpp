// The program's boxes as a user sees them on a desktop: under a window manager, which maps a
// window where it stands when it is mapped and moves it afterwards only when asked.
#include "WindowManager.h"
#include "support/GuiTest.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "ui/controls/UrlLauncher.h"

#include <gtk/gtk.h>
#include <vector>
#include <wx/dialog.h>
#include <wx/timer.h>

namespace
{

using Dravnel::Test::WindowManager;

class DesktopPlacementTest : public Dravnel::Test::GuiTest
{
protected:
    DesktopPlacementTest()
    {
        // The manager's answers come seconds late on a busy machine.
        m_started = m_manager.Start() && WaitFor([this] { return m_manager.IsManaging(); }, 30000);
    }

    WindowManager m_manager;
    bool m_started = false;
};

} // namespace

// The box that tells the user no program of the desktop opens a call address (the phone
// button) showed at the screen's top left for 60 to 80 ms before it moved to its place.
TEST_F(DesktopPlacementTest, TheBoxSayingNothingOpensAnAddressIsMappedOnlyWhereItStays)
{
    ASSERT_TRUE(m_started) << "openbox is installed by scripts/install-deps";
    ASSERT_TRUE(WaitFor([&] { return m_manager.IsShowing(WindowManager::XidOf(GetFrame())); }, 30000));
    m_manager.WatchMappings();
    std::vector<wxPoint> mapped;
    wxPoint stays(-1, -1);
    // The box comes from a call queued on the application, inside which the toolkit runs no
    // other queued call: a timer watches for it and answers it as its button does.
    m_modal.ShowAndRun([](wxDialog*) {});
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   GList* windows = gtk_window_list_toplevels();
                   for (GList* item = windows; item; item = item->next)
                   {
                       GtkWidget* widget = GTK_WIDGET(item->data);
                       if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget))
                           continue;
                       const unsigned long window = WindowManager::XidOf(widget);
                       if (window == 0 || !m_manager.IsShowing(window))
                           continue;
                       stays = WindowManager::GetFrameRect(window).GetPosition();
                       mapped = m_manager.GetMappedPlaces(window);
                       gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
                   }
                   g_list_free(windows);
               });
    watch.Start(50);
    // No xdg-open to hand the number to: the user is told at once.
    const Dravnel::Test::TempDir empty;
    const Dravnel::Test::ScopedEnv path("PATH", empty.Path());
    EXPECT_FALSE(Dravnel::UI::Controls::UrlLauncher::OpenCall("tel:+4930123456"));
    ASSERT_TRUE(WaitFor([&] { return !m_modal.GetShown().empty() && stays != wxPoint(-1, -1); }, 30000));
    ASSERT_FALSE(mapped.empty());
    for (const wxPoint& place : mapped)
        EXPECT_EQ(stays, place) << "mapped at " << place.x << "," << place.y << ", stays at " << stays.x << ","
                                << stays.y;
}
