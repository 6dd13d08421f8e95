#include "ui/webview/WebViewHtmlExecutor.h"

#include "LocalServer.h"
#include "data/PageScript.h"
#include "support/LogCapture.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

using namespace Dravnel;
using Dravnel::Test::LogCapture;

namespace
{

/// WebKit keeps its bookkeeping files under the user's XDG folders whatever the view's
/// settings: point them at a temporary folder before the toolkit starts.
class WebKitFolders
{
public:
    WebKitFolders()
    {
        char pattern[] = "/tmp/dravnel-webkit-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_root = pattern;
        std::error_code ignored;
        std::filesystem::create_directories(m_root / "data", ignored);
        std::filesystem::create_directories(m_root / "cache", ignored);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    }
    ~WebKitFolders()
    {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::filesystem::path m_root;
};

const WebKitFolders webKitFolders;

/// Answers every request only when stopped: a page that waits for it never finishes loading.
class HangingServer
{
public:
    HangingServer()
    {
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
        m_port = socket.address().port();
        m_server.Start(new StandIn::HandlerFactoryFor<Handler, HangingServer>(*this), socket, 4);
    }
    ~HangingServer() { m_server.Stop(); }
    wxString Url() const { return wxString::Format("http://127.0.0.1:%d/hang.png", int(m_port)); }
    /// Requests received so far: once one came, a page that asked for it is waiting.
    int Requests() const { return m_requests; }

private:
    class Handler : public Poco::Net::HTTPRequestHandler
    {
    public:
        explicit Handler(HangingServer& owner) : m_owner(owner) {}
        void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override
        {
            ++m_owner.m_requests;
            m_owner.m_server.Wait(20000);
            response.setStatus(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
            response.send();
        }

    private:
        HangingServer& m_owner;
    };

