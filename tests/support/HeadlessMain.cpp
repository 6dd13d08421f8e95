// Test entry point for code that needs no window: wx is initialised without a GUI.
#include "support/AssertFailure.h"
#include "support/BuildFolder.h"

#include <gtest/gtest.h>
#include <thread>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The fixture folders are relative to the build folder.
    if (!Dravnel::Test::EnterBuildFolder())
        return 1;
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    Dravnel::Test::FailTestsOnAssertions();
    // wx sets up its per-thread bookkeeping lazily, behind a lock the first thread that asks
    // creates inside the uninstrumented library: the thread sanitizer would see the first two
    // worker threads of any test race on it. A short thread that asks first, joined before
    // any test starts, makes that order visible to it.
    std::thread([] { wxLog::IsEnabled(); }).join();
    return RUN_ALL_TESTS();
}
