/*
 * Checks how the program enters itself in the desktop's autostart folder and how it remembers that
 * its main window is hidden. The tests work on real files: they point XDG_CONFIG_HOME at a
 * temporary folder, call the static functions of MacAppExtends and read the entry or the setting
 * back by another way. The environment, the one Settings instance and the dock icon host belong to
 * the whole process, so the tests put them back or clear them at their end. Otherwise the result
 * of one test would depend on which ran before it.
 */
#include "appextends/MacAppExtends.h"

#include "appextends/IDockIconHost.h"
#include "appextends/LoginItems.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace
{

using Dravnel::IDockIconHost;
using Dravnel::LoginItems;
using Dravnel::MacAppExtends;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

/// Points the user's config folder at a fresh temporary folder while it lives.
class ConfigHome
{
public:
    // The temporary folder is a member, so it exists before this body names it in the environment.
    // The destructor body runs before the members go, so the variable is restored while the folder
    // is still there.
    ConfigHome()
    {
        // The result tells an unset variable from one set to nothing; the destructor needs the
        // difference to restore exactly what was there.
        m_had = wxGetEnv("XDG_CONFIG_HOME", &m_previous);
        wxSetEnv("XDG_CONFIG_HOME", m_dir.Path());
    }
    ~ConfigHome()
    {
        if (m_had)
            wxSetEnv("XDG_CONFIG_HOME", m_previous);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
    }
    // A copy would restore the environment a second time, at the end of its own life.
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    wxString File(const wxString& relative) const { return m_dir.File(relative); }

private:
    TempDir m_dir;
    wxString m_previous;
    bool m_had = false;
};

// Keeps the calls in their order, so that a test can compare the whole sequence and notice a call
// too many as well as a missing one.
class RecordingDockHost : public IDockIconHost
{
public:
    void ShowMainWindow(bool show) override { calls.push_back(show ? "show" : "hide"); }
    void RaiseMainWindow() override { calls.push_back("raise"); }

    std::vector<std::string> calls;
};

// Puts `exec` into the entry as it stands; a caller who wants quotes or arguments there writes
// them itself.
std::string Entry(const std::string& exec) { return "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n"; }

// The path of the running test program, which is what StartAtLogin enters. It is UTF-8 so that it
// can be joined with the text of an entry.
std::string Executable() { return std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str()); }

// Gives the static setter the form of a member function on an object, as AddListener is called
// with.
class AutoRunListener : public wxObject
{
public:
    bool Set(const wxVariant& value) { return MacAppExtends::SetStartAtLoginSetting(value); }
};

} // namespace

