// The program "dravnel" as a user starts it: a process of its own under the test's display,
// with its data in a fresh folder. Nothing is configured, so every start waits in the
// server-failure dialog, where a signal ends it in order.
#include "DravnelApp.h"

#include "StandInOptions.h"
#include "WindowManager.h"
#include "addinctrl/DravnelProgressDialog.h"
#include "core/authent/AccountKeys.h"
#include "core/authent/SecretServiceAccountStore.h"
#include "core/proxyhandler/ProxyHandler.h"
#include "core/proxyhandler/ProxyTestPage.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "ui/informer/DesktopFocus.h"
#include "ui/webview/WebViewHtmlExecutor.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gio/gio.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

/// Whether a top-level window of process `pid` is mapped on the display (at the end of this
/// file, after Xlib, whose macros would change the headers above).
bool IsTopWindowShown(long pid);

namespace
{

const char* const DialogShown = "Showing the server-failure dialog.";

/// One run of the program; what it logged is read from its error stream as it comes.
class Program : public wxProcess
{
public:
    /// `environment`: variables set for this run besides the test's own and DRAVNEL_HOME.
    Program(const wxString& home, const std::vector<wxString>& arguments,
            const std::map<wxString, wxString>& environment = {})
        : wxProcess(wxPROCESS_REDIRECT)
    {
        std::vector<wxString> all{DRAVNEL_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<const wchar_t*> argv;
        for (const wxString& argument : all)
            argv.push_back(argument.wc_str());
        argv.push_back(nullptr);
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["DRAVNEL_HOME"] = home;
        // The tests follow the program by its routine lines, which the terminal only gets
        // when asked for.
        env.env["DRAVNEL_LOG"] = "all";
        for (const auto& [name, value] : environment)
            env.env[name] = value;
        m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, this, &env);
    }
    ~Program() override
    {
        if (!ended && m_pid > 0)
            wxProcess::Kill(m_pid, wxSIGKILL);
    }

    long Pid() const { return m_pid; }
    void Signal(int signal) const { ::kill(static_cast<pid_t>(m_pid), signal); }
    /// Reads what arrived; how many lines containing the text were logged.
    size_t Count(const wxString& text)
    {
        Read();
        size_t count = 0;
        for (const wxString& line : m_lines)
            count += line.Contains(text);
        return count;
    }
    /// Reads what arrived; true once a line containing the text was logged.
    bool Logged(const wxString& text)
    {
        Read();
        for (const wxString& line : m_lines)
            if (line.Contains(text))
                return true;
        return false;
    }

    void OnTerminate(int, int status) override
    {
        Read();
        code = status;
        ended = true;
    }

    bool ended = false;
    int code = -1;

private:
    void Read()
    {
        wxInputStream* stream = GetErrorStream();
        while (stream && IsErrorAvailable())
        {
            char byte = 0;
            stream->Read(&byte, 1);
            if (stream->LastRead() != 1)
                break;
            if (byte == '\n')
            {
                m_lines.push_back(wxString::FromUTF8(m_partial));
                m_partial.clear();
            }
            else
                m_partial += byte;
        }
    }

    long m_pid = 0;
    std::string m_partial;
    std::vector<wxString> m_lines;
};

/// The log without the lines of second starts asking for the window.
std::string WithoutRaiseRequests(const std::string& log)
{
    std::string kept;
    size_t start = 0;
    while (start < log.size())
    {
        const size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end + 1 - start);
        if (line.find("A second start of the program asked for its window") == std::string::npos)
            kept += line;
        start = end + 1;
    }
    return kept;
}

class DravnelAppTest : public GuiTest
{
protected:
    wxString File(const wxString& name) const { return m_home.File(name); }
    bool CrashMark() const
    {
        const std::string settings = ReadBytes(File("rc/dravnel.config"));
        const size_t at = settings.find("<Crash>");
        return at != std::string::npos && settings.find("<bool>1</bool>", at) == settings.find("<bool>", at);
    }
    /// Starts the program and waits until it shows the server-failure dialog.
    std::unique_ptr<Program> StartWaiting(const std::vector<wxString>& arguments = {})
    {
        auto program = std::make_unique<Program>(m_home.Path(), arguments);
        EXPECT_TRUE(WaitFor([&] { return program->Logged(DialogShown) || program->ended; }, 30000));
        return program;
    }
    /// Ends the program by SIGTERM; true when it ended with 0.
    bool EndInOrder(Program& program)
    {
        program.Signal(SIGTERM);
        return WaitFor([&] { return program.ended; }, 30000) && program.code == 0;
    }

    TempDir m_home;
};

TEST_F(DravnelAppTest, FirstStartRestoresTheSettingsAndAnOrderlyEndClearsTheCrashMark)
{
    std::unique_ptr<Program> program = StartWaiting();
    ASSERT_TRUE(program->Logged(DialogShown));
    EXPECT_TRUE(program->Logged("Error: Cannot load program settings."));
    EXPECT_TRUE(program->Logged("Warning: Settings file was fixed and restored to default."));
    EXPECT_TRUE(CrashMark());
    EXPECT_TRUE(EndInOrder(*program));
    EXPECT_FALSE(CrashMark());
    const std::string log = ReadBytes(File("dravnel.log"));
    // The lines logged before the log file was open are in it too.
    EXPECT_NE(std::string::npos, log.find("Cannot load program settings."));
    EXPECT_NE(std::string::npos, log.find("The program ends."));
    EXPECT_FALSE(wxFileName::Exists(File(DravnelApp::LockName)));
}

