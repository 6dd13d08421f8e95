/*
 * Builds the address of the proxy test page from a scheme, host and port and decides whether they
 * are usable. Read opens the installation file, lets ReadKeys fill the values and logs through
 * WarnUnusable when IsSet rejects the result. Callers receive a page in either case and have to
 * ask IsSet before they use its URL.
 */
#include "core/proxyhandler/ProxyTestPage.h"

#include "configuration/InstallationFile.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/log.h>

namespace Dravnel::Core
{

const char* const ProxyTestPage::Path = "/templates/system/css/system.css";
const char* const ProxyTestPage::ExpectedText = "* Unpublished *";

namespace
{
const int HighestPort = 65535;
const long DefaultPort = 80;
} // namespace

ProxyTestPage::ProxyTestPage(const wxString& scheme, const wxString& host, int port)
    : m_scheme(scheme), m_host(host), m_port(port)
{
}

ProxyTestPage ProxyTestPage::Read(const wxString& installationFile)
{
    const std::unique_ptr<wxFileConfig> config = Configuration::InstallationFile::Open(installationFile);
    if (!config)
    {
        wxLogWarning("The installation file \"%s\" cannot be read: proxies cannot be checked.", installationFile);
        return ProxyTestPage();
    }
    ProxyTestPage page;
    page.ReadKeys(*config);
    if (!page.IsSet())
        page.WarnUnusable(wxString::Format("The installation file \"%s\"", installationFile));
    return page;
}

void ProxyTestPage::ReadKeys(wxFileConfig& config)
{
    // The path is state of the caller's config object, so it is put back after the group is read.
    const wxString before = config.GetPath();
    config.SetPath("/ProxyCheck");
    m_scheme = config.Read("Scheme", m_scheme.empty() ? wxString("http") : m_scheme);
    m_host = config.Read("Host", m_host);
    // The present port serves as the fallback: without a key, 8080 stays 8080 and 0 becomes 80. A
    // given value is taken unchecked, so 70000 is stored and only IsSet turns it down.
    m_port = static_cast<int>(config.ReadLong("Port", m_port > 0 ? static_cast<long>(m_port) : DefaultPort));
    config.SetPath(before);
}

void ProxyTestPage::WarnUnusable(const wxString& source) const
{
    // No host is the installation's choice not to use proxies: nothing for the user to mend.
    if (m_host.empty())
    {
        wxLogMessage("%s names no proxy test page: proxies are not checked and none is used.", source);
        return;
    }
    wxLogWarning("%s gives no usable proxy test page (scheme \"%s\", host \"%s\", port %d): proxies cannot be "
                 "checked.",
                 source, m_scheme, m_host, m_port);
}

bool ProxyTestPage::IsSet() const
{
    return !m_scheme.empty() && !m_host.empty() && m_port > 0 && m_port <= HighestPort;
}

// No check is made here: a page that is not set still yields a string, with an empty host and port
// 0.
wxString ProxyTestPage::GetUrl() const { return wxString::Format("%s://%s:%d%s", m_scheme, m_host, m_port, Path); }

} // namespace Dravnel::Core
