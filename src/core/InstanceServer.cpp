/*
 * Passes a second start's request to the running program over the toolkit's IPC. The running side
 * listens through Create, gives each client on the right topic its own connection object, and that
 * object queues the raise action on the application's event loop. The second start's side is
 * AskToRaise, which connects, executes one command and disconnects.
 */
#include "core/InstanceServer.h"

#include <memory>
#include <wx/app.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

const char* const RaiseCommand = "raise";

/// One second start's request; the toolkit deletes it when the client goes.
class RaiseConnection : public wxTCPConnection
{
public:
    explicit RaiseConnection(std::function<void()> raise) : m_raise(std::move(raise)) {}

    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override
    {
        // Only the start must match: `raise` followed by a terminating zero passes too, while
        // `araise` is refused.
        if (std::string(static_cast<const char*>(data), size).rfind(RaiseCommand, 0) != 0)
            return false;
        wxLogMessage("A second start of the program asked for its window: it is brought to the front.");
        // After the request's own handling, so that the client is answered first.
        if (wxTheApp && m_raise)
            wxTheApp->CallAfter(m_raise);
        return true;
    }

private:
    std::function<void()> m_raise;
};

} // namespace

InstanceServer::InstanceServer(std::function<void()> raise) : m_raise(std::move(raise)) {}

bool InstanceServer::Create(const wxString& path)
{
    if (wxTCPServer::Create(path))
        return true;
    wxLogWarning("A second start cannot reach this program: the socket \"%s\" cannot be made.", path);
    return false;
}

wxConnectionBase* InstanceServer::OnAcceptConnection(const wxString& topic)
{
    return topic == Topic ? new RaiseConnection(m_raise) : nullptr;
}

bool InstanceServer::AskToRaise(const wxString& path)
{
    wxTCPClient client;
    // Null when nothing listens on the path or the topic is refused.
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", path, Topic));
    if (!connection)
        return false;
    const bool asked = connection->Execute(RaiseCommand);
    connection->Disconnect();
    return asked;
}

} // namespace Dravnel::Core