// A demo session printed hundreds of routine lines into the terminal, and their time stamps
// changed from "17:37:09" to "05:37:10 PM" once the interface language was set.
TEST_F(DravnelAppTest, TheTerminalGetsWhatNeedsTheUserTheFileEverythingInOneTimeFormat)
{
    Program program(m_home.Path(), {}, {{"DRAVNEL_LOG", ""}, {"LC_ALL", "en_US.UTF-8"}});
    ASSERT_TRUE(WaitFor(
        [&] { return ReadBytes(File("dravnel.log")).find(DialogShown) != std::string::npos || program.ended; }, 30000));
    EXPECT_TRUE(program.Logged("Error: Cannot load program settings."));
    EXPECT_TRUE(program.Logged("Warning: Settings file was fixed and restored to default."));
    EXPECT_FALSE(program.Logged("starts with its data in"));
    EXPECT_FALSE(program.Logged(DialogShown));
    EXPECT_TRUE(EndInOrder(program));
    EXPECT_FALSE(program.Logged("The program ends."));

    const std::string log = ReadBytes(File("dravnel.log"));
    EXPECT_NE(std::string::npos, log.find("starts with its data in"));
    EXPECT_NE(std::string::npos, log.find("The program ends."));
    std::istringstream lines(log);
    std::string line;
    size_t stamped = 0;
    while (std::getline(lines, line))
    {
        // A line may go on over several lines of the file; its first one carries the stamp.
        if (line.size() < 10 || line[2] != ':' || line[5] != ':' || line[8] != ':')
            continue;
        ++stamped;
        EXPECT_EQ(' ', line[9]) << line;
        EXPECT_LT(std::stoi(line.substr(0, 2)), 24) << line;
    }
    EXPECT_GE(stamped, 5u);
    EXPECT_EQ(std::string::npos, log.find(" PM: ")) << log;
    EXPECT_EQ(std::string::npos, log.find(" AM: ")) << log;
}

// "Exit" in a start-up dialog is the user's own end of the program: it ended with status
// 255, which scripts/run reports as a failure.
TEST_F(DravnelAppTest, ExitInAStartUpDialogEndsInOrder)
{
    std::unique_ptr<Program> program = StartWaiting();
    ASSERT_TRUE(program->Logged(DialogShown));
    // The dialog stands in the middle of the screen with the keyboard on its first button,
    // "Off-Line Mode"; "Exit" is the third.
    const wxSize screen = wxGetDisplaySize();
    m_simulator.MouseMove(screen.x / 2, screen.y / 2);
    Pump();
    m_simulator.Char(WXK_TAB);
    m_simulator.Char(WXK_TAB);
    m_simulator.Char(WXK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return program->ended; }, 30000));
    EXPECT_NE(std::string::npos, ReadBytes(File("dravnel.log")).find("The server-failure dialog ended with 5006."));
    EXPECT_EQ(0, program->code);
    EXPECT_FALSE(CrashMark()) << "no crash report is offered at the next start";
}

TEST_F(DravnelAppTest, SecondInstanceEndsAndLeavesTheFirstAlone)
{
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    const std::string log = ReadBytes(File("dravnel.log"));
    const std::string settings = ReadBytes(File("rc/dravnel.config"));

    // Another program's process id after "-pid": only waited for, never ended.
    long other = wxExecute("sleep 60", wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(other, 0);
    struct Case
    {
        const char* name;
        std::vector<wxString> arguments;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"plain", {}, nullptr},
        {"-pid of another program", {"/wait", wxString::Format("-pid=%ld", other)}, "is not a previous instance"},
    };
    for (const Case& c : cases)
    {
        Program second(m_home.Path(), c.arguments);
        ASSERT_TRUE(WaitFor([&] { return second.ended; }, 30000)) << c.name;
        EXPECT_NE(0, second.code) << c.name;
        EXPECT_TRUE(second.Logged("Another program instance is already running, aborting.")) << c.name;
        if (c.logged)
        {
            EXPECT_TRUE(second.Logged(c.logged)) << c.name;
        }
        // Only the second start's request to come to the front was logged.
        EXPECT_EQ(log, WithoutRaiseRequests(ReadBytes(File("dravnel.log")))) << c.name;
        EXPECT_EQ(settings, ReadBytes(File("rc/dravnel.config"))) << c.name;
        EXPECT_FALSE(first->ended) << c.name;
    }
    EXPECT_EQ(0, ::kill(static_cast<pid_t>(other), 0));
    wxProcess::Kill(other, wxSIGKILL, wxKILL_CHILDREN);
    EXPECT_TRUE(EndInOrder(*first));
}

