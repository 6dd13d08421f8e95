#include "appextends/InstanceServer.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

namespace
{

using Dravnel::InstanceServer;
using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;
using namespace std::chrono_literals;

/// Counts the server's raise calls, which come on its own thread.
class Raises
{
public:
    std::function<void()> Callback()
    {
        return [this]
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_count;
            m_changed.notify_all();
        };
    }
    int Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_count;
    }
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, 10s, [&] { return m_count >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};

/// A client connection to the socket at `path`; -1 when it cannot connect.
int Connect(const wxString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.fn_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Sends what it can of `bytes` without waiting (the server may close its side early).
void SendSome(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t done = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done <= 0)
            return;
        sent += static_cast<size_t>(done);
    }
}

/// What the server sent until it closed the connection; "(open)" when it kept it open for
/// ten seconds.
std::string AnswerUntilClosed(int fd)
{
    std::string answer;
    for (;;)
    {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0)
            return "(open)";
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return answer;
        answer.append(buffer, static_cast<size_t>(got));
    }
}

class InstanceServerTest : public ::testing::Test
{
protected:
    wxString Socket() const { return m_folder.File(InstanceServer::SocketName); }
    /// A socket of the test's own listening at `Socket()` that nobody serves; -1 on failure.
    int Listen(int backlog) const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Socket().fn_str(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    TempDir m_folder;
    Raises m_raises;
    InstanceServer m_server{m_raises.Callback()};
};

TEST_F(InstanceServerTest, SecondStartIsAnsweredAndTheRaiseCalled)
{
    ASSERT_TRUE(m_server.Start(Socket()));
    struct stat info;
    ASSERT_EQ(0, ::lstat(Socket().fn_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    wxString reason;
    EXPECT_TRUE(InstanceServer::AskToRaise(Socket(), reason)) << reason;
    EXPECT_EQ(1, m_raises.Count());
    m_server.Stop();
    EXPECT_FALSE(wxFileName::Exists(Socket()));
    EXPECT_FALSE(InstanceServer::AskToRaise(Socket(), reason));
    EXPECT_NE(wxString::npos, reason.find("nothing answers")) << reason;
}

// The toolkit's IPC trusted the length in a message and read it on the main thread: five
// bytes made the program reserve gigabytes and freeze its window.
TEST_F(InstanceServerTest, ForeignMessagesAreRefusedAfterAFewBytesAndTheServerGoesOn)
{
    LogCapture log;
    ASSERT_TRUE(m_server.Start(Socket()));
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"toolkit IPC connect with a huge topic length", std::string("\x0a\xf0\xff\xff\xff", 5), "\\x0A\\xF0\\xFF"},
        {"the request without its line end", "raise", "\"raise\" is not"},
        {"another word", "RAISE\n", "\"RAISE\\x0A\" is not"},
        {"the request after a blank", " raise\n", "is not a request"},
        {"a megabyte of text", std::string(1 << 20, 'a'), "\"aaaaaaaaaaaaaaaa\" is not"},
        {"nothing", "", "\"\" is not"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        const int fd = Connect(Socket());
        ASSERT_GE(fd, 0) << c.name;
        SendSome(fd, c.bytes);
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ("", AnswerUntilClosed(fd)) << c.name;
        ::close(fd);
        EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning)) << c.name;
    }
    EXPECT_EQ(0, m_raises.Count());
    wxString reason;
    EXPECT_TRUE(InstanceServer::AskToRaise(Socket(), reason)) << reason;
    EXPECT_EQ(1, m_raises.Count());
}

TEST_F(InstanceServerTest, HalfRequestsDelayNoOneAreGivenUpAfterTheTimeOutAndDoNotHoldTheStop)
{
    LogCapture log;
    ASSERT_TRUE(m_server.Start(Socket()));
    std::vector<int> slow;
    for (int i = 0; i < 3; ++i)
    {
        slow.push_back(Connect(Socket()));
        ASSERT_GE(slow.back(), 0);
        SendSome(slow.back(), "rai");
    }
    // A second start behind them is answered while they still wait.
    wxString reason;
    EXPECT_TRUE(InstanceServer::AskToRaise(Socket(), reason)) << reason;
    EXPECT_EQ(1, m_raises.Count());
    for (const int fd : slow)
    {
        pollfd ready{fd, POLLIN, 0};
        EXPECT_EQ(0, ::poll(&ready, 1, 0)) << "closed before its time";
    }
    // The server closes them on its own, while the clients still hold them open.
    for (const int fd : slow)
    {
        EXPECT_EQ("", AnswerUntilClosed(fd));
        ::close(fd);
    }
    EXPECT_TRUE(log.Contains("did not come within 2000 ms (\"rai\" came)", wxLOG_Warning));

    // A stop in the middle of a request does not wait for it.
    const int stalled = Connect(Socket());
    ASSERT_GE(stalled, 0);
    SendSome(stalled, "rai");
    const auto start = std::chrono::steady_clock::now();
    m_server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, InstanceServer::ReadTimeOut);
    EXPECT_FALSE(m_server.IsListening());
    EXPECT_EQ("", AnswerUntilClosed(stalled));
    ::close(stalled);
    EXPECT_EQ(1, m_raises.Count());
}

