#pragma once

#include <functional>
#include <wx/sckipc.h>

namespace Dravnel::Core
{

/// Lets a second start of the program on the same data folder bring the running one to the
/// front instead of only ending: the toolkit's IPC server on a Unix socket in the data folder
/// (only its owner can reach it), topic "IPC RAISE"; an "Execute" on it runs the raise action
/// on the main thread. Main thread only.
class InstanceServer : public wxTCPServer
{
public:
    static constexpr const char* Topic = "IPC RAISE";
    /// The socket's name in the data folder.
    static constexpr const char* SocketName = "instance.socket";

    /// `raise` runs on the main thread for each request.
    explicit InstanceServer(std::function<void()> raise);
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    /// Listens on the socket `path` (a socket left by an earlier run is replaced); false, with
    /// a log line, when it cannot.
    bool Create(const wxString& path) override;
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

    /// The second start's side: asks the program listening on `path` to come to the front.
    /// False when none answers.
    static bool AskToRaise(const wxString& path);

private:
    std::function<void()> m_raise;
};

} // namespace Dravnel::Core