/// The rights of the file or folder, without its kind.
mode_t Rights(const wxString& path)
{
    struct stat info;
    return ::stat(path.fn_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

/// The process's umask as the kernel reports it, or -1.
int UmaskOf(long pid)
{
    std::ifstream status(wxString::Format("/proc/%ld/status", pid).fn_str());
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<int>(std::stoul(line.substr(6), nullptr, 8));
    return -1;
}

TEST_F(DravnelAppTest, DataFolderAndItsFilesAreTheUsersAloneWhateverTheUmask)
{
    // A folder made by hand, open to everyone, and a program started with umask 0.
    ASSERT_EQ(0, ::chmod(m_home.Path().fn_str(), 0777));
    const mode_t before = ::umask(0);
    std::unique_ptr<Program> program = StartWaiting();
    ::umask(before);
    ASSERT_TRUE(program->Logged(DialogShown));
    EXPECT_EQ(077, UmaskOf(program->Pid()));
    EXPECT_TRUE(EndInOrder(*program));

    EXPECT_EQ(0700u, Rights(m_home.Path()));
    size_t files = 0;
    wxArrayString all;
    wxDir::GetAllFiles(m_home.Path(), &all, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : all)
    {
        EXPECT_EQ(0600u, Rights(file)) << file;
        EXPECT_EQ(0700u, Rights(wxFileName(file).GetPath())) << file;
        ++files;
    }
    // The settings, the database and the log at least.
    EXPECT_GE(files, 3u) << wxJoin(all, ' ');
    EXPECT_TRUE(wxFileExists(File("dravnel.db")));
    EXPECT_TRUE(wxFileExists(File("dravnel.log")));
}

TEST_F(DravnelAppTest, SecondStartBringsTheFirstToTheFront)
{
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    Program second(m_home.Path(), {});
    ASSERT_TRUE(WaitFor([&] { return second.ended; }, 30000));
    EXPECT_TRUE(second.Logged("Another program instance is already running, aborting."));
    EXPECT_TRUE(second.Logged("The running program's window was brought to the front."));
    EXPECT_TRUE(WaitFor([&] { return first->Logged("A second start of the program asked for its window"); }, 30000));
    EXPECT_FALSE(first->ended);
    EXPECT_TRUE(EndInOrder(*first));
    // The socket goes with the program.
    EXPECT_FALSE(wxFileName::Exists(File("instance.socket")));
}

/// A client of the instance socket at `path` that sent `bytes` and holds the connection
/// open; -1 when it could not connect.
int HoldConnection(const wxString& path, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.fn_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The toolkit's IPC read the instance socket on the main thread and trusted the lengths in a
// message: five bytes froze the window while the program reserved gigabytes, and half a
// message held off SIGTERM for ten minutes.
TEST_F(DravnelAppTest, ForeignAndHalfMessagesOnTheInstanceSocketHoldNeitherTheWindowNorTheEnd)
{
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    const std::vector<std::string> messages{
        // The toolkit's "connect" with a topic of 4 GiB.
        std::string("\x0a\xf0\xff\xff\xff", 5),
        // Half of the toolkit's "connect" to the topic "IPC RAISE".
        std::string("\x0a\x09\x00\x00\x00IPC", 8),
        // Half of this program's request.
        "rai",
    };
    std::vector<int> held;
    for (const std::string& message : messages)
    {
        held.push_back(HoldConnection(File("instance.socket"), message));
        ASSERT_GE(held.back(), 0);
    }
    // A second start is still answered while they hold their connections.
    Program second(m_home.Path(), {});
    ASSERT_TRUE(WaitFor([&] { return second.ended; }, 30000));
    EXPECT_TRUE(second.Logged("The running program's window was brought to the front."));

    // So is a signal to end.
    held.push_back(HoldConnection(File("instance.socket"), std::string("\x0a\x09", 2)));
    EXPECT_TRUE(EndInOrder(*first));
    for (const int fd : held)
        ::close(fd);
}

// A second start against a program that did not answer waited ten minutes, with no window;
// then its message box ignored SIGTERM and SIGINT (still there 610 s after `timeout 20`).
TEST_F(DravnelAppTest, SecondStartGivesUpOnAFrozenFirstWithinSecondsSaysSoAndEndsOnASignal)
{
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    first->Signal(SIGSTOP);
    for (const int signal : {SIGTERM, SIGINT})
    {
        Program second(m_home.Path(), {});
        EXPECT_TRUE(
            WaitFor([&] { return second.Logged("window cannot be brought to the front") || second.ended; }, 30000));
        EXPECT_TRUE(second.Logged("the running program did not answer within"));
        // The second start now shows the same as a message box, which the signal ends.
        ASSERT_TRUE(WaitFor([&] { return IsTopWindowShown(second.Pid()); }, 30000)) << signal;
        second.Signal(signal);
        EXPECT_TRUE(WaitFor([&] { return second.ended; }, 30000)) << signal;
    }
    first->Signal(SIGCONT);
    EXPECT_TRUE(EndInOrder(*first));
}

/// Writes `bytes` into the lock file of the data folder `home` with the rights `rights`.
void WriteLock(const wxString& home, const std::string& bytes, mode_t rights)
{
    const wxString path = wxFileName(home, DravnelApp::LockName).GetFullPath();
    std::ofstream(path.fn_str(), std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.fn_str(), rights);
}

// When the process id in the lock file belonged to another process (ids are reused after a
// crash, a kill or a power cut), the start said "Another program instance is already running"
// until the user deleted the lock file.
TEST_F(DravnelAppTest, LockFileNamingAnotherProcessStartsNormally)
{
    long other = wxExecute("sleep 60", wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(other, 0);
    const std::string otherPid = std::to_string(other);
    struct Case
    {
        const char* name;
        bool killedRun;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"left by the toolkit's lock, naming another process", false, otherPid + std::string(1, '\0')},
        {"a run killed, its lock then naming another process", true, otherPid + "\n"},
    };
    for (const Case& c : cases)
    {
        if (c.killedRun)
        {
            std::unique_ptr<Program> killed = StartWaiting();
            ASSERT_TRUE(killed->Logged(DialogShown)) << c.name;
            killed->Signal(SIGKILL);
            ASSERT_TRUE(WaitFor([&] { return killed->ended; }, 30000)) << c.name;
        }
        WriteLock(m_home.Path(), c.bytes, 0600);
        // After the killed run, the start offers the crash report first.
        const char* const shown = c.killedRun ? "Showing the crash dialog." : DialogShown;
        Program program(m_home.Path(), {});
        ASSERT_TRUE(WaitFor([&] { return program.Logged(shown) || program.ended; }, 30000)) << c.name;
        EXPECT_FALSE(program.ended) << c.name;
        EXPECT_FALSE(program.Logged("Another program instance is already running")) << c.name;
        EXPECT_TRUE(EndInOrder(program)) << c.name;
    }
    wxProcess::Kill(other, wxSIGKILL, wxKILL_CHILDREN);
}

// A lock file of mode 0644 (a restore or sync tool that drops modes) made the toolkit say
// "Lock file ... has incorrect permissions" and turn the check off: a second start on the
// same folder ran beside the first, moved its log aside and removed its socket at its end.
TEST_F(DravnelAppTest, LockFileOfTheWrongModeStillKeepsASecondStartOff)
{
    WriteLock(m_home.Path(), "1\n", 0644);
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    EXPECT_FALSE(first->Logged("incorrect permissions"));
    EXPECT_EQ(0600u, Rights(File(DravnelApp::LockName)));
    const std::string log = ReadBytes(File("dravnel.log"));
    // A restore while the program runs.
    ASSERT_EQ(0, ::chmod(File(DravnelApp::LockName).fn_str(), 0644));

    Program second(m_home.Path(), {});
    ASSERT_TRUE(WaitFor([&] { return second.ended; }, 30000));
    EXPECT_NE(0, second.code);
    EXPECT_TRUE(second.Logged("Another program instance is already running, aborting."));
    EXPECT_FALSE(second.Logged(DialogShown));
    EXPECT_TRUE(second.Logged("The running program's window was brought to the front."));
    EXPECT_EQ(log, WithoutRaiseRequests(ReadBytes(File("dravnel.log"))));
    EXPECT_TRUE(wxFileName::Exists(File("instance.socket")));
    EXPECT_FALSE(first->ended);
    EXPECT_TRUE(EndInOrder(*first));
}

/// The paths of the listening local sockets of process `pid`, as the kernel lists them (an
/// abstract name starts with "@").
std::vector<std::string> ListeningSockets(long pid)
{
    std::set<std::string> inodes;
    wxDir fds(wxString::Format("/proc/%ld/fd", pid));
    wxString name;
    for (bool more = fds.GetFirst(&name); more; more = fds.GetNext(&name))
    {
        char target[256];
        const ssize_t length =
            ::readlink(wxString::Format("/proc/%ld/fd/%s", pid, name).fn_str(), target, sizeof target - 1);
        const std::string link(target, length > 0 ? static_cast<size_t>(length) : 0);
        if (link.rfind("socket:[", 0) == 0)
            inodes.insert(link.substr(8, link.size() - 9));
    }
    std::vector<std::string> paths;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode, path;
        fields >> slot >> references >> protocol >> flags >> type >> state >> inode;
        std::getline(fields, path);
        // Flag 00010000: the socket listens.
        if (inodes.count(inode) && flags == "00010000")
            paths.push_back(path.empty() ? path : path.substr(1));
    }
    return paths;
}

// With a data folder deep enough, the socket's path did not fit into a socket address and the
// toolkit listened on an abstract name, which any user could reach.
TEST_F(DravnelAppTest, DeepDataFolderKeepsTheInstanceSocketWhereOnlyTheUserReachesIt)
{
    const wxString home = m_home.File(wxString('d', 120));
    ASSERT_TRUE(wxFileName::Mkdir(home, 0700));
    TempDir runtime;
    ASSERT_EQ(0, ::chmod(runtime.Path().fn_str(), 0700));
    struct Case
    {
        const char* name;
        wxString runtimeDir;
        bool raises;
    };
    const std::vector<Case> cases{
        {"in the runtime folder", runtime.Path(), true},
        {"without a runtime folder", "", false},
    };
    for (const Case& c : cases)
    {
        Program first(home, {}, {{"XDG_RUNTIME_DIR", c.runtimeDir}});
        ASSERT_TRUE(WaitFor([&] { return first.Logged(DialogShown) || first.ended; }, 30000)) << c.name;
        const std::vector<std::string> listening = ListeningSockets(first.Pid());
        for (const std::string& path : listening)
            EXPECT_NE('@', path.empty() ? '@' : path[0]) << c.name << ": \"" << path << "\"";
        if (c.raises)
        {
            ASSERT_EQ(1u, listening.size()) << c.name;
            EXPECT_EQ(runtime.Path(), wxFileName(wxString(listening[0].c_str(), wxConvFile)).GetPath()) << c.name;
            EXPECT_EQ(0600u, Rights(wxString(listening[0].c_str(), wxConvFile))) << c.name;
        }
        else
        {
            EXPECT_TRUE(listening.empty()) << c.name;
            EXPECT_TRUE(first.Logged("A second start cannot bring this program to the front")) << c.name;
            EXPECT_TRUE(first.Logged("XDG_RUNTIME_DIR")) << c.name;
        }
        Program second(home, {}, {{"XDG_RUNTIME_DIR", c.runtimeDir}});
        EXPECT_TRUE(
            WaitFor([&] { return second.ended || second.Logged("window cannot be brought to the front"); }, 30000))
            << c.name;
        EXPECT_EQ(c.raises, second.Logged("The running program's window was brought to the front.")) << c.name;
        if (!second.ended)
            second.Signal(SIGKILL);
        EXPECT_TRUE(EndInOrder(first)) << c.name;
        EXPECT_TRUE(runtime.Path().empty() || !wxDir(runtime.Path()).HasFiles()) << c.name << ": the socket stays";
    }
}

/// A desktop keyring of the test's own: a message bus on a socket in a temporary folder and a
/// keyring daemon on it with a new, unlocked keyring there. Both end with the object.
class PrivateKeyring
{
public:
    PrivateKeyring()
    {
        const std::string dir(m_dir.Path().utf8_str());
        WriteBytes(m_dir.File("bus.conf"),
                   "<busconfig><type>session</type><listen>unix:path=" + dir +
                       "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy>"
                       "</busconfig>\n");
        Poco::Pipe busOutput;
        m_bus = std::make_unique<Poco::ProcessHandle>(Poco::Process::launch(
            "dbus-daemon", {"--config-file=" + dir + "/bus.conf", "--nofork", "--print-address=1"}, nullptr, &busOutput,
            nullptr));
        Poco::PipeInputStream addressStream(busOutput);
        std::getline(addressStream, m_address);
        wxFileName::Mkdir(m_dir.File("keyring"), 0700);
        wxFileName::Mkdir(m_dir.File("runtime"), 0700);
        const Poco::Process::Env env{{"DBUS_SESSION_BUS_ADDRESS", m_address},
                                     {"XDG_DATA_HOME", dir + "/keyring"},
                                     {"XDG_RUNTIME_DIR", dir + "/runtime"}};
        Poco::Pipe input;
        m_keyring = std::make_unique<Poco::ProcessHandle>(
            Poco::Process::launch("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"}, dir,
                                  &input, nullptr, nullptr, env));
        // The new keyring's password; it unlocks the keyring and is forgotten.
        input.writeBytes("test-keyring", 12);
        input.close();
    }
    ~PrivateKeyring()
    {
        for (auto* process : {m_keyring.get(), m_bus.get()})
            if (process)
            {
                Poco::Process::kill(*process);
                process->wait();
            }
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    wxString Address() const { return wxString::FromUTF8(m_address); }
    /// Waits until the keyring answers on the bus.
    bool Ready() const
    {
        const wxString ping = "dbus-send --bus=" + Address() +
                              " --print-reply --reply-timeout=2000 --dest=org.freedesktop.secrets "
                              "/org/freedesktop/secrets org.freedesktop.DBus.Peer.Ping";
        for (int i = 0; i < 100; ++i)
        {
            wxArrayString output;
            if (wxExecute(ping, output, wxEXEC_SYNC | wxEXEC_NODISABLE) == 0)
                return true;
            wxMilliSleep(100);
        }
        return false;
    }

private:
    TempDir m_dir;
    std::string m_address;
    std::unique_ptr<Poco::ProcessHandle> m_bus;
    std::unique_ptr<Poco::ProcessHandle> m_keyring;
};

/// What a start of the program with an account needs: a keyring of its own and the stand-in
/// content service with the test accounts, which the installation values of the program's
/// data folder name; this process uses the keyring's bus, whose keyring the program reads.
class ServedProgram
{
public:
    /// False, with the reason, when the keyring or the service does not start.
    bool Start(const wxString& installation, std::string& error)
    {
        if (!keyring.Ready())
        {
            error = "the keyring does not answer";
            return false;
        }
        TrustTestAuthority();
        if (!service.Start(StandInOptions(m_serviceHome), error))
            return false;
        if (!WriteBytes(installation, "[Service]\nEndpoint=" + service.Url() + "\nCaFile=" + TlsFile("ca.pem") + "\n"))
        {
            error = "the installation values could not be written";
            return false;
        }
        // This process reads the same keyring: the bus of its first use of the keyring.
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", keyring.Address());
        // GLib ends a process whose session bus goes away; this one outlives the test's bus.
        if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))
        {
            g_dbus_connection_set_exit_on_close(bus, FALSE);
            g_object_unref(bus);
        }
        return true;
    }

    /// One keyring for the whole test program: this process stays on the bus of its first
    /// use of a keyring (GLib keeps that connection), and could not reach a second one.
    PrivateKeyring& keyring = SharedKeyring();
    ContentService::ContentService service;

private:
    static PrivateKeyring& SharedKeyring()
    {
        static PrivateKeyring shared;
        return shared;
    }

    TempDir m_serviceHome;
};