// A second start against a program that accepts nothing waited ten minutes with no window.
TEST_F(InstanceServerTest, SecondStartGivesUpOnAProgramThatDoesNotAnswer)
{
    // Connections queue in the kernel, but nobody reads them: a stopped or frozen program.
    const int deaf = Listen(4);
    ASSERT_GE(deaf, 0);
    auto asked = std::async(std::launch::async,
                            [this]
                            {
                                wxString reason;
                                const bool raised = InstanceServer::AskToRaise(Socket(), reason);
                                return std::make_pair(raised, reason);
                            });
    ASSERT_EQ(std::future_status::ready, asked.wait_for(InstanceServer::AnswerTimeOut + 10s));
    const auto [raised, reason] = asked.get();
    EXPECT_FALSE(raised);
    EXPECT_NE(wxString::npos, reason.find("did not answer within")) << reason;
    ::close(deaf);
}

// 715 897 refused requests in 10 s wrote 86.6 MB of log: every refusal was a warning line.
TEST_F(InstanceServerTest, FloodOfRefusedRequestsIsLoggedAsAFewLinesAndACount)
{
    LogCapture log;
    m_server.SetRefusalCountInterval(300ms);
    ASSERT_TRUE(m_server.Start(Socket()));
    constexpr size_t Flood = 200;
    for (size_t i = 0; i < Flood; ++i)
    {
        const int fd = Connect(Socket());
        ASSERT_GE(fd, 0);
        SendSome(fd, "junk\n");
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ("", AnswerUntilClosed(fd));
        ::close(fd);
    }
    // The one request is still answered in the middle of the flood.
    wxString reason;
    EXPECT_TRUE(InstanceServer::AskToRaise(Socket(), reason)) << reason;
    EXPECT_EQ(1, m_raises.Count());

    const wxString counted = "more requests on the instance socket were refused in the last";
    const auto countLine = [&]
    {
        for (const wxString& text : log.Texts(wxLOG_Warning))
            if (text.Contains(counted))
                return text;
        return wxString();
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (countLine().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    unsigned long count = 0;
    ASSERT_TRUE(countLine().BeforeFirst(' ').ToULong(&count)) << countLine();
    EXPECT_EQ(Flood - InstanceServer::LoggedRefusals, count);
    size_t refusedLines = 0;
    for (const wxString& text : log.Texts(wxLOG_Warning))
        refusedLines += text.Contains("\"junk\\x0A\" is not a request");
    EXPECT_EQ(InstanceServer::LoggedRefusals, refusedLines);
    // The refusals one by one, the note that they are counted from then on, and the count.
    EXPECT_EQ(InstanceServer::LoggedRefusals + 2, log.Texts(wxLOG_Warning).size());
}

// A second start whose connect met a full queue of waiting connections (EAGAIN) gave up at
// once instead of trying again within its seconds.
TEST_F(InstanceServerTest, SecondStartWaitsForABusyProgramWithinItsTime)
{
    const int busy = Listen(1);
    ASSERT_GE(busy, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().fn_str(), sizeof address.sun_path - 1);
    // Other clients fill the queue until the kernel refuses one more.
    std::vector<int> queued;
    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        {
            ASSERT_EQ(EAGAIN, errno);
            ::close(fd);
            break;
        }
        queued.push_back(fd);
        ASSERT_LT(queued.size(), 64u);
    }
    std::promise<void> asking;
    auto asked = std::async(std::launch::async,
                            [this, &asking]
                            {
                                asking.set_value();
                                wxString reason;
                                const bool raised = InstanceServer::AskToRaise(Socket(), reason);
                                return std::make_pair(raised, reason);
                            });
    asking.get_future().wait();
    // The program gets to its queue a moment later: the others went away, the second start
    // is answered.
    std::this_thread::sleep_for(300ms);
    for (const int fd : queued)
        ::close(fd);
    while (asked.wait_for(0s) != std::future_status::ready)
    {
        pollfd ready{busy, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const int client = ::accept4(busy, nullptr, nullptr, SOCK_CLOEXEC);
        char buffer[16];
        pollfd sent{client, POLLIN, 0};
        const ssize_t got = ::poll(&sent, 1, 2000) > 0 ? ::recv(client, buffer, sizeof buffer, 0) : 0;
        if (got > 0 && std::string(buffer, static_cast<size_t>(got)) == InstanceServer::Request)
            ::send(client, InstanceServer::Answer, std::strlen(InstanceServer::Answer), MSG_NOSIGNAL);
        ::close(client);
    }
    const auto [raised, reason] = asked.get();
    EXPECT_TRUE(raised) << reason;
    ::close(busy);
}

TEST(InstanceSocketPath, StaysWhereOnlyTheUserReachesIt)
{
    TempDir base;
    // A data folder whose socket path does not fit into a socket address (107 bytes).
    const wxString longFolder = base.File(wxString('d', 120));
    ASSERT_TRUE(wxFileName::Mkdir(longFolder, 0700, wxPATH_MKDIR_FULL));
    const wxString linkToLong = base.File("link");
    ASSERT_EQ(0, ::symlink(longFolder.fn_str(), linkToLong.fn_str()));
    TempDir runtime;
    ASSERT_EQ(0, ::chmod(runtime.Path().fn_str(), 0700));
    TempDir openRuntime;
    ASSERT_EQ(0, ::chmod(openRuntime.Path().fn_str(), 0755));

    struct Case
    {
        const char* name;
        wxString folder;
        wxString runtimeDir;
        wxString expectedFolder; // empty: no socket
        const char* reason;
    };
    const std::vector<Case> cases{
        {"short data folder", base.Path(), wxString(), base.Path(), ""},
        {"long data folder, private runtime folder", longFolder, runtime.Path(), runtime.Path(), ""},
        {"long data folder, no runtime folder", longFolder, wxString(), wxString(), "XDG_RUNTIME_DIR"},
        {"long data folder, runtime folder open to others", longFolder, openRuntime.Path(), wxString(),
         "not a folder of this user closed to others"},
        {"long data folder, relative runtime folder", longFolder, "run", wxString(), "not a folder of this user"},
    };
    for (const Case& c : cases)
    {
        wxString reason;
        const wxString path = InstanceServer::SocketPath(c.folder, c.runtimeDir, reason);
        if (c.expectedFolder.empty())
        {
            EXPECT_TRUE(path.empty()) << c.name << ": " << path;
            EXPECT_NE(wxString::npos, reason.find(c.reason)) << c.name << ": " << reason;
            continue;
        }
        EXPECT_EQ(c.expectedFolder, wxFileName(path).GetPath()) << c.name;
        EXPECT_LT(strlen(path.fn_str()), sizeof(sockaddr_un::sun_path)) << c.name;
    }

    // Every spelling of the data folder's path meets the same socket; another folder another.
    wxString reason;
    const wxString socket = InstanceServer::SocketPath(longFolder, runtime.Path(), reason);
    EXPECT_EQ(socket, InstanceServer::SocketPath(linkToLong, runtime.Path(), reason));
    EXPECT_EQ(socket, InstanceServer::SocketPath(longFolder + "/../" + wxFileName(longFolder).GetFullName() + "/",
                                                 runtime.Path(), reason));
    const wxString otherFolder = base.File(wxString('e', 120));
    ASSERT_TRUE(wxFileName::Mkdir(otherFolder, 0700));
    EXPECT_NE(socket, InstanceServer::SocketPath(otherFolder, runtime.Path(), reason));
}

// The toolkit put a socket whose path did not fit among the kernel's abstract names, which
// have no rights at all: any user could ask the program for its window.
TEST(InstanceSocketPath, TooLongAPathIsRefusedRatherThanMadeAbstract)
{
    TempDir base;
    const wxString path = base.File(wxString('s', 120));
    LogCapture log;
    InstanceServer server([] {});
    EXPECT_FALSE(server.Start(path));
    EXPECT_FALSE(server.IsListening());
    EXPECT_TRUE(log.Contains("longer than a local socket address allows", wxLOG_Warning));
    wxString reason;
    EXPECT_FALSE(InstanceServer::AskToRaise(path, reason));
    EXPECT_NE(wxString::npos, reason.find("longer than a local socket address allows")) << reason;
}

TEST_F(InstanceServerTest, AnotherUserIsRefusedEvenWhereTheSocketsRightsLetItIn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    LogCapture log;
    ASSERT_EQ(0, ::chmod(m_folder.Path().fn_str(), 0755));
    ASSERT_TRUE(m_server.Start(Socket()));
    // As if the file's rights did not count, as on some systems.
    ASSERT_EQ(0, ::chmod(Socket().fn_str(), 0666));
    const std::string path(Socket().fn_str());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Only calls that are safe after a fork of a process with threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        ::send(fd, "raise\n", 6, MSG_NOSIGNAL);
        char answer[8];
        ::_exit(::recv(fd, answer, sizeof answer, 0) <= 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "2: no other user, 3: not connected, 4: answered";
    EXPECT_EQ(0, m_raises.Count());
    EXPECT_TRUE(log.Contains("from user 65534 was refused", wxLOG_Warning));
}

} // namespace
