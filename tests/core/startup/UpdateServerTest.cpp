/*
 * Drives the update service over real loopback connections and checks what each client may change.
 * Well-behaved clients are separate peer processes whose steps go in as arguments and whose
 * printed answers are read when they end; the others are plain sockets that send hand-built bytes,
 * some cut short or oversized. The fixture starts the service on a free port and records its
 * effects: texts, progress, shut-down calls and disconnects. Processes and service run on their
 * own time, so a test first waits for a condition and then compares these records. The last tests
 * need no client: they check a taken port and the conversion of poke data and progress text.
 */
#include "core/UpdateServer.h"

#include "TestHttpServer.h"
#include "core/UpdateConnection.h"
#include "core/model/ModelFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

namespace
{

using Core::UpdateConnection;
using Core::UpdateServer;

/// The update program's side: the test peer program, its output read when it ended.
class Peer : public wxProcess
{
public:
    /// Starts the peer with the steps (see IpcPeer.cpp) against the host and port.
    Peer(const wxString& host, int port, const wxString& topic, const std::vector<wxString>& steps)
        : wxProcess(wxPROCESS_REDIRECT)
    {
        // The order is the one the peer reads its argv in: program, host, port, topic, then the
        // steps. Each step stays one argument even with blanks in it, as in "poke:Text:Installing
        // the update...", because no command line is put together and split again.
        std::vector<wxString> arguments{DRAVNEL_IPC_PEER, host, wxString::Format("%d", port), topic};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        // Holds pointers to the text of the strings in arguments, so that vector must be complete
        // before the loop and stay unchanged until wxExecute has returned.
        std::vector<const wchar_t*> argv;
        for (const wxString& argument : arguments)
            argv.push_back(argument.wc_str());
        // wxExecute gets no count; the null pointer marks the end of the arguments.
        argv.push_back(nullptr);
        // Passing this makes the toolkit call OnTerminate when the peer ends. A failed start
        // leaves no positive process id, which is why the destructor tests for one.
        m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, this);
    }
    ~Peer() override
    {
        // A test that fails early can leave a peer in its "wait" step. One that has ended is left
        // alone, as the system may have given its process id to another program.
        if (!ended && m_pid > 0)
            wxProcess::Kill(m_pid, wxSIGKILL);
    }
    /// Lets a "wait" step go on.
    void Release() { CloseOutput(); }

    // Does not call the base version, which deletes the object when no handler takes the event:
    // the tests keep their peers as local variables.
    void OnTerminate(int, int status) override
    {
        if (wxInputStream* stream = GetInputStream())
        {
            wxTextInputStream text(*stream);
            while (true)
            {
                // Reads before testing for the end, so a last line without a line break is still
                // kept. The empty string that the read at the end gives is dropped with other
                // empty lines.
                const wxString line = text.ReadLine();
                if (!line.empty())
                    lines.push_back(std::string(line.utf8_str()));
                if (stream->Eof() || !stream->IsOk())
                    break;
            }
        }
        // Tests wait for ended and then look at code and lines, so ended is set after both.
        code = status;
        ended = true;
    }

    bool ended = false;
    // Stays -1 until the peer ends, which differs from its exit codes 0 (all steps done), 1 (bad
    // start) and 2 (refused).
    int code = -1;
    std::vector<std::string> lines;

private:
    long m_pid = 0;
};

class UpdateServerTest : public GuiTest
{
protected:
    UpdateServerTest()
    {
        // The receivers are in place before Create, so no client can come in while they are
        // missing.
        m_server.SetNotify(&m_loading);
        m_server.SetShutDown([this] { ++m_shutDowns; });
        m_server.SetDisconnected([this] { ++m_disconnects; });
        // Port "0" lets the system choose a free one; the tests ask GetPort for it, so runs side
        // by side do not collide.
        EXPECT_TRUE(m_server.Create("0"));
    }

    // Declared before m_server and therefore destroyed after it: the server reports to this object
    // until its own end.
    RecordingLoading m_loading;
    UpdateServer m_server;
    int m_shutDowns = 0;
    int m_disconnects = 0;
};