TEST_F(DravnelAppTest, EmptyKeyringAsksForTheAccountRefusesAWrongPasswordAndKeepsTheAcceptedOne)
{
    ServedProgram served;
    std::string error;
    ASSERT_TRUE(served.Start(File("installation.ini"), error)) << error;
    const PrivateKeyring& keyring = served.keyring;
    Core::SecretServiceAccountStore store;
    Core::AccountData stored;

    Program program(m_home.Path(), {}, {{"DBUS_SESSION_BUS_ADDRESS", keyring.Address()}});
    // How often the account dialog was shown so far.
    const auto dialogs = [&program] { return program.Count("Showing the account dialog."); };
    ASSERT_TRUE(WaitFor([&] { return dialogs() == 1 || program.ended; }, 30000));
    ASSERT_FALSE(program.ended);
    // The dialog stands in the middle of the screen and has the keyboard, its e-mail first.
    const wxSize screen = wxGetDisplaySize();
    m_simulator.MouseMove(screen.x / 2, screen.y / 2);
    Pump();
    m_simulator.Text("typed@dravnel.test");
    m_simulator.Char(WXK_TAB);
    m_simulator.Text("wrong password");
    m_simulator.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return dialogs() == 2 || program.ended; }, 30000));
    EXPECT_TRUE(program.Logged("The content service refused the account \"typed@dravnel.test\"."));
    ASSERT_TRUE(store.Load(stored));
    EXPECT_EQ("", stored.email) << "nothing is stored before the service accepted it";
    wxMilliSleep(500);
    Screenshot(wxRect(wxPoint(0, 0), screen)).Save("DravnelAppTest.AccountDialogRefusedPassword");

    // The e-mail stays; the password is typed again.
    m_simulator.Text("typed password 1");
    m_simulator.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return program.Logged("The main window is open.") || program.ended; }, 60000));
    EXPECT_TRUE(program.Logged("The content service accepted the account \"typed@dravnel.test\"."));
    ASSERT_TRUE(store.Load(stored));
    const Core::AccountData typed = Core::AccountKeys::Derive("typed@dravnel.test", "typed password 1");
    EXPECT_EQ("typed@dravnel.test", stored.email);
    EXPECT_EQ(typed.firstCredential, stored.firstCredential);
    EXPECT_EQ(typed.secondCredential, stored.secondCredential);
    // The password itself is nowhere in the data folder, nor in the keyring.
    EXPECT_EQ(std::string::npos, ReadBytes(File("dravnel.log")).find("typed password"));
    EXPECT_TRUE(EndInOrder(program));
    store.Erase();
    wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
}

