// Test entry point for window code: a real wxGTK application on the display that
// xvfb-run provides. Listing tests needs no display, so it skips the toolkit.
#include "support/AssertFailure.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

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
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!wxEntryStart(argc, argv))
        return 1;
    if (!wxTheApp->CallOnInit())
    {
        wxEntryCleanup();
        return 1;
    }
    Dravnel::Test::FailTestsOnAssertions();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
