#pragma once

#include <functional>
#include <memory>
#include <wx/sckipc.h>

namespace Dravnel::Core
{

class ILoading;
class UpdateConnection;

/// The local service the update program reports to while an update runs: the toolkit's
/// TCP IPC server, listening on the loopback interface only, topic "IPC UPDATE". It keeps one
/// connection: a new client takes the place of the one before. Lives only during the update
/// run; main thread only.
class UpdateServer : public wxTCPServer
{
public:
    static constexpr const char* Topic = "IPC UPDATE";

    UpdateServer();
    /// Disconnects the current client, then the toolkit closes the listening socket.
    ~UpdateServer() override;
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    /// Listens on 127.0.0.1 at the TCP port `service` ("0" picks a free one, see GetPort);
    /// false, with an error log line, when the port cannot be taken.
    bool Create(const wxString& service) override;
    /// The port it listens on; 0 before a successful Create.
    int GetPort() const;

    /// Refuses every topic but "IPC UPDATE"; the new connection gets the receiver and
    /// replaces the current one, which is deleted.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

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
    std::unique_ptr<UpdateConnection> m_connection;
    ILoading* m_loading = nullptr; // not owned
    std::function<void()> m_shutDown;
    std::function<void()> m_disconnected;
};

} // namespace Dravnel::Core
