// Test entry point for window code: a real wxGTK application on the virtual display ctest
// allots (or the environment's). Listing tests needs no display, so it skips the toolkit.
#include "support/AssertFailure.h"
#include "support/BuildFolder.h"
#include "support/DisplayChoice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The fixture folders are relative to the build folder.
    if (!Dravnel::Test::EnterBuildFolder())
        return 1;
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!Dravnel::Test::UseAllottedDisplay())
        return 1;
    // Overlay scroll bars are drawn only while the pointer moves, so never in a screenshot.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    if (!wxEntryStart(argc, argv))
        return 1;
    // A failed wx assertion fails the running test: the default handler would open a modal
    // box that nobody answers and hang the run.
    Dravnel::Test::FailTestsOnAssertions();
    // Errors logged outside a test's log capture go to the standard error stream: the
    // toolkit's own log target would show them in a modal box at the next capture or at
    // exit, which nobody answers.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Without animations a change is on the screen after one frame: scroll bars, for one,
    // would otherwise fade in after the paint that a screenshot waits for.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    // Windows are tested as the program runs them: idle and update-UI events reach only the
    // windows that ask for them (DravnelApp::OnInit).
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    if (!wxTheApp->CallOnInit())
    {
        wxEntryCleanup();
        return 1;
    }
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
