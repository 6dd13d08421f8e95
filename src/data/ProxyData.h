#pragma once

#include <atomic>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One proxy of the content service's proxy list. Owned by the full list of the
/// process-wide proxy lists; every other holder only borrows it.
class ProxyData
{
public:
    /// `extra` is the rest of the proxy record, kept as read and not used by the proxy choice.
    ProxyData(const wxString& host, int port, const wxString& login, const wxString& password, const wxString& extra);

    const wxString& GetHost() const { return m_host; }
    /// The port as stored; network code takes it as 16 bits.
    int GetPort() const { return m_port; }
    const wxString& GetLogin() const { return m_login; }
    const wxString& GetPassword() const { return m_password; }
    /// Set when the record is made; cleared when a session opened through the proxy failed.
    /// Any thread may read or change it.
    bool IsUsable() const { return m_usable.load(); }
    void SetUsable(bool usable) { m_usable.store(usable); }

private:
    std::atomic<bool> m_usable{true};
    wxString m_host;
    int m_port;
    wxString m_login;
    wxString m_password;
    wxString m_extra;
};

} // namespace Dravnel::Core
