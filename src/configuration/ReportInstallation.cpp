/*
 * Reads the report server's values from the installation file and judges whether they suffice.
 * Read returns an object in every case; callers rely on HasServer to learn whether it can be used.
 */
#include "configuration/ReportInstallation.h"

#include "configuration/InstallationFile.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/log.h>

namespace Dravnel::Configuration
{

ReportInstallation::ReportInstallation(const wxString& host, int port, const wxString& login, const wxString& password)
    : m_host(host), m_port(port), m_login(login), m_password(password)
{
}

ReportInstallation ReportInstallation::Read(const wxString& path)
{
    ReportInstallation values;
    const std::unique_ptr<wxFileConfig> config = InstallationFile::Open(path);
    if (!config)
        return values;
    config->SetPath("/Report");
    values.m_host = config->Read("Host", wxString()).Strip(wxString::both);
    values.m_login = config->Read("Login", wxString());
    values.m_password = config->Read("Password", wxString());
    const wxString port = config->Read("Port", wxString()).Strip(wxString::both);
    // Preset so that an absent or blank port means 21. A given one must parse fully and lie in
    // range: "2121" is kept, while "70000" or "21x" is logged and becomes 0, which HasServer
    // rejects.
    long number = DefaultPort;
    if (!port.empty() && (!port.ToLong(&number) || number < 1 || number > 65535))
    {
        wxLogWarning("The installation file \"%s\" gives the report server port \"%s\", which is no port number.", path,
                     port);
        number = 0;
    }
    values.m_port = static_cast<int>(number);
    return values;
}

bool ReportInstallation::HasServer() const
{
    return !m_host.empty() && !m_login.empty() && !m_password.empty() && m_port >= 1 && m_port <= 65535;
}

} // namespace Dravnel::Configuration
