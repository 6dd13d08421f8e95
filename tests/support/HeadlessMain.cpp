// Test entry point for code that needs no window: wx is initialised without a GUI.
#include <wx/init.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
