#include "core/model/ServiceInstallation.h"

#include "data/StandardPaths.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace Dravnel::Core
{

ServiceInstallation ServiceInstallation::Read()
{
    StandardPaths* paths = StandardPaths::GetInstance();
    wxFileName shipped(paths->GetResourcesDir(), "installation.ini");
    shipped.AppendDir("rc");
    ServiceInstallation base = Read(shipped.GetFullPath(), ServiceInstallation());
    base.m_proxyTestPage = ProxyTestPage::Read(shipped.GetFullPath());
    const wxFileName own(paths->GetUserDataDir(), "installation.ini");
    if (!own.FileExists())
        return base;
    return Read(own.GetFullPath(), base);
}

ServiceInstallation ServiceInstallation::Read(const wxString& path, const ServiceInstallation& base)
{
    ServiceInstallation values = base;
    std::unique_ptr<wxFileInputStream> stream;
    if (!path.empty() && wxFileName::FileExists(path))
        stream = std::make_unique<wxFileInputStream>(path);
    if (!stream || !stream->IsOk())
    {
        wxLogWarning("The installation file \"%s\" cannot be read: the content service's addresses stay unset.", path);
        return values;
    }

    // Read from a stream, so nothing is ever written back to the installation's file.
    wxFileConfig config(*stream, wxConvUTF8);
    config.SetExpandEnvVars(false);
    config.SetPath("/Service");
    values.m_endpoint = config.Read("Endpoint", values.m_endpoint);
    values.m_accountUrl = config.Read("AccountUrl", values.m_accountUrl);
    values.m_mapServiceUrl = config.Read("MapServiceUrl", values.m_mapServiceUrl);
    if (values.m_endpoint.empty())
        wxLogWarning("The installation file \"%s\" gives no content-service endpoint.", path);
    return values;
}

} // namespace Dravnel::Core