/// Where the number of a field of the settings file's class "MainFrame" stands: its first
/// character and its length; npos when the field is not there.
std::pair<size_t, size_t> FindGeometry(const std::string& settings, const std::string& name)
{
    const size_t frame = settings.find("<MainFrame>");
    const size_t field = frame == std::string::npos ? frame : settings.find("<" + name + ">", frame);
    size_t value = field == std::string::npos ? field : settings.find("<long>", field);
    if (value == std::string::npos)
        return {value, 0};
    value += 6;
    return {value, settings.find("</long>", value) - value};
}

/// The rectangle the settings file stores for the main window.
wxRect StoredGeometry(const std::string& settings)
{
    const auto number = [&](const char* name)
    {
        const auto [at, length] = FindGeometry(settings, name);
        return at == std::string::npos ? -1 : std::atoi(settings.substr(at, length).c_str());
    };
    return wxRect(number("X"), number("Y"), number("Width"), number("Height"));
}

// A start that shows no dialog before its main window: the window is the first with a frame
// in its process, and wxGTK holds its showing back until the window manager told the size of
// the frame. The window opened at the screen's corner, wherever it was left (in 2 of 2
// restarts); the project's test of the place opened several windows in one process and passed.
TEST_F(DravnelAppTest, RegressionTheMainWindowOpensWhereAndAsLargeAsItWasLeftUnderAWindowManager)
{
    WindowManager manager;
    ASSERT_TRUE(manager.Start()) << "openbox is installed by scripts/install-deps";
    ASSERT_TRUE(WaitFor([&] { return manager.IsManaging(); }, 30000));
    ServedProgram served;
    std::string error;
    ASSERT_TRUE(served.Start(File("installation.ini"), error)) << error;
    const PrivateKeyring& keyring = served.keyring;
    // The account is in the keyring: the program opens its main window without a dialog.
    Core::SecretServiceAccountStore store;
    ASSERT_TRUE(store.Save(Core::AccountKeys::Derive("typed@dravnel.test", "typed password 1")));
    TempDir configHome;
    const std::map<wxString, wxString> environment{{"DBUS_SESSION_BUS_ADDRESS", keyring.Address()},
                                                   {"XDG_CONFIG_HOME", configHome.Path()}};
    // Starts the program and waits for its main window on the screen; 0 when it did not come.
    std::unique_ptr<Program> program;
    const auto start = [&]
    {
        program = std::make_unique<Program>(m_home.Path(), std::vector<wxString>{}, environment);
        unsigned long window = 0;
        WaitFor(
            [&]
            {
                if (program->ended || !program->Logged("The main window is open."))
                    return program->ended;
                window = manager.FindWindow(program->Pid(), "DRAVNEL v. ");
                return window != 0 && manager.IsShowing(window) && !WindowManager::GetFrameRect(window).IsEmpty();
            },
            60000);
        return window;
    };
    // The first start writes the settings.
    ASSERT_NE(0u, start());
    ASSERT_TRUE(EndInOrder(*program));

    manager.WatchMappings();
    // Where and how large the window was left, frame and all: the first as the issue saw it;
    // the last two at the smallest width the window takes, the last down to the screen's
    // bottom edge (1024), where a window mapped larger than its frame does not fit.
    const wxRect places[] = {wxRect(120, 50, 1402, 925), wxRect(0, 0, 1100, 700), wxRect(61, 33, 1180, 800),
                             wxRect(0, 0, 1040, 600), wxRect(0, 424, 1040, 600)};
    for (const wxRect& place : places)
    {
        SCOPED_TRACE(testing::Message() << "left at " << place.x << "," << place.y << ", " << place.width << "x"
                                        << place.height);
        std::string settings = ReadBytes(File("rc/dravnel.config"));
        for (const auto& [name, value] : {std::pair<const char*, int>{"X", place.x},
                                          {"Y", place.y},
                                          {"Width", place.width},
                                          {"Height", place.height}})
        {
            const auto [at, length] = FindGeometry(settings, name);
            ASSERT_NE(std::string::npos, at) << name;
            settings.replace(at, length, std::to_string(value));
        }
        ASSERT_TRUE(WriteBytes(File("rc/dravnel.config"), settings));
        for (int restart = 1; restart <= 2; ++restart)
        {
            SCOPED_TRACE(testing::Message() << "start " << restart);
            const unsigned long window = start();
            ASSERT_NE(0u, window);
            // Where the manager put the window, from the X server.
            EXPECT_TRUE(WaitFor([&] { return WindowManager::GetFrameRect(window) == place; }, 5000))
                << "opened at " << WindowManager::GetFrameRect(window).x << "," << WindowManager::GetFrameRect(window).y
                << ", " << WindowManager::GetFrameRect(window).width << "x"
                << WindowManager::GetFrameRect(window).height;
            // In one step: the window was mapped 2 pixels wider and 25 taller, and shrank to its
            // size 10 to 300 ms later (moved by the manager where the larger one did not fit).
            std::string frames;
            for (const wxRect& frame : manager.GetMappedFrames(window))
                frames += " " + std::to_string(frame.x) + "," + std::to_string(frame.y) + " " +
                          std::to_string(frame.width) + "x" + std::to_string(frame.height);
            EXPECT_EQ(std::vector<wxRect>{place}, manager.GetMappedFrames(window)) << "mapped as" << frames;
            ASSERT_TRUE(EndInOrder(*program));
            EXPECT_EQ(place, StoredGeometry(ReadBytes(File("rc/dravnel.config"))));
            // Nor did GTK find a window it could not lay out (the menu bar of a window made at
            // 2 x 1 pixels while its showing was held back).
            EXPECT_EQ(0u, program->Count("Gtk-CRITICAL")) << "GTK's critical warnings";
            EXPECT_EQ(0u, program->Count("Gtk-WARNING")) << "GTK's warnings";
        }
    }
    store.Erase();
    wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(DravnelAppTest, StartAfterAKilledRunOffersTheCrashReport)
{
    std::unique_ptr<Program> first = StartWaiting();
    ASSERT_TRUE(first->Logged(DialogShown));
    first->Signal(SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return first->ended; }, 30000));
    EXPECT_TRUE(CrashMark());

    // "/wait" without another instance only drops the switch.
    Program next(m_home.Path(), {"/wait"});
    ASSERT_TRUE(WaitFor([&] { return next.Logged("Showing the crash dialog.") || next.ended; }, 30000));
    EXPECT_FALSE(next.ended);
    // The last run's log is kept.
    EXPECT_NE(std::string::npos, ReadBytes(File("last_one_dravnel.log")).find(DialogShown));
    EXPECT_TRUE(EndInOrder(next));
    EXPECT_FALSE(CrashMark());
}

