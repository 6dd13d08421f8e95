#include "core/UpdateServer.h"

#include "core/UpdateConnection.h"
#include "core/UpdateStream.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <vector>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/socket.h>

namespace Dravnel::Core
{

namespace
{

/// The event ids of the listening socket and of the clients' sockets.
constexpr int ServerId = 1;
constexpr int ClientId = 2;
/// How often the deadlines of clients are looked at while any has one.
constexpr int DeadlineTickMs = 250;
/// Bytes read from one client at one event, so that a client that sends without end does not
/// hold the main loop; the rest comes at the next event.
constexpr size_t MaxReadAtOnce = 4 * UpdateStream::MaxMessage;

void EndMainLoop()
{
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

void DestroySocket(wxSocketServer* socket)
{
    if (socket)
        socket->Destroy();
}

/// 32 bytes from OpenSSL's generator as hexadecimal digits; empty when it has none to give.
wxString MakeKey()
{
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return wxString();
    wxString key;
    for (const unsigned char byte : bytes)
        key += wxString::Format("%02x", byte);
    OPENSSL_cleanse(bytes, sizeof bytes);
    return key;
}

} // namespace

struct UpdateServer::Client
{
    wxSocketBase* socket = nullptr; // destroyed by Close
    std::unique_ptr<UpdateStream> stream;
    /// When the client must have connected, or finished the message it began; max when it
    /// has nothing pending.
    Clock::time_point deadline = Clock::time_point::max();
};

UpdateServer::UpdateServer()
    : m_server(nullptr, DestroySocket), m_timer(this), m_shutDown(EndMainLoop), m_disconnected(EndMainLoop)
{
    Bind(wxEVT_SOCKET, &UpdateServer::OnServerEvent, this, ServerId);
    Bind(wxEVT_SOCKET, &UpdateServer::OnClientEvent, this, ClientId);
    Bind(wxEVT_TIMER, &UpdateServer::OnTimer, this);
}

UpdateServer::~UpdateServer()
{
    m_timer.Stop();
    while (!m_clients.empty())
        Close(m_clients.begin()->first);
    Disconnect();
}

bool UpdateServer::Create(const wxString& service)
{
    unsigned long port = 0;
    if (!service.ToULong(&port) || port > 65535)
    {
        wxLogError("The update service port \"%s\" is not a port number.", service);
        return false;
    }
    m_key = MakeKey();
    if (m_key.empty())
    {
        wxLogError("The update service cannot make its key: the system has no random bytes to give.");
        return false;
    }
    wxIPV4address address;
    address.Hostname("127.0.0.1");
    address.Service(static_cast<unsigned short>(port));
    m_server.reset(new wxSocketServer(address, wxSOCKET_NOWAIT | wxSOCKET_REUSEADDR));
    if (!m_server->IsOk())
    {
        wxLogError("The update service cannot listen on 127.0.0.1:%s.", service);
        m_server.reset();
        return false;
    }
    // The toolkit listens with a queue of a few connections, which a handful of clients that
    // connect at once fill: the update program's connection would then fail.
    ::listen(static_cast<int>(m_server->GetSocket()), SOMAXCONN);
    m_server->SetEventHandler(*this, ServerId);
    m_server->SetNotify(wxSOCKET_CONNECTION_FLAG);
    m_server->Notify(true);
    wxLogMessage("The update service listens on 127.0.0.1:%d.", GetPort());
    return true;
}

int UpdateServer::GetPort() const
{
    wxIPV4address local;
    if (!m_server || !m_server->GetLocal(local))
        return 0;
    return local.Service();
}

wxString UpdateServer::GetKeyedTopic() const { return wxString(Topic) + " " + m_key; }

bool UpdateServer::IsKeyedTopic(const wxString& topic, const wxString& key)
{
    if (key.empty())
        return false;
    // The converted bytes live as long as their string: both strings are kept.
    const wxString keyed = wxString(Topic) + " " + key;
    const wxScopedCharBuffer expected = keyed.utf8_str();
    const wxScopedCharBuffer given = topic.utf8_str();
    return given.length() == expected.length() && CRYPTO_memcmp(given.data(), expected.data(), expected.length()) == 0;
}

UpdateConnection* UpdateServer::OnAcceptConnection(const wxString& topic)
{
    if (!IsKeyedTopic(topic, m_key))
        return nullptr;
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

void UpdateServer::OnServerEvent(wxSocketEvent&)
{
    while (m_server)
    {
        wxSocketBase* socket = m_server->Accept(false);
        if (!socket)
            return;
        size_t waiting = 0;
        wxSocketBase* longest = nullptr;
        Clock::time_point longestDeadline = Clock::time_point::max();
        for (const auto& [known, client] : m_clients)
            if (!client->stream->IsConnected())
            {
                ++waiting;
                if (client->deadline < longestDeadline)
                {
                    longestDeadline = client->deadline;
                    longest = known;
                }
            }
        if (waiting >= MaxClients && longest)
            Close(longest);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        client->deadline = Clock::now() + m_readTimeOut;
        // The client that connects to the topic takes the place of the one before: that
        // one's handler is the connection the new one replaces.
        client->stream = std::make_unique<UpdateStream>(
            [this, socket](const wxString& topic)
            {
                UpdateConnection* connection = OnAcceptConnection(topic);
                if (connection)
                {
                    std::vector<wxSocketBase*> replaced;
                    for (const auto& [other, known] : m_clients)
                        if (other != socket && known->stream->IsConnected())
                            replaced.push_back(other);
                    for (wxSocketBase* other : replaced)
                        Close(other);
                }
                return connection;
            });
        socket->SetFlags(wxSOCKET_NOWAIT);
        socket->SetEventHandler(*this, ClientId);
        socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
        socket->Notify(true);
        m_clients[socket] = std::move(client);
        WatchDeadlines();
    }
}

void UpdateServer::OnClientEvent(wxSocketEvent& event)
{
    const auto found = m_clients.find(event.GetSocket());
    if (found == m_clients.end())
        return;
    Client& client = *found->second;
    if (event.GetSocketEvent() == wxSOCKET_INPUT)
    {
        Read(client);
        return;
    }
    if (event.GetSocketEvent() == wxSOCKET_LOST)
    {
        // Gone without a word: the update program ended or failed, as if it disconnected.
        wxSocketBase* socket = client.socket;
        if (client.stream->IsConnected() && !client.stream->HasDisconnected() && m_connection)
        {
            Close(socket);
            m_connection->OnDisconnect();
        }
        else
            Close(socket);
    }
}

void UpdateServer::Read(Client& client)
{
    wxSocketBase* socket = client.socket;
    char buffer[16384];
    size_t total = 0;
    while (total < MaxReadAtOnce)
    {
        socket->Read(buffer, sizeof buffer);
        const size_t got = socket->LastReadCount();
        if (got == 0)
            break;
        total += got;
        const bool goesOn = client.stream->Feed(buffer, got);
        const std::string answer = client.stream->TakeAnswer();
        if (!answer.empty())
        {
            socket->Write(answer.data(), static_cast<wxUint32>(answer.size()));
            // A few bytes into an empty socket: a client that does not read its answers.
            if (socket->LastWriteCount() != answer.size())
            {
                Close(socket, "the client does not read its answers");
                return;
            }
        }
        if (!goesOn)
        {
            const wxString error = client.stream->GetError();
            Close(socket, error);
            return;
        }
    }
    if (client.stream->IsConnected())
    {
        if (!client.stream->HasPartialMessage())
            client.deadline = Clock::time_point::max();
        else if (client.deadline == Clock::time_point::max())
            client.deadline = Clock::now() + m_readTimeOut;
    }
    WatchDeadlines();
}

void UpdateServer::Close(wxSocketBase* socket, const wxString& reason)
{
    const auto found = m_clients.find(socket);
    if (found == m_clients.end())
        return;
    if (!reason.empty())
        wxLogWarning("The update service closed a connection: %s.", reason);
    socket->Notify(false);
    socket->Destroy();
    m_clients.erase(found);
}

void UpdateServer::WatchDeadlines()
{
    bool pending = false;
    for (const auto& [socket, client] : m_clients)
        pending = pending || client->deadline != Clock::time_point::max();
    if (pending && !m_timer.IsRunning())
        m_timer.Start(DeadlineTickMs);
    else if (!pending && m_timer.IsRunning())
        m_timer.Stop();
}

void UpdateServer::OnTimer(wxTimerEvent&)
{
    const Clock::time_point now = Clock::now();
    std::vector<std::pair<wxSocketBase*, bool>> late;
    for (const auto& [socket, client] : m_clients)
        if (client->deadline <= now)
            late.emplace_back(socket, client->stream->IsConnected());
    const long long ms = static_cast<long long>(m_readTimeOut.count());
    for (const auto& [socket, connected] : late)
        Close(socket, connected ? wxString::Format("the client did not finish its message within %lld ms", ms)
                                : wxString::Format("the client did not connect to a topic within %lld ms", ms));
    WatchDeadlines();
}

} // namespace Dravnel::Core
