#include "ui/controls/UrlLauncher.h"

#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;
using Dravnel::UI::Controls::UrlLauncher;

/// A program named "xdg-open" first on the search path while it lives, which writes its
/// arguments, each ended by a NUL byte, to a file next to it, and ends with the status given
/// (3: xdg-open found no program for the address).
class RecordingDesktopOpener
{
public:
    explicit RecordingDesktopOpener(int status = 0)
    {
        const wxString script = m_dir.File("xdg-open");
        WriteBytes(script, "#!/bin/sh\n"
                           "printf '%s\\0' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n"
                           "exit " +
                               std::to_string(status) + "\n");
        wxFileName(script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        wxGetEnv("PATH", &m_path);
        wxSetEnv("PATH", m_dir.Path() + ":" + m_path);
    }
    ~RecordingDesktopOpener() { wxSetEnv("PATH", m_path); }
    RecordingDesktopOpener(const RecordingDesktopOpener&) = delete;
    RecordingDesktopOpener& operator=(const RecordingDesktopOpener&) = delete;

    bool HasRun() const { return wxFileExists(m_dir.File("xdg-open.args")); }
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments;
        const std::string bytes = ReadBytes(m_dir.File("xdg-open.args"));
        for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(bytes.substr(start, end - start));
        return arguments;
    }

private:
    TempDir m_dir;
    wxString m_path;
};

/// The search path replaced by one empty folder while it lives: no xdg-open is found.
class NoDesktopOpener
{
public:
    NoDesktopOpener()
    {
        wxGetEnv("PATH", &m_path);
        wxSetEnv("PATH", m_dir.Path());
    }
    ~NoDesktopOpener() { wxSetEnv("PATH", m_path); }
    NoDesktopOpener(const NoDesktopOpener&) = delete;
    NoDesktopOpener& operator=(const NoDesktopOpener&) = delete;

private:
    TempDir m_dir;
    wxString m_path;
};

