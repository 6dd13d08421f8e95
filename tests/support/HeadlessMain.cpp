// Test entry point for code that needs no window: wx is initialised without a GUI.
#include "support/AssertFailure.h"
#include "support/BuildFolder.h"

#include <gtest/gtest.h>
#include <wx/init.h>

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
    return RUN_ALL_TESTS();
}
