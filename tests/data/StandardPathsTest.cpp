#include "data/StandardPaths.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;

namespace
{

/// Sets or removes an environment variable while it lives.
class EnvOverride
{
public:
    EnvOverride(const wxString& name, const wxString* value) : m_name(name)
    {
        m_had = wxGetEnv(name, &m_previous);
        if (value != nullptr)
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }
    ~EnvOverride()
    {
        if (m_had)
            wxSetEnv(m_name, m_previous);
        else
            wxUnsetEnv(m_name);
    }

private:
    wxString m_name;
    wxString m_previous;
    bool m_had;
};

} // namespace

TEST(StandardPaths, ResourcesFolderIsTheOneHoldingRc)
{
    TempDir installed;
    TempDir source;
    ASSERT_TRUE(wxFileName::Mkdir(source.File("rc")));
    EXPECT_EQ(source.Path(), StandardPaths::FindResourcesDir(installed.Path(), source.Path() + "/"));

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
        EnvOverride noHome("DRAVNEL_HOME", nullptr);
        {
            EnvOverride dataHome("XDG_DATA_HOME", &xdg);
            EXPECT_EQ("/tmp/xdg-data/dravnel", StandardPaths::FindUserDataDir());
        }
        {
            EnvOverride dataHome("XDG_DATA_HOME", &relative);
            EXPECT_EQ(wxGetHomeDir() + "/.local/share/dravnel", StandardPaths::FindUserDataDir());
        }
        EnvOverride noDataHome("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(wxGetHomeDir() + "/.local/share/dravnel", StandardPaths::FindUserDataDir());
    }
    EnvOverride dravnelHome("DRAVNEL_HOME", &home);
    EnvOverride dataHome("XDG_DATA_HOME", &xdg);
    EXPECT_EQ("/tmp/dravnel-home", StandardPaths::FindUserDataDir());
}

TEST(StandardPaths, InstanceReadsThePathsAndCreatesTheDataFolder)
{
    TempDir home(true);
    const wxString data = home.File("nested/data");
    EnvOverride dravnelHome("DRAVNEL_HOME", &data);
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
