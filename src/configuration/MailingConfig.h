#pragma once

#include "configuration/MailingInstallation.h"

#include <memory>
#include <wx/object.h>
#include <wx/variant.h>

namespace Poco::Crypto
{
class Cipher;
}

namespace Dravnel::Core
{
class IAccountStore;
}

namespace Dravnel::Configuration
{

class FieldInfo;

/// The typed view of the mail digest's settings (class "Mailing", and the recipient from
/// "Authentication"). Keeps the own account's SMTP password in the account store (the desktop
/// keyring), never in the settings: the field "Password" holds only a marker that one is kept,
/// or nothing (or, until the store can take it, the cipher text an older release kept there).
/// Answers with the shared account's fixed values while it is chosen, and raises an
/// updated flag on every change of an account field. One instance per process, made after the
/// settings store is filled; the store must outlive it. Main thread only.
class MailingConfig : public wxObject
{
public:
    static MailingConfig* GetInstance();
    static void Free();
    /// The installation file that the first GetInstance() reads ("rc/installation.ini" of the
    /// resources folder); set by the application object before that call.
    static void SetInstallationFile(const wxString& path);
    /// The account store that keeps the SMTP password (not owned; it must outlive the
    /// instance); set by the application object before the first GetInstance(). Without one
    /// no own password can be kept or read.
    static void SetAccountStore(Core::IAccountStore* store);
    /// What "Password" holds while the account store keeps a password.
    static const char* const PasswordKeptMarker;
    ~MailingConfig() override;
    MailingConfig(const MailingConfig&) = delete;
    MailingConfig& operator=(const MailingConfig&) = delete;

    bool IsActive() const;
    bool IsDefaultMailer() const;
    /// True once after a change of an account field; the call clears the flag.
    bool WasUpdate();
    /// Seconds between digests: 60 with the shared account.
    int GetTimeInterval() const;
    /// Offers in one digest: 100 with the shared account.
    int GetMaxMessagesInMail() const;
    wxString GetRecipient() const;
    /// `defaultAccount` forces the shared account's value whatever the setting says.
    wxString GetSender(bool defaultAccount) const;
    wxString GetSMTPServer(bool defaultAccount) const;
    int GetSMTPPort(bool defaultAccount) const;
    wxString GetLogin(bool defaultAccount) const;
    /// The password in clear: the shared account's deciphered from the installation (a value
    /// that cannot be deciphered is returned as given, with an error line), the own account's
    /// from the account store (empty when it cannot be read).
    wxString GetPassword(bool defaultAccount) const;
    /// The own account's password in clear, whichever account the settings choose (the
    /// settings screen tests an own account that is not saved yet).
    wxString GetOwnPassword() const;

    /// Listener of the plain account fields: raises the updated flag and accepts.
    bool SetValue(const wxVariant& value);
    /// Listener of "Password": puts the proposed text into the account store (an empty text
    /// removes the password) and replaces it in place by the marker, or by nothing; false,
    /// keeping the old value, when the store refuses.
    bool SetPassword(const wxVariant& value);

private:
    MailingConfig();
    bool UsesSharedAccount(bool defaultAccount) const;
    /// True when "Password" holds a value an older release stored there (cipher text).
    bool HoldsOlderPassword() const;
    /// Moves a password an older release left in "Password" into the account store, once, and
    /// makes the field tell whether the store keeps one.
    void TakeOverPassword();
    /// The clear text of an older release's stored password, or of the shared account's.
    wxString DecipherStored(const wxString& stored) const;
    bool Decipher(const wxString& cipherText, wxString& text, wxString& error) const;

    // Fields of the store, not owned.
    FieldInfo* m_useSendByMail;
    FieldInfo* m_dravnelAccount;
    FieldInfo* m_email;
    FieldInfo* m_sender;
    FieldInfo* m_smtpServer;
    FieldInfo* m_userName;
    FieldInfo* m_smtpPort;
    FieldInfo* m_password;
    FieldInfo* m_maxMsgsInMail;
    FieldInfo* m_sendTimeInterval;
    bool m_updated = false;
    /// Deciphers the shared account's password and an older release's stored one. Null when
    /// the installation gives no passphrase or the cipher cannot be made.
    std::unique_ptr<Poco::Crypto::Cipher> m_cipher;
    MailingInstallation m_installation;
    Core::IAccountStore* m_store; // not owned

    static MailingConfig* m_instance;
    static wxString m_installationFile;
    static Core::IAccountStore* m_accountStore;
};

} // namespace Dravnel::Configuration
