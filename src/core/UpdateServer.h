#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <wx/event.h>
#include <wx/timer.h>

class wxSocketBase;
class wxSocketEvent;
class wxSocketServer;

namespace Dravnel::Core
{

class ILoading;
class UpdateConnection;
class UpdateStream;

/// The local service the update program reports to while an update runs: the toolkit's TCP
/// IPC protocol on the loopback interface only. It keeps one connection: a client that
/// connects takes the place of the one before, which is closed.
///
/// Every local user can reach a loopback port, so only the update program this program
/// started may speak to it: `Create` makes a one-time key, which the program hands to that
/// child in its environment (never on its command line, which every user can read), and the
/// client connects to the topic "IPC UPDATE", a blank and the key. Any other topic is refused
/// at the client's first message: a stranger changes nothing on screen, replaces no
/// connection and ends nothing.
///
/// Nor does the service trust the client otherwise: it reads
/// what a socket has without waiting for more (each connection's `UpdateStream` holds at most
/// one message of bounded size), gives a client `ReadTimeOut` to connect to its topic and to
/// finish each message it began, and hears at most `MaxClients` clients at once that have not
/// connected yet. A client that oversteps is logged and closed; the others go on.
///
/// Lives only during the update run; main thread only (the socket events come through the
/// main loop).
class UpdateServer : public wxEvtHandler
{
public:
    static constexpr const char* Topic = "IPC UPDATE";
    /// The environment variables that tell the update program the service's port and key.
    static constexpr const char* PortVariable = "DRAVNEL_UPDATE_PORT";
    static constexpr const char* KeyVariable = "DRAVNEL_UPDATE_KEY";
    /// How long a client may take to connect to its topic, and to send the rest of a message
    /// it began.
    static constexpr std::chrono::milliseconds ReadTimeOut{5000};
    /// Clients heard at once that have not connected to the topic yet; a further one takes
    /// the place of the one that waits longest, so that idle clients cannot keep the update
    /// program out.
    static constexpr size_t MaxClients = 8;

    UpdateServer();
    /// Closes every client and the listening socket.
    ~UpdateServer() override;
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    /// Makes a new key and listens on 127.0.0.1 at the TCP port `service` ("0" picks a free
    /// one, see GetPort); false, with an error log line, when the port cannot be taken or no
    /// key can be made.
    bool Create(const wxString& service);
    /// The port it listens on; 0 before a successful Create.
    int GetPort() const;
    /// The key of this run (64 hexadecimal digits); empty before a successful Create. A
    /// secret: never logged, never on a command line.
    const wxString& GetKey() const { return m_key; }
    /// The topic a client connects to: "IPC UPDATE", a blank and the key.
    wxString GetKeyedTopic() const;
    /// Whether `topic` is "IPC UPDATE", a blank and `key`, which must not be empty; compared
    /// in a time that does not tell how much of a guess was right.
    static bool IsKeyedTopic(const wxString& topic, const wxString& key);
    /// Another time-out than `ReadTimeOut`, for tests.
    void SetReadTimeOut(std::chrono::milliseconds timeOut) { m_readTimeOut = timeOut; }

    /// Refuses every topic but the keyed one (null), before a key was made too; otherwise the
    /// new connection, which gets the receiver and replaces the current one, which is deleted.
    UpdateConnection* OnAcceptConnection(const wxString& topic);

    /// The progress display that later connections drive; not owned.
    void SetNotify(ILoading* loading);
    /// What a "ShutDown" poke and a client that goes away run (the application's shut-down
    /// and the end of its main loop); each defaults to ending the main loop.
    void SetShutDown(std::function<void()> shutDown) { m_shutDown = std::move(shutDown); }
    void SetDisconnected(std::function<void()> disconnected) { m_disconnected = std::move(disconnected); }

    /// Deletes the current connection.
    void Disconnect();
    /// Null until a client connected.
    UpdateConnection* GetConnection() const { return m_connection.get(); }

private:
    using Clock = std::chrono::steady_clock;
    /// One client's socket and what it sent.
    struct Client;

    void OnServerEvent(wxSocketEvent& event);
    void OnClientEvent(wxSocketEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// Reads what the client's socket has, hands it to its stream and sends the answers.
    void Read(Client& client);
    /// Closes the client's socket and forgets it; `reason`, when given, is logged.
    void Close(wxSocketBase* socket, const wxString& reason = wxString());
    /// Runs the timer while a client has a deadline.
    void WatchDeadlines();

    std::unique_ptr<wxSocketServer, void (*)(wxSocketServer*)> m_server;
    std::map<wxSocketBase*, std::unique_ptr<Client>> m_clients;
    wxTimer m_timer;
    std::chrono::milliseconds m_readTimeOut = ReadTimeOut;
    wxString m_key;
    std::unique_ptr<UpdateConnection> m_connection;
    ILoading* m_loading = nullptr; // not owned
    std::function<void()> m_shutDown;
    std::function<void()> m_disconnected;
};

} // namespace Dravnel::Core
