#pragma once

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class UrlFormatter;

/// HTTP method, protocol version, keep-alive, time-out and URL templates of a site, a
/// workflow or a command's settings. Owns its formatter.
class NetworkSettings
{
public:
    /// "POST", "HTTP/1.1", 10 seconds, no keep-alive, no formatter.
    NetworkSettings();
    /// No keep-alive and no formatter: the creator sets them.
    NetworkSettings(const wxString& httpMethod, const wxString& httpVersion, int timeout);
    ~NetworkSettings();
    NetworkSettings(const NetworkSettings&) = delete;
    NetworkSettings& operator=(const NetworkSettings&) = delete;

    /// The URL templates, or null.
    UrlFormatter* GetFormater() const { return m_formatter.get(); }
    /// Takes ownership; a formatter set before is deleted.
    void SetFormater(UrlFormatter* formatter);
    bool GetKeepAlive() const { return m_keepAlive; }
    void SetKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    /// "POST" or "GET".
    wxString GetHttpMethod() const { return m_httpMethod; }
    /// "HTTP/1.1" or "HTTP/1.0".
    wxString GetHttpVersion() const { return m_httpVersion; }
    /// Seconds.
    int GetTimeout() const { return m_timeout; }

private:
    std::unique_ptr<UrlFormatter> m_formatter;
    bool m_keepAlive = false;
    wxString m_httpMethod;
    wxString m_httpVersion;
    int m_timeout;
};

} // namespace Dravnel::Core