TEST_F(DravnelAppTest, EndingTheEngineLetsGoOfWorkersWaitingForTheWebView)
{
    LogCapture log;
    // Far longer than the test may take: a worker let go by its time limit would show.
    UI::WebViewHtmlExecutor executor(600000);
    std::vector<std::thread> workers;
    std::vector<wxString> results(3, "not yet");
    for (size_t i = 0; i < results.size(); ++i)
        workers.emplace_back([&executor, &results, i]
                             { results[i] = executor.ExecuteJavaInWebKit("<html><body>x</body></html>"); });
    // The main thread does not serve the views: the workers wait, as they do when the main
    // window closes while a page script runs. A worker asks for its view before it waits,
    // under the lock that the shut-down takes, and the request waits in the application.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!wxTheApp->HasPendingEvents() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(wxTheApp->HasPendingEvents());
    bool joined = false;
    DravnelApp::EndEngineWork(&executor,
                              [&]
                              {
                                  for (std::thread& worker : workers)
                                      worker.join();
                                  joined = true;
                              });
    EXPECT_TRUE(joined);
    for (const wxString& result : results)
        EXPECT_EQ("", result);
    EXPECT_TRUE(log.Texts(wxLOG_Error).empty());
    Pump();
}

TEST(DravnelApp, EndingDuringAProxyCheckJoinsItBeforeTheProxyListsGo)
{
    // Proxies that take the connection and never answer: each costs its worker the check's
    // one-second time-out, so the check runs for seconds.
    Poco::Net::ServerSocket silent(Poco::Net::SocketAddress("127.0.0.1", 0), 64);
    const unsigned short port = silent.address().port();
    Core::ProxiesInfo* lists = Core::ProxiesInfo::GetInstance();
    for (int i = 0; i < 64; ++i)
        lists->Add(new Core::ProxyData("127.0.0.1", port, "", "", ""));
    ASSERT_TRUE(Core::ProxyHandler::CheckProxies(Core::ProxyTestPage("http", "127.0.0.1", port)));
    ASSERT_TRUE(Core::ProxyHandler::IsChecking());

    DravnelApp::DeleteSingletons();

    // No worker is left to write into freed lists or to make them anew.
    EXPECT_FALSE(Core::ProxyHandler::IsChecking());
    delete Core::ProxiesInfo::GetInstance();
}