    unsigned short m_port = 0;
    std::atomic<int> m_requests{0};
    StandIn::LocalServer m_server;
};

/// A worker thread that runs one document and keeps the answer.
class Worker
{
public:
    Worker(UI::WebViewHtmlExecutor& executor, const wxString& html)
        : m_thread(
              [this, &executor, html]
              {
                  const wxStopWatch watch;
                  m_result = executor.ExecuteJavaInWebKit(html);
                  m_elapsed = watch.Time();
                  m_done = true;
              })
    {
    }
    ~Worker()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Done() const { return m_done; }
    /// Valid once Done.
    const wxString& Result() const { return m_result; }
    long Elapsed() const { return m_elapsed; }

private:
    wxString m_result;
    long m_elapsed = 0;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A generous page limit: the first page of a process starts WebKit's helper processes, which
// takes far longer than the page itself on a loaded machine. Only a failing test waits it out.
constexpr int kPageLimitMs = 60000;

/// Runs the main loop, as the program does while workers wait, until the condition holds.
bool RunLoopUntil(const std::function<bool()>& condition, long timeoutMs = kPageLimitMs + 5000)
{
    wxGUIEventLoop loop;
    const wxStopWatch watch;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   if (condition() || watch.Time() > timeoutMs)
                       loop.Exit();
               });
    timer.Start(10);
    loop.Run();
    return condition();
}

class WebViewHtmlExecutorTest : public testing::Test
{
protected:
    std::unique_ptr<UI::WebViewHtmlExecutor> m_executor = std::make_unique<UI::WebViewHtmlExecutor>(kPageLimitMs);
};

} // namespace

TEST_F(WebViewHtmlExecutorTest, PageScriptChangesTheReturnedBody)
{
    const wxString script = "function fill() { document.getElementById('price').textContent = 'price ' + (6 * 7); }";
    Worker worker(*m_executor, Core::PageScript::MakeDocument(script, "<p id=\"price\">?</p><script>fill();</script>"));
    ASSERT_TRUE(RunLoopUntil([&] { return worker.Done(); }));
    EXPECT_TRUE(worker.Result().StartsWith("<body>")) << worker.Result();
    EXPECT_TRUE(worker.Result().Contains("<p id=\"price\">price 42</p>")) << worker.Result();
}

TEST_F(WebViewHtmlExecutorTest, BodyWithoutScriptsComesBackAsSerialised)
{
    Worker worker(*m_executor, Core::PageScript::MakeDocument("", "<P>a &amp; b<br></P>"));
    ASSERT_TRUE(RunLoopUntil([&] { return worker.Done(); }));
    EXPECT_EQ("<body><p>a &amp; b<br></p></body>", worker.Result());
}

TEST_F(WebViewHtmlExecutorTest, ParallelWorkersGetTheirOwnResults)
{
    const wxString script = "function mark(id) { document.getElementById(id).textContent = 'seen ' + id; }";
    Worker first(*m_executor,
                 Core::PageScript::MakeDocument(script, "<b id=\"one\"></b><script>mark('one');</script>"));
    Worker second(*m_executor,
                  Core::PageScript::MakeDocument(script, "<b id=\"two\"></b><script>mark('two');</script>"));
    ASSERT_TRUE(RunLoopUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_TRUE(first.Result().Contains("<b id=\"one\">seen one</b>")) << first.Result();
    EXPECT_FALSE(first.Result().Contains("two")) << first.Result();
    EXPECT_TRUE(second.Result().Contains("<b id=\"two\">seen two</b>")) << second.Result();
    EXPECT_FALSE(second.Result().Contains("one")) << second.Result();
}

TEST_F(WebViewHtmlExecutorTest, PageThatNeverFinishesGivesEmptyTextAfterTheTimeLimit)
{
    HangingServer server;
    m_executor->SetTimeLimit(800);
    LogCapture log;
    Worker hanging(*m_executor, Core::PageScript::MakeDocument("", "<img src=\"" + server.Url() + "\">"));
    ASSERT_TRUE(RunLoopUntil([&] { return hanging.Done(); }));
    EXPECT_EQ("", hanging.Result());
    EXPECT_GE(hanging.Elapsed(), 750);
    EXPECT_TRUE(log.Contains("did not finish loading within 800 ms")) << log.Texts().size();

    // The abandoned view is let go and the executor goes on serving.
    m_executor->SetTimeLimit(kPageLimitMs);
    Worker next(*m_executor, Core::PageScript::MakeDocument("", "<i>next</i>"));
    ASSERT_TRUE(RunLoopUntil([&] { return next.Done(); }));
    EXPECT_EQ("<body><i>next</i></body>", next.Result());
}

TEST_F(WebViewHtmlExecutorTest, ShutdownReleasesWaitingWorkersAndRefusesNewOnes)
{
    HangingServer server;
    Worker waiting(*m_executor, Core::PageScript::MakeDocument("", "<img src=\"" + server.Url() + "\">"));
    // The worker waits once its page asked for the picture that never comes.
    ASSERT_TRUE(RunLoopUntil([&] { return server.Requests() > 0; }));
    ASSERT_FALSE(waiting.Done());
    // Released by the shutdown, far sooner than by the page's time limit; the time before
    // it (the web engine's start-up, slow on a loaded machine) does not count.
    m_executor->Shutdown();
    ASSERT_TRUE(RunLoopUntil([&] { return waiting.Done(); }, kPageLimitMs / 6));
    EXPECT_EQ("", waiting.Result());

    Worker late(*m_executor, Core::PageScript::MakeDocument("", "<i>late</i>"));
    ASSERT_TRUE(RunLoopUntil([&] { return late.Done(); }, 2000));
    EXPECT_EQ("", late.Result());
}

TEST_F(WebViewHtmlExecutorTest, MainThreadCallIsRefused)
{
    LogCapture log;
    EXPECT_EQ("", m_executor->ExecuteJavaInWebKit(Core::PageScript::MakeDocument("", "<i>x</i>")));
    EXPECT_EQ(1u, log.Texts().size());
}