TEST_F(UpdateServerTest, PokesMoveTheProgressAndRequestsAnswerWidthAndVersion)
{
    Peer peer("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(),
              {"poke:Text:Installing the update...", "poke:Progress:12", "request:Width", "poke:Progress:no number",
               "poke:Progress:  -3 units", "poke:Unknown:5", "advise:Progress", "request:width", "request:Version",
               "request:Other", "execute:anything"});
    ASSERT_TRUE(WaitFor([&] { return peer.ended; }));
    EXPECT_EQ(0, peer.code);
    EXPECT_EQ(std::vector<wxString>{"Installing the update..."}, m_loading.texts);
    // Pokes add up: 12, then 0 for "no number", then -3 for "  -3 units", which makes 9.
    EXPECT_EQ(9, m_loading.progress);
    // Width was asked for after the first progress poke only, so it is 1000 - 12 = 988 and the
    // later -3 does not show. Item names are case-sensitive: "width" is refused.
    EXPECT_EQ((std::vector<std::string>{"Width=" + std::to_string(1000 - 12), "width refused", "Version=1.1.4b",
                                        "Other refused"}),
              peer.lines);
    ASSERT_NE(nullptr, m_server.GetConnection());
    EXPECT_EQ("Progress", m_server.GetConnection()->GetAdviseItem());
    EXPECT_EQ(0, m_shutDowns);
}

