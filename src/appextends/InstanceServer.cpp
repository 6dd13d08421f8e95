#include "appextends/InstanceServer.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA1Engine.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel
{

namespace
{

using Clock = std::chrono::steady_clock;

/// A socket or pipe end, closed when the holder goes.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    /// Hands the descriptor over; the holder then closes nothing.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

/// Fills `address` with the socket path; false when the path does not fit. A path that does
/// not fit must never be cut or left empty: an address whose first byte is NUL names an
/// abstract socket, which has no file rights at all.
bool FillAddress(const wxString& path, sockaddr_un& address)
{
    const wxCharBuffer bytes = path.fn_str();
    const size_t length = bytes.data() ? std::strlen(bytes.data()) : 0;
    std::memset(&address, 0, sizeof address);
    if (length == 0 || length >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.data(), length);
    return true;
}

wxString TooLong(const wxString& path)
{
    return wxString::Format("its path \"%s\" is longer than a local socket address allows (%zu bytes)", path,
                            sizeof(sockaddr_un::sun_path) - 1);
}

/// The bytes as a log can show them: printable ASCII as it is, every other byte as \xNN.
wxString Shown(const char* bytes, size_t length)
{
    wxString shown;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            shown += static_cast<char>(byte);
        else
            shown += wxString::Format("\\x%02X", byte);
    }
    return shown;
}

/// The user on the other end of a connected local socket, or -1.
long PeerUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return -1;
    return static_cast<long>(peer.uid);
}

/// The data folder's path with links and "." or ".." resolved, so that every spelling of it
/// leads to the same socket; as it is given when it cannot be resolved.
wxString RealPath(const wxString& folder)
{
    wxString path = folder;
    if (char* real = ::realpath(folder.fn_str(), nullptr))
    {
        path = wxString(real, wxConvFile);
        std::free(real);
    }
    return path;
}

/// A short name for the data folder at the resolved path `folder`.
wxString FolderDigest(const wxString& folder)
{
    Poco::SHA1Engine sha1;
    sha1.update(std::string(folder.fn_str()));
    return wxString::FromAscii(Poco::DigestEngine::digestToHex(sha1.digest()).substr(0, 16).c_str());
}

/// Milliseconds left until `deadline`, at least 0.
int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
}

/// Reads into `buffer` until a line end came, `capacity` bytes came, the peer closed its side
/// or `deadline` passed; the number of bytes read. `wait` waits for `fd` to become readable
/// and answers false to give up.
template <typename Wait> size_t ReadLine(int fd, char* buffer, size_t capacity, Wait wait)
{
    size_t length = 0;
    while (length < capacity && !std::memchr(buffer, '\n', length))
    {
        if (!wait())
            break;
        const ssize_t got = ::recv(fd, buffer + length, capacity - length, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            break;
        length += static_cast<size_t>(got);
    }
    return length;
}

/// A connected socket to `address`, or -1 with errno set. A socket whose queue of waiting
/// connections is full (EAGAIN: a program busy with other clients) is tried again until
/// `deadline`; one that nothing listens on is not.
int Connect(const sockaddr_un& address, Clock::time_point deadline)
{
    constexpr int RetryMs = 50;
    for (;;)
    {
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.Get() < 0)
            return -1;
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return socket.Release();
        const int error = errno;
        const bool busy = error == EAGAIN || error == EINTR;
        const int left = Remaining(deadline);
        if (!busy || left == 0)
        {
            errno = error;
            return -1;
        }
        ::poll(nullptr, 0, std::min(left, RetryMs));
    }
}

bool IsLine(const char* buffer, size_t length, const char* line)
{
    const char* end = static_cast<const char*>(std::memchr(buffer, '\n', length));
    return end && std::string(buffer, static_cast<size_t>(end - buffer + 1)) == line;
}

} // namespace

InstanceServer::InstanceServer(std::function<void()> raise) : m_raise(std::move(raise)) {}

InstanceServer::~InstanceServer() { Stop(); }

