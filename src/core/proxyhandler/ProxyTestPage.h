#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The page that a proxy has to fetch through itself to pass the proxy check: a style sheet
/// on a public web server whose body holds a known text. The server (scheme, host, port) is an
/// installation value: the installation file "rc/installation.ini" of the resources folder,
/// group "ProxyCheck", keys "Scheme" (default "http"), "Host" and "Port" (default 80). Path and
/// text are fixed.
class ProxyTestPage
{
public:
    static const char* const Path;
    static const char* const ExpectedText;

    /// A page that is not set: the check cannot run.
    ProxyTestPage() = default;
    ProxyTestPage(const wxString& scheme, const wxString& host, int port);

    /// Reads the installation file; without a usable server the page is not set, and why is
    /// logged quoting the value.
    static ProxyTestPage Read(const wxString& installationFile);

    /// True when scheme, host and port are given and the port is a TCP port.
    bool IsSet() const;
    /// "<scheme>://<host>:<port>/templates/system/css/system.css".
    wxString GetUrl() const;
    wxString GetExpectedText() const { return ExpectedText; }

private:
    wxString m_scheme;
    wxString m_host;
    int m_port = 0;
};

} // namespace Dravnel::Core
