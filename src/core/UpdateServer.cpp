#include "core/UpdateServer.h"

#include "core/UpdateConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/socket.h>

namespace Dravnel::Core
{

namespace
{

void EndMainLoop()
{
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

/// Makes the listening socket `fd` listen on 127.0.0.1 at `port` instead of every interface.
/// The toolkit's IPC server binds to every interface and offers no other choice; its socket
/// and the event source watching it are kept, only what the descriptor refers to changes: a
/// new socket takes the descriptor's number (which closes the old one) and is bound there.
bool ListenOnLoopback(int fd, unsigned short port)
{
    const int loopback = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (loopback < 0)
        return false;
    const int reuse = 1;
    ::setsockopt(loopback, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const bool moved = ::dup2(loopback, fd) == fd;
    ::close(loopback);
    if (!moved)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, SOMAXCONN) == 0;
}

} // namespace

UpdateServer::UpdateServer() : m_shutDown(EndMainLoop), m_disconnected(EndMainLoop) {}

UpdateServer::~UpdateServer() { Disconnect(); }

bool UpdateServer::Create(const wxString& service)
{
    unsigned long port = 0;
    if (!service.ToULong(&port) || port > 65535)
    {
        wxLogError("The update service port \"%s\" is not a port number.", service);
        return false;
    }
    // Bound first wherever the toolkit binds, then moved to the loopback interface (below);
    // a port another program holds fails here already.
    if (!wxTCPServer::Create(service))
        return false;
    if (!ListenOnLoopback(static_cast<int>(m_server->GetSocket()), static_cast<unsigned short>(port)))
    {
        wxLogError("The update service cannot listen on 127.0.0.1:%s: %s.", service, std::strerror(errno));
        m_server->Destroy();
        m_server = nullptr;
        return false;
    }
    wxLogMessage("The update service listens on 127.0.0.1:%d.", GetPort());
    return true;
}

int UpdateServer::GetPort() const
{
    if (!m_server)
        return 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(static_cast<int>(m_server->GetSocket()), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

wxConnectionBase* UpdateServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != Topic)
    {
        wxLogWarning("The update service refused a connection for the topic \"%s\".", topic);
        return nullptr;
    }
    wxLogMessage("The update program connected to the update service.");
    auto connection = std::make_unique<UpdateConnection>();
    connection->SetNotify(m_loading);
    connection->SetShutDown(m_shutDown);
    connection->SetDisconnected(m_disconnected);
    m_connection = std::move(connection);
    return m_connection.get();
}

void UpdateServer::SetNotify(ILoading* loading)
{
    m_loading = loading;
    if (m_connection)
        m_connection->SetNotify(loading);
}

void UpdateServer::Disconnect() { m_connection.reset(); }

} // namespace Dravnel::Core