class ReportProgressTest : public GuiTest
{
};

TEST_F(ReportProgressTest, ShowsTheReportTitleAndWaitsWithASmoothBarAndNoButton)
{
    std::unique_ptr<Core::IProgressDisplay> progress = DravnelApp::OpenReportProgress();
    UI::Controls::DravnelProgressDialog* dialog = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<UI::Controls::DravnelProgressDialog*>(window); found && found->IsShown())
            dialog = found;
    ASSERT_NE(nullptr, dialog);
    Settle(dialog);
    Shoot(dialog).Save();
    EXPECT_EQ("Report is being sent...", dialog->GetTitle());
    EXPECT_EQ("Please wait...", dialog->GetMessage());
    EXPECT_EQ(251, dialog->GetRange());
    // Application-modal: the other windows wait.
    EXPECT_FALSE(GetFrame()->IsEnabled());
    std::vector<wxWindow*> gauges, buttons;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window)
    {
        if (dynamic_cast<wxGaugeBase*>(window))
            gauges.push_back(window);
        if (dynamic_cast<wxButton*>(window))
            buttons.push_back(window);
        for (wxWindow* child : window->GetChildren())
            walk(child);
    };
    walk(dialog);
    ASSERT_EQ(1u, gauges.size());
    EXPECT_TRUE(gauges[0]->HasFlag(wxGA_SMOOTH));
    EXPECT_TRUE(buttons.empty());

    // Hidden by itself at the maximum, and the other windows work again.
    progress->Update(125);
    EXPECT_TRUE(dialog->IsShown());
    progress->Update(251);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(GetFrame()->IsEnabled());
    progress.reset();
    Pump();
}