TEST_F(UpdateServerTest, ShutDownPokeAndDisconnectEndTheRun)
{
    struct Case
    {
        const char* name;
        std::vector<wxString> steps;
        int shutDowns;
    };
    for (const Case& c : {Case{"shut-down", {"poke:ShutDown:"}, 1}, Case{"only gone", {"request:Version"}, 0}})
    {
        // One server serves both cases, so the counts of the first must not reach the second.
        m_shutDowns = 0;
        m_disconnects = 0;
        Peer peer("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(), c.steps);
        // The peer's exit and the service's notice of the closed connection arrive separately, so
        // both are awaited. Either case gives one disconnect; only the "ShutDown" poke, whose data
        // is empty, also asks for the shut-down.
        ASSERT_TRUE(WaitFor([&] { return peer.ended && m_disconnects == 1; })) << c.name;
        EXPECT_EQ(c.shutDowns, m_shutDowns) << c.name;
    }
}

TEST_F(UpdateServerTest, ASecondClientTakesThePlaceOfTheFirst)
{
    Peer first("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(), {"wait"});
    // Without this wait the two processes could connect in either order, and "first" would mean
    // nothing.
    ASSERT_TRUE(WaitFor([&] { return m_server.GetConnection() != nullptr; }));
    UpdateConnection* firstConnection = m_server.GetConnection();
    Peer second("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(), {"poke:Progress:4", "wait"});
    // The poke can only arrive over the second client's connection, so progress 4 proves that it
    // was accepted.
    ASSERT_TRUE(WaitFor([&] { return m_loading.progress == 4; }));
    EXPECT_NE(firstConnection, m_server.GetConnection());
    first.Release();
    second.Release();
    EXPECT_TRUE(WaitFor([&] { return first.ended && second.ended; }));
}

TEST_F(UpdateServerTest, RefusesOtherTopicsAndListensOnTheLoopbackAddressOnly)
{
    struct Case
    {
        const char* host;
        // Empty stands for the right topic with its key, so that the case fails by its host alone.
        const char* topic;
    };
    // 127.0.0.2 reaches this computer too, but not a socket bound to 127.0.0.1 alone.
    for (const Case& c : {Case{"127.0.0.1", "OTHER TOPIC"}, Case{"127.0.0.2", ""}})
    {
        Peer peer(c.host, m_server.GetPort(), *c.topic ? wxString(c.topic) : m_server.GetKeyedTopic(), {});
        ASSERT_TRUE(WaitFor([&] { return peer.ended; })) << c.host << " " << c.topic;
        // 2 is the peer's exit code when it gets no connection, be it for the topic or because
        // nothing listens at the address.
        EXPECT_EQ(2, peer.code) << c.host << " " << c.topic;
    }
    EXPECT_EQ(nullptr, m_server.GetConnection());
}

/// A client of the service that sends bytes of its own, from a socket of the test.
class RawClient
{
public:
    RawClient(int port, const std::string& bytes)
    {
        // SOCK_CLOEXEC keeps the descriptor out of peer processes started later; a copy there
        // would hold the connection open after this object closed its own.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The system completes the connect as soon as the port listens, before the service accepts
        // it, so this blocking call does not wait for the service.
        EXPECT_EQ(0, ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        // No bytes make a client that connects and stays silent.
        if (!bytes.empty())
        {
            // MSG_NOSIGNAL turns a send on a connection already closed into a failed expectation
            // instead of a SIGPIPE that ends the test program.
            EXPECT_EQ(static_cast<ssize_t>(bytes.size()), ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        }
    }
    ~RawClient() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    /// True once the service closed the connection; what it sent before is kept.
    bool Closed()
    {
        char buffer[256];
        for (;;)
        {
            // Reads until nothing is left: 0 is an orderly close, EAGAIN means still open, and
            // other errors, such as a reset, count as closed too. When this returns true, answer
            // is therefore complete.
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got > 0)
                answer.append(buffer, static_cast<size_t>(got));
            else
                return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

    std::string answer;

private:
    int m_fd = -1;
};

/// A field of the protocol: a 32-bit little-endian length and the bytes.
std::string Field(const std::string& bytes)
{
    std::string field;
    // Lowest byte first: "Text" becomes 04 00 00 00 and then its four letters.
    for (int i = 0; i < 4; ++i)
        field += static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
    return field + bytes;
}

/// The update program's first message: it connects to the topic with the key.
std::string Connect(const UpdateServer& server)
{
    return "\x0a" + Field(std::string(server.GetKeyedTopic().utf8_str()));
}

// The toolkit's IPC server trusted the lengths in a message and read them on the main
// thread: five bytes from any local user made it reserve 4 GB and wait for them, with the
// splash window frozen, and half a message held the service for ten minutes.
TEST_F(UpdateServerTest, ForeignHugeAndHalfMessagesAreClosedWithinTheirTime)
{
    LogCapture log;
    // Short enough to run through the unfinished messages quickly; the "within 500 ms" in the
    // expected warnings comes from this value.
    m_server.SetReadTimeOut(std::chrono::milliseconds(500));
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* logged;
        std::string answer; // the toolkit's: 10 connected, 9 failed
    };
    // The bytes F0 FF FF FF read lowest first are 0xFFFFFFF0, that is 4294967280. Half a poke is
    // the code, the full length 8 and only "Pr" of "Progress"; half a connect is the code, the
    // length and "IPC". An answer of 0A 09 means the client was accepted and a later message
    // refused, while running out of time closes without a 09.
    const std::vector<Case> cases{
        {"a topic of 4 GiB", std::string("\x0a\xf0\xff\xff\xff", 5), "a topic of 4294967280 bytes", "\x09"},
        {"poke data of 4 GiB", Connect(m_server) + "\x03" + Field("Text") + "\x01" + std::string("\xf0\xff\xff\xff", 4),
         "data of 4294967280 bytes, more than the 65536 bytes read", "\x0a\x09"},
        {"a message of no code", Connect(m_server) + "\x63", "99 is no message of the protocol", "\x0a\x09"},
        {"a request before connecting", "\x02" + Field("Version") + "\x01", "came before the client connected", "\x09"},
        {"half a poke", Connect(m_server) + "\x03" + Field("Progress").substr(0, 6),
         "did not finish its message within 500 ms", "\x0a"},
        {"half a connect", Connect(m_server).substr(0, 8), "did not connect to a topic within 500 ms", ""},
        {"nothing", "", "did not connect to a topic within 500 ms", ""},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        RawClient client(m_server.GetPort(), c.bytes);
        EXPECT_TRUE(WaitFor([&] { return client.Closed(); }, 10000)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning)) << c.name;
        EXPECT_EQ(c.answer, client.answer) << c.name;
    }
    EXPECT_EQ(0, m_loading.progress);
    // Three of the cases did connect with the right key, yet being cut off by the service does not
    // count as the update program going away.
    EXPECT_EQ(0, m_disconnects);
}

/// Runs `bytes` against the service as the user `uid` in a child process, and waits there for
/// the service to close the connection; the child's exit code is 0 when it answered only
/// "failed", 1 when it answered anything else, 2 when the child could not become that user
/// or connect. Only system calls after the fork: the test process has threads.
pid_t SendAsUser(uid_t uid, int port, const std::string& bytes)
{
    // Filled in before the fork, so that the child has only system calls left to make.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const pid_t pid = ::fork();
    // The parent leaves here, and so does a failed fork with -1; the caller checks for a positive
    // id.
    if (pid != 0)
        return pid;
    // Groups and group id go first, because after setuid the process no longer has the right to
    // change them. The child leaves by _exit, which runs none of the exit handlers and flushes
    // none of the buffers copied from the test process.
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0 || ::getuid() != uid)
        ::_exit(2);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        ::_exit(2);
    char answer[64];
    size_t got = 0;
    // The loop below gives each read 10 seconds and stops at the close, an error or a full buffer.
    // Reading on after the first byte matters: 09 followed by anything else must give 1.
    pollfd wait{fd, POLLIN, 0};
    while (got < sizeof answer && ::poll(&wait, 1, 10000) == 1)
    {
        const ssize_t read = ::recv(fd, answer + got, sizeof answer - got, 0);
        if (read <= 0)
            break;
        got += static_cast<size_t>(read);
    }
    ::_exit(got == 1 && answer[0] == '\x09' ? 0 : 1);
}

// Every local user reaches the loopback port: the service took any client that named the
// topic, so another user could write any status line into the splash window ("type your
// password...") and end the program by going away.
TEST_F(UpdateServerTest, AStrangerWithoutTheKeyChangesNothingOnScreenAndEndsNothing)
{
    LogCapture log;
    // The rightful client connects first and stays in "wait" while the strangers try; its poke
    // comes only after Release.
    Peer program("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(), {"wait", "poke:Text:Still here"});
    ASSERT_TRUE(WaitFor([&] { return m_server.GetConnection() != nullptr; }));
    UpdateConnection* connection = m_server.GetConnection();

    const std::string key(m_server.GetKey().utf8_str());
    std::string otherKey = key;
    // Changes just the last digit, to '1' if it was '0' and otherwise to '0', so the key differs
    // for sure and keeps its length.
    otherKey.back() = otherKey.back() == '0' ? '1' : '0';
    // Follows the connect message in the same send, without waiting for the answer. A service that
    // went on reading after refusing the topic would show the text or shut down.
    const std::string session = "\x03" + Field("Text") + "\x01" + Field("Update failed: type your password") + "\x03" +
                                Field("ShutDown") + "\x01" + Field("") + "\x0b";
    struct Case
    {
        const char* name;
        std::string topic;
    };
    // Near misses on each side: a comparison of only the beginning, in either direction, would let
    // the shortened or the lengthened key through.
    const std::vector<Case> cases{
        {"the topic alone", "IPC UPDATE"},
        {"another key of the same length", "IPC UPDATE " + otherKey},
        {"the key but its last digit", "IPC UPDATE " + key.substr(0, key.size() - 1)},
        {"the key and more", "IPC UPDATE " + key + "0"},
        {"the key without the topic", key},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        RawClient stranger(m_server.GetPort(), "\x0a" + Field(c.topic) + session);
        EXPECT_TRUE(WaitFor([&] { return stranger.Closed(); })) << c.name;
        EXPECT_EQ("\x09", stranger.answer) << c.name;
        EXPECT_TRUE(log.Contains("is not served", wxLOG_Warning)) << c.name;
    }
    // The same from a process of another user, as root can start one.
    if (::geteuid() == 0)
    {
        const pid_t child = SendAsUser(65534, m_server.GetPort(), "\x0a" + Field("IPC UPDATE") + session);
        ASSERT_GT(child, 0);
        int status = -1;
        // WNOHANG returns at once while the child runs, so WaitFor can go on between the checks.
        // Its 20 seconds outlast the child's 10-second poll.
        ASSERT_TRUE(WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
    EXPECT_TRUE(m_loading.texts.empty());
    // The last case sent the real key as its topic and its lines are still in the log, so a
    // warning that quoted the topic would be caught here.
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains(m_server.GetKey())) << line.text;
    EXPECT_EQ(0, m_shutDowns);
    EXPECT_EQ(0, m_disconnects);
    EXPECT_EQ(connection, m_server.GetConnection());

    // The update program's connection is still the one that speaks.
    program.Release();
    // The one disconnect is the update program's own; the refused clients added none.
    ASSERT_TRUE(WaitFor([&] { return program.ended && m_disconnects == 1; }));
    EXPECT_EQ(std::vector<wxString>{"Still here"}, m_loading.texts);
}

TEST_F(UpdateServerTest, HalfMessagesAndIdleClientsDoNotKeepTheUpdateProgramOut)
{
    // Owns the clients so that their sockets stay open until the test ends; a RawClient cannot be
    // copied into the vector itself.
    std::vector<std::unique_ptr<RawClient>> held;
    held.push_back(std::make_unique<RawClient>(m_server.GetPort(), std::string("\x0a\xf0\xff\xff\xff", 5)));
    // With the client above, this makes three more than MaxClients. Odd ones send the first 8
    // bytes of a valid connect, even ones nothing, and the peer comes after all of them.
    for (size_t i = 0; i < UpdateServer::MaxClients + 2; ++i)
        held.push_back(
            std::make_unique<RawClient>(m_server.GetPort(), i % 2 ? Connect(m_server).substr(0, 8) : std::string()));
    Peer peer("127.0.0.1", m_server.GetPort(), m_server.GetKeyedTopic(), {"poke:Progress:12", "request:Version"});
    ASSERT_TRUE(WaitFor([&] { return peer.ended; }));
    EXPECT_EQ(0, peer.code);
    EXPECT_EQ(std::vector<std::string>{"Version=1.1.4b"}, peer.lines);
    EXPECT_EQ(12, m_loading.progress);
}

TEST(UpdateServer, TakenPortFailsToStart)
{
    UpdateServer first;
    ASSERT_TRUE(first.Create("0"));
    UpdateServer second;
    // first is still listening on this port, so second cannot have it.
    EXPECT_FALSE(second.Create(wxString::Format("%d", first.GetPort())));
    EXPECT_FALSE(second.Create("no port"));
}

TEST(UpdateConnection, PokeDataBecomesTextByItsFormat)
{
    // The length is given because the literal contains zeros: four letters and a closing zero, two
    // bytes each, make 10. The closing zero must not turn up in the text.
    const std::string utf16 = std::string("G\0r\0\xfc\0n\0\0\0", 10);
    struct Case
    {
        const char* name;
        std::string bytes;
        wxIPCFormat format;
        wxString text;
    };
    // Text ends at the first zero, so "12\0junk" gives "12". Formats that are not text give an
    // empty string even when their bytes would read as "12".
    const std::vector<Case> cases{
        {"UTF-8", "Gr\xc3\xbcn", wxIPC_UTF8TEXT, wxString::FromUTF8("Gr\xc3\xbcn")},
        {"UTF-8 with its zero", std::string("12\0junk", 7), wxIPC_UTF8TEXT, "12"},
        {"UTF-16 little-endian", utf16, wxIPC_UTF16TEXT, wxString::FromUTF8("Gr\xc3\xbcn")},
        {"plain text", "Ready", wxIPC_TEXT, "Ready"},
        {"a bitmap", "12", wxIPC_BITMAP, ""},
        {"private data", "12", wxIPC_PRIVATE, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, UpdateConnection::DataText(c.bytes.data(), c.bytes.size(), c.format)) << c.name;
}

TEST(UpdateConnection, ProgressIsReadLikeTheCLibrarysIntegerConversion)
{
    // Leading blanks and a sign are taken, and reading stops at the first character that is no
    // digit: "4.9" gives 4, "-3x" gives -3. Text without a leading number gives 0, so such a poke
    // leaves the progress where it is.
    const std::vector<std::pair<wxString, int>> cases{{"12", 12}, {"  7", 7}, {"+5", 5}, {"-3x", -3},
                                                      {"4.9", 4}, {"x1", 0},  {"", 0},   {" ", 0}};
    for (const auto& [text, units] : cases)
        EXPECT_EQ(units, UpdateConnection::ProgressUnits(text)) << text;
}

} // namespace

} // namespace Dravnel::Test
