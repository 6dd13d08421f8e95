/*
 * Checks how StandardPaths chooses its folders. The static finders are called directly with
 * made-up candidates, and the last test reads the same choices through the shared instance. The
 * resources folder depends on which candidate holds an "rc" subfolder. The user data folder
 * depends on DRAVNEL_HOME, then on XDG_DATA_HOME, then on the home directory.
 */
#include "data/StandardPaths.h"

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::ScopedEnv;
using Dravnel::Test::TempDir;

TEST(StandardPaths, ResourcesFolderIsTheOneHoldingRc)
{
    TempDir installed;
    TempDir source;
    ASSERT_TRUE(wxFileName::Mkdir(source.File("rc")));
    // The installed folder has no "rc" yet, so the second candidate is chosen, and its trailing
    // slash must not appear in the result.
    EXPECT_EQ(source.Path(), StandardPaths::FindResourcesDir(installed.Path(), source.Path() + "/"));

    // Now both candidates hold "rc", and the first argument has to win.
    ASSERT_TRUE(wxFileName::Mkdir(installed.File("rc")));
    EXPECT_EQ(installed.Path(), StandardPaths::FindResourcesDir(installed.Path(), source.Path()));
}

TEST(StandardPaths, WithoutRcTheExecutableFolderIsUsedWithAWarning)
{
    TempDir installed;
    LogCapture log;
    EXPECT_EQ(installed.Path(), StandardPaths::FindResourcesDir(installed.Path(), installed.File("none")));
    EXPECT_EQ(1u, log.Texts(wxLOG_Warning).size());
}

TEST(StandardPaths, UserDataFolderFollowsTheEnvironment)
{
    const wxString xdg = "/tmp/xdg-data";
    const wxString relative = "relative/data";
    const wxString home = "/tmp/dravnel-home/";
    {
        ScopedEnv noHome("DRAVNEL_HOME", nullptr);
        {
            ScopedEnv dataHome("XDG_DATA_HOME", &xdg);
            EXPECT_EQ("/tmp/xdg-data/dravnel", StandardPaths::FindUserDataDir());
        }
        {
            ScopedEnv dataHome("XDG_DATA_HOME", &relative);
            // A relative XDG_DATA_HOME counts as unset, so this gives the same path as the case
            // below without the variable.
            EXPECT_EQ(wxGetHomeDir() + "/.local/share/dravnel", StandardPaths::FindUserDataDir());
        }
        ScopedEnv noDataHome("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(wxGetHomeDir() + "/.local/share/dravnel", StandardPaths::FindUserDataDir());
    }
    ScopedEnv dravnelHome("DRAVNEL_HOME", &home);
    ScopedEnv dataHome("XDG_DATA_HOME", &xdg);
    // DRAVNEL_HOME beats XDG_DATA_HOME and is used as it stands: no "dravnel" is appended, only
    // the closing slash goes.
    EXPECT_EQ("/tmp/dravnel-home", StandardPaths::FindUserDataDir());
}

TEST(StandardPaths, InstanceReadsThePathsAndCreatesTheDataFolder)
{
    TempDir home(true);
    const wxString data = home.File("nested/data");
    ScopedEnv dravnelHome("DRAVNEL_HOME", &data);
    // The environment must be set before this call, because the expected data folder comes from
    // it. The unique_ptr deletes the instance at the end of the test, before the override declared
    // above it ends.
    std::unique_ptr<StandardPaths> paths(StandardPaths::GetInstance());
    EXPECT_EQ(paths.get(), StandardPaths::GetInstance());
    EXPECT_EQ(wxStandardPaths::Get().GetExecutablePath(), paths->GetExecutablePath());
    EXPECT_EQ(data, paths->GetUserDataDir());
    EXPECT_TRUE(wxFileName::DirExists(data));
    // Run from the build, the resources come from the source tree once it has its "rc".
    wxFileName source = wxFileName::DirName(DRAVNEL_SOURCE_DIR);
    source.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString expected =
        wxFileName::DirExists(DRAVNEL_RC_DIR) ? source.GetPath() : wxFileName(paths->GetExecutablePath()).GetPath();
    EXPECT_EQ(expected, paths->GetResourcesDir());
}
