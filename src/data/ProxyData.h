#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// One proxy as the content service listed it.
class ProxyData
{
public:
    /// `extra` is the further text of the proxy record, stored as read.
    ProxyData(const wxString& host, int port, const wxString& login, const wxString& password, const wxString& extra);

    wxString GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    wxString GetLogin() const { return m_login; }
    wxString GetPassword() const { return m_password; }

private:
    bool m_usable;
    wxString m_host;
    int m_port;
    wxString m_login;
    wxString m_password;
    wxString m_extra;
};

} // namespace Dravnel::Core