TEST(MacAppExtendsTest, StartAtLoginRemovesOnlyTheEntriesOfThisExecutable)
{
    const ConfigHome home;
    const std::string exe = Executable();
    // Two entries start this executable, one quoted with an argument and one bare. The others each
    // miss by one thing: another program, a path that merely begins with ours, no [Desktop Entry]
    // header, and a file name that does not end in .desktop.
    const struct
    {
        const char* file;
        std::string text;
        bool ours;
    } entries[] = {
        {"older.desktop", Entry("\"" + exe + "\" --hidden"), true},
        {"plain.desktop", Entry(exe), true},
        {"elsewhere.desktop", Entry("/opt/other/dravnel --hidden"), false},
        {"longer.desktop", Entry(exe + "-beta"), false},
        {"broken.desktop", "Exec=" + exe + "\n", false},
        {"notes.txt", Entry(exe), false},
    };
    // The config folder is fresh, so its autostart folder has to be made before files can be
    // written there.
    ASSERT_TRUE(wxFileName::Mkdir(home.File("autostart"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const auto& entry : entries)
    {
        // The foreign files go in first and alone, so that the next check proves that none of them
        // counts as ours.
        if (!entry.ours)
        {
            ASSERT_TRUE(WriteBytes(home.File("autostart/") + entry.file, entry.text));
        }
    }
    EXPECT_FALSE(MacAppExtends::IsStartAtLogin());

    MacAppExtends::StartAtLogin(true);
    // Turning it on again while the entry exists must leave a valid entry behind.
    MacAppExtends::StartAtLogin(true);
    EXPECT_TRUE(MacAppExtends::IsStartAtLogin());
    EXPECT_EQ(wxString::FromUTF8(exe), LoginItems::ProgramOf(home.File("autostart/dravnel.desktop")));
    // Entries of this executable under other names, as the user or an older release left them.
    for (const auto& entry : entries)
    {
        if (entry.ours)
        {
            ASSERT_TRUE(WriteBytes(home.File("autostart/") + entry.file, entry.text));
        }
    }

    // One call has to remove three files: dravnel.desktop and the two entries of ours under other
    // names.
    MacAppExtends::StartAtLogin(false);
    EXPECT_FALSE(MacAppExtends::IsStartAtLogin());
    EXPECT_FALSE(wxFileExists(home.File("autostart/dravnel.desktop")));
    for (const auto& entry : entries)
        EXPECT_EQ(!entry.ours, wxFileExists(home.File("autostart/") + entry.file)) << entry.file;
}

TEST(MacAppExtendsTest, EntryStartsAnExecutableWhosePathNeedsQuoting)
{
    TempDir dir;
    // Characters with a meaning in an Exec line: the space, the quote, dollar, backtick and
    // backslash, and the percent sign that starts a field code such as %u. The last path is there
    // for letters outside ASCII.
    const wxString paths[] = {"/opt/My Cars/dravnel", "/opt/a\"b/$HOME/`x`/c\\d/dravnel", "/opt/100%/dravnel %u",
                              wxString::FromUTF8("/opt/Машины/dravnel")};
    for (const wxString& path : paths)
    {
        const LoginItems items(dir.Path(), path);
        // The paths share one folder and one entry name, so from the second round on Add has to
        // replace the entry of the round before.
        ASSERT_TRUE(items.Add());
        EXPECT_EQ(path, LoginItems::ProgramOf(dir.File(LoginItems::EntryName)))
            << ReadBytes(dir.File("dravnel.desktop"));
        EXPECT_TRUE(items.Exists());
        // "/opt/My" is what remains of "/opt/My Cars/dravnel" when the line is cut at its first
        // blank; such a piece must not pass for the program.
        EXPECT_FALSE(LoginItems(dir.Path(), "/opt/My").Exists());
    }
}

// The autostart entry started the program on the default data folder, whatever folder
// (DRAVNEL_HOME) the program had been set up from.
TEST(MacAppExtendsTest, AnEntryMadeOnADataFolderOfItsOwnStartsTheProgramThere)
{
    const ConfigHome home;
    const std::string exe = Executable();
    // Each step sets or removes the variable; what the process had comes back at the end.
    const Dravnel::Test::ScopedEnv restored("DRAVNEL_HOME", nullptr);
    TempDir data;
    // The name needs quoting just as a program's path does: it has blanks, quotes, a dollar and a
    // percent sign.
    const wxString folder = data.Path() + "/My \"Cars\" $HOME 100%";
    // `home` is the value of DRAVNEL_HOME, `dataFolder` what the entry must give back. The
    // trailing separator is dropped, and an empty string stands for no folder of its own.
    const struct
    {
        const char* name;
        wxString home;
        wxString dataFolder;
    } cases[] = {
        {"own data folder", folder, folder},
        {"own data folder with a trailing separator", folder + "/", folder},
        {"the default one", wxString(), wxString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.home.empty())
            wxUnsetEnv("DRAVNEL_HOME");
        else
            wxSetEnv("DRAVNEL_HOME", c.home);
        MacAppExtends::StartAtLogin(true);
        EXPECT_TRUE(MacAppExtends::IsStartAtLogin());
        const wxString entry = home.File("autostart/dravnel.desktop");
        EXPECT_EQ(wxString::FromUTF8(exe), LoginItems::ProgramOf(entry)) << ReadBytes(entry);
        EXPECT_EQ(c.dataFolder, LoginItems::DataFolderOf(entry)) << ReadBytes(entry);
        // The variable still has this round's value here; the entry would not be taken for ours
        // under another one, as the end of the test shows.
        MacAppExtends::StartAtLogin(false);
        EXPECT_FALSE(wxFileExists(entry));
    }
    // The entry of one data folder is not another's.
    wxSetEnv("DRAVNEL_HOME", folder);
    // The entry is made for `folder`, then the variable goes away, so the process now stands for
    // the default data folder. It must neither see that entry as its own nor delete it.
    MacAppExtends::StartAtLogin(true);
    wxUnsetEnv("DRAVNEL_HOME");
    EXPECT_FALSE(MacAppExtends::IsStartAtLogin());
    MacAppExtends::StartAtLogin(false);
    EXPECT_TRUE(wxFileExists(home.File("autostart/dravnel.desktop"))) << "left to the folder it starts on";
}

TEST(MacAppExtendsTest, StartAtLoginSettingWritesOrRemovesTheEntry)
{
    const ConfigHome home;
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Configuration::FieldInfo* field =
        Dravnel::Configuration::Settings::GetInstance()->GetField("Application", "AutoRunApp");
    ASSERT_NE(nullptr, field);
    AutoRunListener listener;
    field->AddListener(&listener, &AutoRunListener::Set);

    EXPECT_TRUE(field->SetValue(wxVariant(true)));
    EXPECT_TRUE(MacAppExtends::IsStartAtLogin());
    EXPECT_TRUE(field->SetValue(wxVariant(false)));
    EXPECT_FALSE(MacAppExtends::IsStartAtLogin());
    // Text that is neither true nor false is refused, and the entry stays as it was, here absent.
    EXPECT_FALSE(MacAppExtends::SetStartAtLoginSetting(wxVariant("perhaps")));
    EXPECT_FALSE(MacAppExtends::IsStartAtLogin());

    // The listener lives on this test's stack, so the field must let go of it before the test
    // ends.
    field->RemoveSetObject(&listener);
    delete Dravnel::Configuration::Settings::GetInstance();
}

/// The built-in settings while it lives.
class DefaultSettings
{
public:
    DefaultSettings()
    {
        Dravnel::Configuration::Settings::GetInstance()->Crear();
        Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    }
    ~DefaultSettings() { delete Dravnel::Configuration::Settings::GetInstance(); }
    // A copy would delete the one Settings instance twice.
    DefaultSettings(const DefaultSettings&) = delete;
    DefaultSettings& operator=(const DefaultSettings&) = delete;
};

// Reads the stored field itself, so that a test need not rely on IsDockIconHidden to learn what
// was saved.
bool HideSetting()
{
    return Dravnel::Configuration::Settings::GetInstance()->GetField("MainFrame", "HideDockIcon")->GetValue().GetBool();
}

TEST(MacAppExtendsTest, HiddenMainWindowIsRememberedInTheSettingsNotInTheConfigFolder)
{
    const ConfigHome home;
    const DefaultSettings settings;
    RecordingDockHost host;

    // A first start shows the window.
    EXPECT_FALSE(MacAppExtends::IsDockIconHidden());

    MacAppExtends::SetDockIconHost(&host);
    MacAppExtends::ShowDockIcon(false);
    EXPECT_EQ((std::vector<std::string>{"hide"}), host.calls);
    EXPECT_TRUE(HideSetting());
    EXPECT_TRUE(MacAppExtends::IsDockIconHidden());
    // Nothing outside the data folder: another data folder starts as its own settings say.
    EXPECT_FALSE(wxFileName::Exists(home.File("dravnel")));

    host.calls.clear();
    MacAppExtends::ShowDockIcon(true);
    MacAppExtends::Activate();
    // Showing the window also raises it, which gives "show" and the first "raise"; the second
    // comes from Activate.
    EXPECT_EQ((std::vector<std::string>{"show", "raise", "raise"}), host.calls);
    EXPECT_FALSE(MacAppExtends::IsDockIconHidden());

    // Without windows only the choice is stored.
    MacAppExtends::SetDockIconHost(nullptr);
    MacAppExtends::ShowDockIcon(false);
    EXPECT_TRUE(MacAppExtends::IsDockIconHidden());

    // The state the program ends in is stored alone: a closing window is not shown again.
    MacAppExtends::SetDockIconHost(&host);
    host.calls.clear();
    // The step before left the choice at hidden, so a false here is a real change, yet the host
    // must hear nothing of it.
    MacAppExtends::KeepDockIconHidden(false);
    EXPECT_FALSE(MacAppExtends::IsDockIconHidden());
    EXPECT_TRUE(host.calls.empty());
    // The host is a local object; later calls must not reach it once this test is over.
    MacAppExtends::SetDockIconHost(nullptr);
}

TEST(MacAppExtendsTest, ChoiceOfAnOlderReleaseIsTakenOverOnce)
{
    const ConfigHome home;
    const wxString file = home.File("dravnel/dravnel.conf");
    // With the old key alone in the file, the file goes once the key is taken. Beside another key
    // the file stays, without HideDockIcon.
    const struct
    {
        const char* name;
        std::string text;
        bool hidden;
        bool fileStays;
    } cases[] = {
        {"hidden, alone", "HideDockIcon=1\n", true, false},
        {"shown, beside another key", "Other=kept\nHideDockIcon=0\n", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so that the choice taken over in one case does not reach the
        // next.
        const DefaultSettings settings;
        ASSERT_TRUE(wxFileName::Mkdir(home.File("dravnel"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteBytes(file, c.text));
        // The opposite of the old choice, to see it taken.
        Dravnel::Configuration::Settings::GetInstance()->GetField("MainFrame", "HideDockIcon")->GetValue() =
            wxVariant(!c.hidden);
        MacAppExtends::TakeOverOldChoice();
        EXPECT_EQ(c.hidden, MacAppExtends::IsDockIconHidden());
        EXPECT_EQ(c.fileStays, wxFileName::FileExists(file));
        if (c.fileStays)
        {
            EXPECT_NE(std::string::npos, ReadBytes(file).find("Other=kept"));
            EXPECT_EQ(std::string::npos, ReadBytes(file).find("HideDockIcon"));
        }
        // Read once: a later change is not overwritten by the old file.
        MacAppExtends::ShowDockIcon(c.hidden);
        // ShowDockIcon takes "show", so passing `hidden` turned the state round: in the first case
        // hidden became shown. A second reading of the old choice would turn it back.
        MacAppExtends::TakeOverOldChoice();
        EXPECT_EQ(!c.hidden, MacAppExtends::IsDockIconHidden());
        // Clears away the file that the second case leaves behind.
        wxFileName::Rmdir(home.File("dravnel"), wxPATH_RMDIR_RECURSIVE);
    }
}

TEST(MacAppExtendsTest, ConfigHomeFollowsTheDesktopsRule)
{
    wxString previous;
    const bool had = wxGetEnv("XDG_CONFIG_HOME", &previous);
    // A trailing separator is dropped. A relative path, an empty value and an unset variable all
    // lead to .config in the home folder.
    const struct
    {
        const char* value;
        wxString folder;
    } cases[] = {
        {"/tmp/conf", "/tmp/conf"},
        {"/tmp/conf/", "/tmp/conf"},
        {"relative/conf", wxFileName::GetHomeDir() + "/.config"},
        {"", wxFileName::GetHomeDir() + "/.config"},
        {nullptr, wxFileName::GetHomeDir() + "/.config"},
    };
    for (const auto& c : cases)
    {
        // A null value means unset, which is a case apart from the empty string.
        if (c.value)
            wxSetEnv("XDG_CONFIG_HOME", c.value);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
        EXPECT_EQ(c.folder, MacAppExtends::ConfigHome()) << (c.value ? c.value : "(unset)");
    }
    // The last case left the variable unset, so these two paths are built on .config in the home
    // folder. They are just compared as text.
    EXPECT_EQ(MacAppExtends::ConfigHome() + "/autostart", MacAppExtends::AutostartFolder());
    EXPECT_EQ(MacAppExtends::ConfigHome() + "/dravnel/dravnel.conf", MacAppExtends::ChoiceFile());
    // The checks above are EXPECTs, which do not leave the test when they fail, so the variable is
    // restored in that case too.
    if (had)
        wxSetEnv("XDG_CONFIG_HOME", previous);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
}
