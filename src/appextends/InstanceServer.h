#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <wx/string.h>

namespace Dravnel
{

/// Lets a second start of the program on the same data folder bring the running one to the
/// front instead of only ending. The running program listens on a local (Unix) stream socket
/// that only its user can reach; a second start connects, sends the line "raise" and waits
/// for the line "ok".
///
/// The server reads on a thread of its own, never on the main thread: a connection may send
/// at most `MaxRequest` bytes and must send them within `ReadTimeOut`, so a client that sends
/// nonsense, or half a request and then nothing, costs a few bytes and seconds, delays no
/// other client and never holds the window or the program's end. Connections of another
/// user are refused.
/// Start, Stop and the destructor belong to one thread (the main thread in the program).
class InstanceServer
{
public:
    /// The socket's name in the data folder, where its path fits into a socket address.
    static constexpr const char* SocketName = "instance.socket";
    /// The one request, a line, and the answer to it.
    static constexpr const char* Request = "raise\n";
    static constexpr const char* Answer = "ok\n";
    /// The most a connection may send: a request and a little more is refused unread.
    static constexpr size_t MaxRequest = 16;
    /// The most connections heard at once; further ones wait in the kernel's queue.
    static constexpr size_t MaxPending = 8;
    /// How long a connection may take to send its request.
    static constexpr std::chrono::milliseconds ReadTimeOut{2000};
    /// How long a second start waits for the running program's answer. Longer than
    /// `ReadTimeOut`, so that one slow client ahead of it cannot make it give up.
    static constexpr std::chrono::milliseconds AnswerTimeOut{4000};
    /// Refusals logged one by one; further ones are only counted, and the count logged once
    /// every `RefusalCountInterval`, so that a flood of requests cannot fill the disk with
    /// log lines. A full interval without a refusal lets the next ones be logged again.
    static constexpr size_t LoggedRefusals = 10;
    static constexpr std::chrono::milliseconds RefusalCountInterval{60000};

    /// `raise` is called on the server's own thread for each request: it must hand the work
    /// to the main thread (`CallAfter`) and return.
    explicit InstanceServer(std::function<void()> raise);
    /// Stops the server.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    /// The socket for the data folder `dataFolder`: `SocketName` in it when that path fits into
    /// a socket address, otherwise a name made from the folder's path in `runtimeDir` (the
    /// user's runtime folder, XDG_RUNTIME_DIR), which must be a folder of this user closed to
    /// others. Empty, with the reason in `reason`, when neither can be had: a socket is never
    /// put where other users could reach it, nor among the kernel's abstract names.
    static wxString SocketPath(const wxString& dataFolder, const wxString& runtimeDir, wxString& reason);

    /// Listens on the socket `path` (a socket left there by an earlier run is replaced) and
    /// starts serving. False, with the reason logged as a warning, when it cannot.
    bool Start(const wxString& path);
    /// Stops serving at once, also in the middle of a request, and removes the socket.
    void Stop();
    bool IsListening() const { return m_thread.joinable(); }
    /// How often the count of refusals not logged one by one is logged; before `Start`.
    void SetRefusalCountInterval(std::chrono::milliseconds interval) { m_countInterval = interval; }

    /// The second start's side: asks the program listening on `path` to come to the front.
    /// A socket whose queue of waiting connections is full is tried again until then.
    /// Gives up after `AnswerTimeOut`; false, with the reason in `reason`, when no program
    /// answered.
    static bool AskToRaise(const wxString& path, wxString& reason);

private:
    /// The server's thread: accepts and reads until the server is stopped.
    void Serve();
    /// True when the client on `connection` is this user; otherwise logs the refusal.
    bool IsOwnUser(int connection);
    /// Answers a connection that sent `length` bytes of `request`, or was `late` with them.
    void Finish(int connection, const char* request, size_t length, bool late);
    /// Logs a refusal, or only counts it once `LoggedRefusals` were logged. Server thread.
    void Refuse(const wxString& line);
    /// Logs the refusals counted but not logged, when the interval since the first of them
    /// passed or `now` is set; returns when that is due next (never when nothing is counted).
    std::chrono::steady_clock::time_point LogRefusalCount(bool now);

    std::function<void()> m_raise;
    wxString m_path;
    int m_listener = -1;
    /// Written once to stop the thread; read by the thread.
    int m_wake[2] = {-1, -1};
    /// The socket file's inode, so that only our own socket is removed.
    unsigned long m_inode = 0;
    std::thread m_thread;
    std::chrono::milliseconds m_countInterval = RefusalCountInterval;
    // The refusals, on the server's thread only.
    size_t m_refusalsLogged = 0;
    size_t m_refusalsCounted = 0;
    std::chrono::steady_clock::time_point m_countSince;
    std::chrono::steady_clock::time_point m_lastRefusal;
};

} // namespace Dravnel
