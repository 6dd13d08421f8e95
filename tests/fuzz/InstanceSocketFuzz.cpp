// Sends arbitrary bytes to the instance socket that a second start of the program talks to,
// through a real server on a socket in a temporary folder. Whatever comes, the server reads
// only a few bytes, closes the connection within its time-out, answers and raises only for
// the one request, and goes on serving.
#include "FuzzSupport.h"
#include "appextends/InstanceServer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/log.h>

namespace
{

using Dravnel::InstanceServer;

std::atomic<int> g_raises{0};
std::unique_ptr<InstanceServer> g_server;
std::string g_path;

void Fail(const char* what, const std::string& bytes)
{
    std::fprintf(stderr, "instance socket: %s after %zu bytes\n", what, bytes.size());
    std::abort();
}

void Send(const std::string& bytes, size_t piece);

void SetUp()
{
    Dravnel::Test::UseTemporaryHome();
    g_path = std::string(std::getenv("DRAVNEL_HOME")) + "/" + InstanceServer::SocketName;
    g_server = std::make_unique<InstanceServer>([] { ++g_raises; });
    if (!g_server->Start(wxString(g_path.c_str(), wxConvFile)))
        Fail("the server did not start", g_path);
    // The toolkit's log keeps a block for each thread that logs, in the thread's own data,
    // which the leak check of a single input cannot see. The server's thread logs once here,
    // before the inputs are counted, and ends before the leak check at exit.
    Send("\n", 1);
    std::atexit([] { g_server.reset(); });
}

/// Whether the server must take `bytes` for the request: its first line is the request and
/// came within the bytes the server reads.
bool IsTheRequest(const std::string& bytes)
{
    const size_t end = bytes.find('\n');
    return end != std::string::npos && end < InstanceServer::MaxRequest && bytes.substr(0, end + 1) == "raise\n";
}

/// Sends `bytes` in pieces of at most `piece` bytes, then closes the sending side, and checks
/// what the server answered.
void Send(const std::string& bytes, size_t piece)
{
    const int before = g_raises;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, g_path.c_str(), g_path.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Fail("the server took no connection", bytes);
    // The server stops reading early: what it leaves unread only fails to be sent.
    for (size_t sent = 0; sent < bytes.size();)
    {
        const ssize_t done =
            ::send(fd, bytes.data() + sent, std::min(piece, bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done <= 0)
            break;
        sent += static_cast<size_t>(done);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    for (;;)
    {
        pollfd ready{fd, POLLIN, 0};
        const auto limit = InstanceServer::ReadTimeOut.count() * 3;
        if (::poll(&ready, 1, static_cast<int>(limit)) <= 0)
            Fail("the server kept the connection open", bytes);
        char buffer[64];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(got));
        if (answer.size() > 16)
            Fail("the server answered too much", bytes);
    }
    ::close(fd);
    const bool request = IsTheRequest(bytes);
    if (request != (answer == InstanceServer::Answer))
        Fail(request ? "the request was not answered" : "something else than the request was answered", bytes);
    if (g_raises - before != (request ? 1 : 0))
        Fail("the raises do not match the requests", bytes);
    // The server logs on its own thread; its lines wait for this one.
    wxLog::FlushActive();
}

void Whole(const Dravnel::Test::FuzzInput& input) { Send(input.text, input.text.size() + 1); }

void ByteByByte(const Dravnel::Test::FuzzInput& input) { Send(input.text, 1); }

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {Whole, ByteByByte}};
    return target;
}
