#pragma once

#include "core/proxyhandler/ProxyTestPage.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// The addresses the installation supplies for the content service, the maker's pages and the
/// proxy test page: groups "Service" and "ProxyCheck" of "rc/installation.ini" in the
/// resources folder, overridden key by key by "installation.ini" in the user data folder.
class ServiceInstallation
{
public:
    ServiceInstallation() = default;

    /// Reads the installation file and then the user's override; a missing file or key
    /// leaves the value from before (empty at first), logged once; an unusable proxy test
    /// page is logged once, after both files.
    static ServiceInstallation Read();
    /// Reads one file over the values given; keys it lacks keep their value.
    static ServiceInstallation Read(const wxString& path, const ServiceInstallation& base);

    /// The content service's HTTPS address (".../api.aspx").
    const wxString& GetEndpoint() const { return m_endpoint; }
    /// The maker's account page for the interface language, without a query.
    const wxString& GetAccountUrl() const { return m_accountUrl; }
    /// Scheme, host and port of the map picture service, without a path.
    const wxString& GetMapServiceUrl() const { return m_mapServiceUrl; }

    /// The maker's web site (scheme, host and port, no path); the language folder and the page
    /// paths are appended to it.
    const wxString& GetBaseUrl() const { return m_baseUrl; }
    /// The download server of the update package (scheme, host and port, no path).
    const wxString& GetDownloadServer() const { return m_downloadServer; }
    /// The loopback TCP port of the update service during an update run ("4242" by default).
    const wxString& GetUpdatePort() const { return m_updatePort; }
    /// Scheme, host and port of the machine-translation service, without a path.
    const wxString& GetTranslateServer() const { return m_translateServer; }
    /// A PEM file of certificate authorities trusted besides the system's; empty for none.
    const wxString& GetCaFile() const { return m_caFile; }

    /// The page every proxy must fetch to pass the proxy check.
    const ProxyTestPage& GetProxyTestPage() const { return m_proxyTestPage; }
    void SetProxyTestPage(const ProxyTestPage& page) { m_proxyTestPage = page; }

    void SetEndpoint(const wxString& endpoint) { m_endpoint = endpoint; }
    void SetAccountUrl(const wxString& url) { m_accountUrl = url; }
    void SetMapServiceUrl(const wxString& url) { m_mapServiceUrl = url; }
    void SetBaseUrl(const wxString& url) { m_baseUrl = url; }
    void SetDownloadServer(const wxString& url) { m_downloadServer = url; }
    void SetUpdatePort(const wxString& port) { m_updatePort = port; }
    void SetCaFile(const wxString& path) { m_caFile = path; }
    void SetTranslateServer(const wxString& url) { m_translateServer = url; }

private:
    wxString m_endpoint;
    wxString m_accountUrl;
    wxString m_mapServiceUrl;
    wxString m_baseUrl;
    wxString m_downloadServer;
    wxString m_updatePort = "4242";
    wxString m_caFile;
    wxString m_translateServer;
    ProxyTestPage m_proxyTestPage;
};

} // namespace Dravnel::Core
