/*
 * Builds the installation's addresses in layers: built-in defaults, then the shipped file, then
 * the user's file. Each layer starts from a copy of the one before and uses its values as the
 * fallback for missing keys, so the order of the two reads decides which file wins. Warnings about
 * the result wait until both files are in.
 */
#include "core/model/ServiceInstallation.h"

#include "configuration/InstallationFile.h"
#include "data/StandardPaths.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

ServiceInstallation ServiceInstallation::Read()
{
    StandardPaths* paths = StandardPaths::GetInstance();
    wxFileName shipped(paths->GetResourcesDir(), "installation.ini");
    shipped.AppendDir("rc");
    ServiceInstallation values = Read(shipped.GetFullPath(), ServiceInstallation());
    wxString proxySource = wxString::Format("The installation file \"%s\"", shipped.GetFullPath());
    if (!shipped.FileExists())
        proxySource << " (absent)";
    // If the shipped file gives Endpoint and BaseUrl and this one only BaseUrl, Endpoint stays and
    // BaseUrl is replaced.
    const wxFileName own(paths->GetUserDataDir(), "installation.ini");
    if (own.FileExists())
    {
        values = Read(own.GetFullPath(), values);
        proxySource << wxString::Format(" with \"%s\"", own.GetFullPath());
    }
    // Tested only now, since the user's file may supply what the shipped one lacks; proxySource
    // tells the reader of the log which files were consulted.
    if (!values.m_proxyTestPage.IsSet())
        values.m_proxyTestPage.WarnUnusable(proxySource);
    // Either file may be missing; only a service nobody names is worth a warning.
    if (values.m_endpoint.empty())
        wxLogWarning("%s gives no content-service endpoint: the program cannot reach the service.", proxySource);
    return values;
}

ServiceInstallation ServiceInstallation::Read(const wxString& path, const ServiceInstallation& base)
{
    ServiceInstallation values = base;
    const std::unique_ptr<wxFileConfig> config = Configuration::InstallationFile::Open(path);
    if (!config)
    {
        // An absent file is normal and passes silently; only one that exists but cannot be opened
        // is reported. Either way the base values come back unchanged.
        if (wxFileName::FileExists(path))
            wxLogWarning("The installation file \"%s\" cannot be read: its addresses are not used.", path);
        return values;
    }
    config->SetPath("/Service");
    // The fallback applies only to a missing key: one that is present but empty replaces the
    // earlier value with an empty string.
    values.m_endpoint = config->Read("Endpoint", values.m_endpoint);
    values.m_accountUrl = config->Read("AccountUrl", values.m_accountUrl);
    values.m_mapServiceUrl = config->Read("MapServiceUrl", values.m_mapServiceUrl);
    values.m_baseUrl = config->Read("BaseUrl", values.m_baseUrl);
    values.m_downloadServer = config->Read("DownloadServer", values.m_downloadServer);
    values.m_updatePort = config->Read("UpdatePort", values.m_updatePort);
    values.m_caFile = config->Read("CaFile", values.m_caFile);
    values.m_translateServer = config->Read("TranslateServer", values.m_translateServer);
    values.m_proxyTestPage.ReadKeys(*config);
    return values;
}

} // namespace Dravnel::Core
