#pragma once

#include <wx/string.h>

class wxFileConfig;

namespace Dravnel::Core
{

/// The page that a proxy has to fetch through itself to pass the proxy check: a style sheet
/// on a public web server whose body holds a known text. The server (scheme, host, port) is an
/// installation value: group "ProxyCheck" of the installation file, keys "Scheme" (default
/// "http"), "Host" and "Port" (default 80), which a user's own installation file may override
/// key by key. Path and text are fixed.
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
    /// Takes the keys of group "ProxyCheck" that the opened installation file gives; the
    /// others keep their value, or their default when they have none.
    void ReadKeys(wxFileConfig& config);
    /// Logs, quoting the values and their source, why the page cannot be used.
    void WarnUnusable(const wxString& source) const;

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
