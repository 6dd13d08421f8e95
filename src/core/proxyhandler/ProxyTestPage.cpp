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
}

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
    config->SetPath("/ProxyCheck");
    ProxyTestPage page(config->Read("Scheme", "http"), config->Read("Host", wxString()),
                       static_cast<int>(config->ReadLong("Port", 80L)));
    if (!page.IsSet())
        wxLogWarning("The installation file \"%s\" gives no usable proxy test page (scheme \"%s\", host \"%s\", "
                     "port %d): proxies cannot be checked.",
                     installationFile, page.m_scheme, page.m_host, page.m_port);
    return page;
}

bool ProxyTestPage::IsSet() const
{
    return !m_scheme.empty() && !m_host.empty() && m_port > 0 && m_port <= HighestPort;
}

wxString ProxyTestPage::GetUrl() const { return wxString::Format("%s://%s:%d%s", m_scheme, m_host, m_port, Path); }

} // namespace Dravnel::Core