TEST(DravnelApp, RestartRunsAnArgumentVector)
{
    using Arguments = std::vector<wxString>;
    EXPECT_EQ((Arguments{"/opt/my programs/dravnel", "/wait"}),
              DravnelApp::RestartCommand("", "/opt/my programs/dravnel"));
    EXPECT_EQ((Arguments{"/opt/other", "-x", "a b"}), DravnelApp::RestartCommand("/opt/other -x \"a b\"", "/d"));
}

TEST(DravnelApp, DailyTimerFirstIntervalFollowsTheCountersTime)
{
    const wxDateTime now(16, wxDateTime::Dec, 2026, 12, 0, 0);
    struct Case
    {
        const char* name;
        wxDateTime last;
        long interval;
    };
    const std::vector<Case> cases{
        {"sent 10 hours ago", now - wxTimeSpan::Hours(10), 14L * 3600 * 1000},
        {"sent just now", now, DravnelApp::Day},
        {"in the future", now + wxTimeSpan::Hours(1), DravnelApp::Day},
        {"a day ago exactly", now - wxTimeSpan::Day(), 60000},
        {"three days ago", now - wxTimeSpan::Days(3), 60000},
        {"never", wxDateTime(), DravnelApp::Day},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.interval, DravnelApp::FirstTimerInterval(c.last, now)) << c.name;
}

TEST(DravnelApp, OnlyThisProgramOfThisUserCountsAsAPreviousInstance)
{
    long other = wxExecute("sleep 60", wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(other, 0);
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const wxString executable(self, wxConvFile, static_cast<size_t>(length));
    // Until the new process has started "sleep" it still runs this program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DravnelApp::IsOwnProgram(other, executable) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(DravnelApp::IsOwnProgram(::getpid(), executable));
    EXPECT_FALSE(DravnelApp::IsOwnProgram(other, executable));
    EXPECT_FALSE(DravnelApp::IsOwnProgram(0, executable));
    EXPECT_FALSE(DravnelApp::IsOwnProgram(-1, executable));
    EXPECT_FALSE(DravnelApp::IsOwnProgram(4194304 + 1, executable));
    wxProcess::Kill(other, wxSIGKILL, wxKILL_CHILDREN);
}

} // namespace

} // namespace Dravnel::Test

// Last: Xlib's macros (None, Status, True...) would change the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool Dravnel::Test::IsTopWindowShown(long pid)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && !shown; ++i)
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && format == 32)
                shown = static_cast<long>(*reinterpret_cast<unsigned long*>(data)) == pid;
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}