wxString InstanceServer::SocketPath(const wxString& dataFolder, const wxString& runtimeDir, wxString& reason)
{
    sockaddr_un address;
    const wxString folder = RealPath(dataFolder);
    const wxString inFolder = wxFileName(folder, SocketName).GetFullPath();
    if (FillAddress(inFolder, address))
        return inFolder;
    if (runtimeDir.empty())
    {
        reason = wxString::Format("the socket cannot be in the data folder, as %s, and XDG_RUNTIME_DIR, the user's "
                                  "runtime folder, is not set",
                                  TooLong(inFolder));
        return wxString();
    }
    // The socket's own rights are not checked by every system when it is connected to: the
    // folder's are what keeps other users away.
    struct stat info;
    if (!wxIsAbsolutePath(runtimeDir) || ::lstat(runtimeDir.fn_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    {
        reason = wxString::Format("the socket cannot be in the data folder, as %s, and the runtime folder \"%s\" "
                                  "(XDG_RUNTIME_DIR) is not a folder of this user closed to others",
                                  TooLong(inFolder), runtimeDir);
        return wxString();
    }
    const wxString inRuntime = wxFileName(runtimeDir, "dravnel-" + FolderDigest(folder) + ".socket").GetFullPath();
    if (!FillAddress(inRuntime, address))
    {
        reason = wxString::Format("neither in the data folder nor in the runtime folder does the socket fit: %s",
                                  TooLong(inRuntime));
        return wxString();
    }
    return inRuntime;
}

bool InstanceServer::Start(const wxString& path)
{
    Stop();
    sockaddr_un address;
    if (!FillAddress(path, address))
    {
        wxLogWarning("A second start cannot reach this program: the socket cannot be made, as %s.", TooLong(path));
        return false;
    }
    const auto fail = [&path](const char* step)
    {
        wxLogWarning("A second start cannot reach this program: the socket \"%s\" cannot be made (%s: %s).", path, step,
                     std::strerror(errno));
        return false;
    };
    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.Get() < 0)
        return fail("socket");
    // A socket an earlier run left behind: the instance lock says that no program of this
    // data folder runs any more.
    struct stat info;
    if (::lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(address.sun_path);
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    ::chmod(address.sun_path, 0600);
    if (::lstat(address.sun_path, &info) != 0)
        return fail("stat");
    m_path = path;
    m_inode = info.st_ino;
    if (::listen(listener.Get(), 8) != 0 || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        fail("listen");
        ::unlink(address.sun_path);
        m_path.clear();
        return false;
    }
    m_listener = listener.Release();
    m_thread = std::thread(&InstanceServer::Serve, this);
    return true;
}

void InstanceServer::Stop()
{
    if (m_thread.joinable())
    {
        const char wake = 1;
        while (::write(m_wake[1], &wake, 1) < 0 && errno == EINTR)
            ;
        m_thread.join();
    }
    for (int* fd : {&m_listener, &m_wake[0], &m_wake[1]})
        if (*fd >= 0)
        {
            ::close(*fd);
            *fd = -1;
        }
    if (!m_path.empty())
    {
        // Only our own socket: another program may have replaced it since.
        struct stat info;
        const wxCharBuffer bytes = m_path.fn_str();
        if (::lstat(bytes, &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == m_inode)
            ::unlink(bytes);
        m_path.clear();
    }
}

void InstanceServer::Serve()
{
    // The connections whose request is still coming, each with its own deadline: a client
    // that stalls delays no other one.
    struct Pending
    {
        int fd;
        Clock::time_point deadline;
        char buffer[MaxRequest];
        size_t length;
    };
    std::vector<Pending> pending;
    const auto finish = [this, &pending](size_t index, bool late)
    {
        Finish(pending[index].fd, pending[index].buffer, pending[index].length, late);
        ::close(pending[index].fd);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    };
    for (;;)
    {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        // At most so many clients are heard at once; more wait in the kernel's queue.
        if (pending.size() < MaxPending)
            fds.push_back({m_listener, POLLIN, 0});
        const size_t first = fds.size();
        Clock::time_point next = LogRefusalCount(false);
        for (const Pending& connection : pending)
        {
            fds.push_back({connection.fd, POLLIN, 0});
            next = std::min(next, connection.deadline);
        }
        const int ready = ::poll(fds.data(), fds.size(), next == Clock::time_point::max() ? -1 : Remaining(next));
        if (ready < 0 && errno != EINTR)
        {
            wxLogWarning("A second start can no longer reach this program: the instance socket failed (%s).",
                         std::strerror(errno));
            break;
        }
        if (ready > 0 && fds[0].revents != 0)
            break;
        // Newest first, so that the indexes of those still to look at stay put.
        for (size_t index = pending.size(); index-- > 0;)
        {
            Pending& connection = pending[index];
            if (ready > 0 && fds[first + index].revents != 0)
            {
                const ssize_t got = ::recv(connection.fd, connection.buffer + connection.length,
                                           sizeof connection.buffer - connection.length, 0);
                if (got > 0)
                    connection.length += static_cast<size_t>(got);
                const bool complete = connection.length == sizeof connection.buffer ||
                                      std::memchr(connection.buffer, '\n', connection.length);
                if (complete || got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                {
                    finish(index, false);
                    continue;
                }
            }
            if (Clock::now() >= connection.deadline)
                finish(index, true);
        }
        if (ready > 0 && first == 2 && fds[1].revents != 0)
        {
            if ((fds[1].revents & (POLLERR | POLLNVAL)) != 0)
            {
                wxLogWarning("A second start can no longer reach this program: the instance socket failed.");
                break;
            }
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection >= 0 && IsOwnUser(connection))
                pending.push_back({connection, Clock::now() + ReadTimeOut, {}, 0});
            else if (connection >= 0)
                ::close(connection);
            // Out of descriptors or memory: the client stays queued; try again a little later
            // rather than at once, and still hear a stop.
            else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                ::poll(fds.data(), 1, 100);
        }
    }
    for (const Pending& connection : pending)
        ::close(connection.fd);
    LogRefusalCount(true);
}

void InstanceServer::Refuse(const wxString& line)
{
    const Clock::time_point now = Clock::now();
    if (m_refusalsCounted == 0 && m_refusalsLogged > 0 && now - m_lastRefusal >= m_countInterval)
        m_refusalsLogged = 0;
    m_lastRefusal = now;
    if (m_refusalsLogged < LoggedRefusals)
    {
        wxLogWarning("%s", line);
        if (++m_refusalsLogged == LoggedRefusals)
            wxLogWarning("Further refusals on the instance socket are only counted, in one line every %lld s.",
                         static_cast<long long>(m_countInterval.count() / 1000));
        return;
    }
    if (m_refusalsCounted++ == 0)
        m_countSince = now;
}

Clock::time_point InstanceServer::LogRefusalCount(bool now)
{
    if (m_refusalsCounted == 0)
        return Clock::time_point::max();
    const Clock::time_point due = m_countSince + m_countInterval;
    if (!now && Clock::now() < due)
        return due;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_countSince).count();
    wxLogWarning("%zu more requests on the instance socket were refused in the last %lld s.", m_refusalsCounted,
                 static_cast<long long>(std::max<long long>(seconds, 1)));
    m_refusalsCounted = 0;
    return Clock::time_point::max();
}

bool InstanceServer::IsOwnUser(int connection)
{
    const long user = PeerUser(connection);
    if (user == static_cast<long>(::geteuid()))
        return true;
    Refuse(wxString::Format("A connection to the instance socket from user %ld was refused: only this program's own "
                            "user may ask for its window.",
                            user));
    return false;
}

void InstanceServer::Finish(int connection, const char* request, size_t length, bool late)
{
    if (!IsLine(request, length, Request))
    {
        if (late)
            Refuse(wxString::Format("A request on the instance socket was refused: it did not come within %lld ms "
                                    "(\"%s\" came).",
                                    static_cast<long long>(ReadTimeOut.count()), Shown(request, length)));
        else
            Refuse(wxString::Format(
                "A request on the instance socket was refused: \"%s\" is not a request of this program.",
                Shown(request, length)));
        return;
    }
    wxLogMessage("A second start of the program asked for its window: it is brought to the front.");
    if (m_raise)
        m_raise();
    // The answer is a few bytes into an empty socket: it never waits; a client that went
    // away only makes it fail.
    ::send(connection, Answer, std::strlen(Answer), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool InstanceServer::AskToRaise(const wxString& path, wxString& reason)
{
    sockaddr_un address;
    if (!FillAddress(path, address))
    {
        reason = wxString::Format("the instance socket cannot be reached, as %s", TooLong(path));
        return false;
    }
    const Clock::time_point deadline = Clock::now() + AnswerTimeOut;
    const Descriptor socket(Connect(address, deadline));
    if (socket.Get() < 0)
    {
        reason = wxString::Format("nothing answers on the instance socket \"%s\" (%s)", path, std::strerror(errno));
        return false;
    }
    const long user = PeerUser(socket.Get());
    if (user != static_cast<long>(::geteuid()))
    {
        reason = wxString::Format("the instance socket \"%s\" is served by user %ld, not by this user", path, user);
        return false;
    }
    bool late = false;
    const auto wait = [&](short events)
    {
        pollfd fd{socket.Get(), events, 0};
        int ready = 0;
        while ((ready = ::poll(&fd, 1, Remaining(deadline))) < 0 && errno == EINTR)
            ;
        late = ready == 0;
        return ready > 0;
    };
    const size_t requestLength = std::strlen(Request);
    size_t sent = 0;
    while (sent < requestLength && wait(POLLOUT))
    {
        const ssize_t done = ::send(socket.Get(), Request + sent, requestLength - sent, MSG_NOSIGNAL);
        if (done < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (done <= 0)
            break;
        sent += static_cast<size_t>(done);
    }
    char buffer[MaxRequest];
    const size_t length =
        sent == requestLength ? ReadLine(socket.Get(), buffer, sizeof buffer, [&] { return wait(POLLIN); }) : 0;
    if (sent == requestLength && IsLine(buffer, length, Answer))
        return true;
    if (late)
        reason = wxString::Format("the running program did not answer within %lld s",
                                  static_cast<long long>(AnswerTimeOut.count() / 1000));
    else
        reason = wxString::Format("the running program refused the request (\"%s\" came back)", Shown(buffer, length));
    return false;
}

} // namespace Dravnel
