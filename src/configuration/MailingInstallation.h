#pragma once

#include <wx/string.h>

namespace Dravnel::Configuration
{

/// Values that the installation supplies beside the program and that are never settings
/// fields nor compiled in: the shared mail account (SMTP host, address, enciphered password)
/// and the passphrase of its cipher, which also deciphers the SMTP password that older
/// releases kept in the settings file. They live in the
/// installation file "rc/installation.ini" of the resources folder, group "Mailing", keys
/// "Passphrase", "SharedHost", "SharedAddress" and "SharedPassword".
class MailingInstallation
{
public:
    MailingInstallation() = default;

    /// Reads the file; what is missing stays empty and is logged once, never quoting a value.
    static MailingInstallation Read(const wxString& path);

    bool HasPassphrase() const { return !m_passphrase.empty(); }
    /// True when host, address and enciphered password are all given.
    bool HasSharedAccount() const;

    const wxString& GetPassphrase() const { return m_passphrase; }
    const wxString& GetSharedHost() const { return m_sharedHost; }
    const wxString& GetSharedAddress() const { return m_sharedAddress; }
    /// Enciphered under the passphrase, Base64, the form older releases kept in "Mailing"."Password".
    const wxString& GetSharedPassword() const { return m_sharedPassword; }

private:
    wxString m_passphrase;
    wxString m_sharedHost;
    wxString m_sharedAddress;
    wxString m_sharedPassword;
};

} // namespace Dravnel::Configuration