/// What the process (and the children it starts) writes to its standard error while this
/// lives goes to a file instead of the terminal.
class StderrCapture
{
public:
    StderrCapture() : m_saved(dup(STDERR_FILENO))
    {
        const int file = open(m_dir.File("stderr").utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StderrCapture()
    {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text() const { return ReadBytes(m_dir.File("stderr")); }

private:
    TempDir m_dir;
    int m_saved;
};

class UrlLauncherTest : public Dravnel::Test::GuiTest
{
};

} // namespace

TEST_F(UrlLauncherTest, CallAddressReachesTheDesktopAsOneArgument)
{
    const RecordingDesktopOpener desktop;
    // A number as a web page may give it: blanks, quotes and what a shell would run.
    const std::string address = "tel:+49 (30) 12;34 `touch x` $HOME 'a' \"b\" | c";

    ASSERT_TRUE(UrlLauncher::OpenCall(wxString::FromUTF8(address)));

    ASSERT_TRUE(WaitFor([&] { return desktop.HasRun(); }, 20000));
    EXPECT_EQ(std::vector<std::string>{address}, desktop.Arguments());
}

namespace
{

/// The three kinds of address the buttons hand to the desktop: a web page (the globe
/// buttons, links, the maker's opinion and account pages with the user code in their query),
/// a call (the phone buttons) and a mail; and the address as the log and the user see it.
struct DesktopAddress
{
    const char* address;
    bool (*open)(const wxString&);
    const char* shown;
};

const DesktopAddress desktopAddresses[] = {
    {"https://demo.dravnel.test/offer/7.html", &UrlLauncher::Open, "https://demo.dravnel.test/offer/7.html"},
    {"https://maker.dravnel.test/opinion?secret=T0KEN-5ecret:client-42", &UrlLauncher::Open,
     "https://maker.dravnel.test/opinion"},
    {"https://maker.dravnel.test/account?secret=T0KEN-5ecret%3Aclient-42&cmd=settings#top", &UrlLauncher::Open,
     "https://maker.dravnel.test/account"},
    {"tel:+4930123456", &UrlLauncher::OpenCall, "tel:+4930123456"},
    {"skype:+4930123456?call", &UrlLauncher::OpenCall, "skype:+4930123456"},
    {"mailto:seller@dravnel.test", &UrlLauncher::OpenMail, "mailto:seller@dravnel.test"},
    {"mailto:seller@dravnel.test?body=T0KEN-5ecret", &UrlLauncher::OpenMail, "mailto:seller@dravnel.test"},
};

wxString NotOpenedText(const wxString& shown)
{
    return "No program of this desktop opens \"" + shown.BeforeFirst(':') + ":\" addresses: \"" + shown +
           "\" was not opened.";
}

/// Whether any captured line holds the user code of the table's addresses, or a part of it.
bool LogsTheUserCode(LogCapture& log)
{
    for (const Dravnel::Test::LogLine& line : log.Lines())
        if (line.text.Contains("T0KEN") || line.text.Contains("client-42"))
            return true;
    return false;
}

} // namespace

// On a desktop without a telephone program (or without a browser) xdg-open fails after it was
// started: the call button did nothing visible, and nothing was logged; the globe button left
// only the toolkit's "Failed to open URL" in the log.
TEST_F(UrlLauncherTest, AnAddressTheDesktopHasNoProgramForIsToldToTheUser)
{
    for (const DesktopAddress& kind : desktopAddresses)
    {
        SCOPED_TRACE(kind.address);
        const RecordingDesktopOpener desktop(3);
        LogCapture log;
        m_modal.Answer(wxID_OK);
        const size_t shown = m_modal.GetShown().size();
        ASSERT_TRUE(kind.open(kind.address));
        ASSERT_TRUE(WaitFor([&] { return m_modal.GetShown().size() > shown; }, 20000));
        EXPECT_EQ(std::vector<std::string>{kind.address}, desktop.Arguments());
        ASSERT_EQ(shown + 1, m_modal.GetShown().size());
        EXPECT_EQ(NotOpenedText(kind.shown), m_modal.GetShown().back().message);
        EXPECT_TRUE(
            log.Contains(wxString::Format("xdg-open could not open \"%s\" (exit status 3)", kind.shown), wxLOG_Error));
        EXPECT_FALSE(LogsTheUserCode(log));
    }
}

// Without xdg-open on the search path the started child failed: wx's "execvp(xdg-open, …)
// failed with error 2!" reached the terminal and the log blamed an exit status of -1.
TEST_F(UrlLauncherTest, RegressionWithoutXdgOpenNothingIsStartedAndTheUserIsTold)
{
    for (const DesktopAddress& kind : desktopAddresses)
    {
        SCOPED_TRACE(kind.address);
        const NoDesktopOpener desktop;
        LogCapture log;
        m_modal.Answer(wxID_OK);
        const size_t shown = m_modal.GetShown().size();
        {
            const StderrCapture terminal;
            EXPECT_FALSE(kind.open(kind.address));
            ASSERT_TRUE(WaitFor([&] { return m_modal.GetShown().size() > shown; }, 20000));
            EXPECT_EQ(std::string::npos, terminal.Text().find("execvp")) << terminal.Text();
        }
        ASSERT_EQ(shown + 1, m_modal.GetShown().size());
        EXPECT_EQ(NotOpenedText(kind.shown), m_modal.GetShown().back().message);
        EXPECT_TRUE(log.Contains(wxString::Format("\"%s\" was not opened: no xdg-open on the search path", kind.shown),
                                 wxLOG_Error));
        EXPECT_FALSE(LogsTheUserCode(log));
    }
}

TEST_F(UrlLauncherTest, OnlyCallSchemesAreCalled)
{
    std::vector<wxString> opened;
    UrlLauncher::SetOpener(
        [&](const wxString& address)
        {
            opened.push_back(address);
            return true;
        });
    const struct
    {
        const char* address;
        bool called;
    } cases[] = {
        {"tel:+4930123", true},
        {"TEL:+4930123", true},
        {"callto:+4930123", true},
        {"skype:+4930123?call", true},
        {"https://cars.example/", false},
        {"file:///etc/passwd", false},
        {"telnet:host", false},
        {"+4930123", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        opened.clear();
        LogCapture log;
        EXPECT_EQ(c.called, UrlLauncher::OpenCall(c.address)) << c.address;
        EXPECT_EQ(c.called, opened.size() == 1) << c.address;
        EXPECT_EQ(!c.called, log.Contains(wxString("Refused to call '") + c.address + "'", wxLOG_Warning));
    }
    // A call address is no web page.
    LogCapture log;
    EXPECT_FALSE(UrlLauncher::Open("tel:+4930123"));
    UrlLauncher::SetOpener({});
}

TEST_F(UrlLauncherTest, OnlyMailAddressesAreWrittenTo)
{
    std::vector<wxString> opened;
    UrlLauncher::SetOpener(
        [&](const wxString& address)
        {
            opened.push_back(address);
            return true;
        });
    const struct
    {
        const char* address;
        bool written;
    } cases[] = {
        {"mailto:info@dealer.test", true}, {"MAILTO:info@dealer.test", true}, {"mailto:", false},
        {"https://cars.example/", false},  {"callto:dealer", false},          {"info@dealer.test", false},
    };
    for (const auto& c : cases)
    {
        opened.clear();
        LogCapture log;
        EXPECT_EQ(c.written, UrlLauncher::OpenMail(c.address)) << c.address;
        EXPECT_EQ(c.written, opened.size() == 1) << c.address;
        EXPECT_EQ(!c.written, log.Contains(wxString("Refused to write to '") + c.address + "'", wxLOG_Warning));
    }
    UrlLauncher::SetOpener({});
}
