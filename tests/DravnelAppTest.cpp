// The program "dravnel" as a user starts it: a process of its own under the test's display,
// with its data in a fresh folder. Nothing is configured, so every start waits in the
// server-failure dialog, where a signal ends it in order.
#include "DravnelApp.h"

#include "addinctrl/DravnelProgressDialog.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/webview/WebViewHtmlExecutor.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

namespace
{

const char* const DialogShown = "Showing the server-failure dialog.";

/// One run of the program; what it logged is read from its error stream as it comes.
class Program : public wxProcess
{
public:
    Program(const wxString& home, const std::vector<wxString>& arguments) : wxProcess(wxPROCESS_REDIRECT)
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
        m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, this, &env);
    }
    ~Program() override
    {
        if (!ended && m_pid > 0)
            wxProcess::Kill(m_pid, wxSIGKILL);
    }

    long Pid() const { return m_pid; }
    void Signal(int signal) const { ::kill(static_cast<pid_t>(m_pid), signal); }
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
        EXPECT_EQ(log, ReadBytes(File("dravnel.log"))) << c.name;
        EXPECT_EQ(settings, ReadBytes(File("rc/dravnel.config"))) << c.name;
        EXPECT_FALSE(first->ended) << c.name;
    }
    EXPECT_EQ(0, ::kill(static_cast<pid_t>(other), 0));
    wxProcess::Kill(other, wxSIGKILL, wxKILL_CHILDREN);
    EXPECT_TRUE(EndInOrder(*first));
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
        if (wxDynamicCast(window, wxButton))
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
