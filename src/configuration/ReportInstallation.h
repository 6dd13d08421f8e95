#pragma once

#include <wx/string.h>

namespace Dravnel::Configuration
{

/// The crash-report server as the installation gives it: group "Report" of the installation
/// file, keys "Host", "Port" (21 when absent), "Login" and "Password". Nothing of it is
/// built into the program; without host, login and password no report is sent.
class ReportInstallation
{
public:
    static constexpr int DefaultPort = 21;

    ReportInstallation() = default;
    ReportInstallation(const wxString& host, int port, const wxString& login, const wxString& password);

    /// Reads the file silently: what is missing stays empty. A port that is not a number
    /// from 1 to 65535 leaves the server unusable and is logged, quoting it.
    static ReportInstallation Read(const wxString& path);

    /// True when host, login and password are given and the port is usable.
    bool HasServer() const;

    const wxString& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    const wxString& GetLogin() const { return m_login; }
    /// Never logged.
    const wxString& GetPassword() const { return m_password; }

private:
    wxString m_host;
    int m_port = DefaultPort;
    wxString m_login;
    wxString m_password;
};

} // namespace Dravnel::Configuration
