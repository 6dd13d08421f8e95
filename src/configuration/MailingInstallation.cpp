/*
 * Reads the mail values of the installation into a plain value object. Read opens the file through
 * InstallationFile, copies four keys and logs what is missing, so a caller always gets an object
 * and asks HasPassphrase and HasSharedAccount what can be used.
 */
#include "configuration/MailingInstallation.h"

#include "configuration/InstallationFile.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Configuration
{

MailingInstallation MailingInstallation::Read(const wxString& path)
{
    MailingInstallation values;
    const std::unique_ptr<wxFileConfig> config = InstallationFile::Open(path);
    if (!config)
    {
        // An installation without the file has no shared account: nothing is wrong then.
        if (wxFileName::FileExists(path))
            wxLogWarning("The installation file \"%s\" cannot be read: the shared mail account is unavailable and "
                         "SMTP passwords of older settings files cannot be deciphered.",
                         path);
        else
            wxLogMessage("No installation file \"%s\": the shared mail account is unavailable.", path);
        return values;
    }

    // The reads below are relative to this group, so the path must be set first. A missing key
    // falls back to the empty string, which the Has methods take as not given.
    config->SetPath("/Mailing");
    values.m_passphrase = config->Read("Passphrase", wxString());
    values.m_sharedHost = config->Read("SharedHost", wxString());
    values.m_sharedAddress = config->Read("SharedAddress", wxString());
    values.m_sharedPassword = config->Read("SharedPassword", wxString());

    if (!values.HasPassphrase())
        wxLogMessage("The installation file \"%s\" gives no passphrase: SMTP passwords cannot be deciphered.", path);
    if (!values.HasSharedAccount())
        wxLogMessage("The installation file \"%s\" gives no complete shared mail account: the shared account is "
                     "unavailable, digests need an own SMTP account.",
                     path);
    return values;
}

// Does not look at the passphrase: an account can count as complete while its password cannot be
// deciphered.
bool MailingInstallation::HasSharedAccount() const
{
    return !m_sharedHost.empty() && !m_sharedAddress.empty() && !m_sharedPassword.empty();
}

} // namespace Dravnel::Configuration
