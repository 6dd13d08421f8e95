#pragma once

#include "configuration/MailingInstallation.h"

#include <memory>
#include <wx/object.h>
#include <wx/variant.h>

namespace Poco::Crypto
{
class Cipher;
}

namespace Dravnel::Configuration
{

class FieldInfo;

/// The typed view of the mail digest's settings (class "Mailing", and the recipient from
/// "Authentication"). Keeps "Password" enciphered, answers with the shared account's fixed
/// values while it is chosen, and raises an updated flag on every change of an account field.
/// One instance per process, made after the settings store is filled; the store must outlive
/// it. Main thread only.
class MailingConfig : public wxObject
{
public:
    static MailingConfig* GetInstance();
    static void Free();
    /// The installation file that the first GetInstance() reads ("rc/installation.ini" of the
    /// resources folder); set by the application object before that call.
    static void SetInstallationFile(const wxString& path);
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
    /// The password in clear; a value that cannot be deciphered is returned as stored,
    /// with an error line.
    wxString GetPassword(bool defaultAccount) const;

    /// Listener of the plain account fields: raises the updated flag and accepts.
    bool SetValue(const wxVariant& value);
    /// Listener of "Password": replaces the proposed text by its cipher text in place; false,
    /// keeping the old value, when it cannot be enciphered.
    bool SetPassword(const wxVariant& value);

private:
    MailingConfig();
    bool UsesSharedAccount(bool defaultAccount) const;
    bool Encipher(const wxString& text, wxString& cipherText, wxString& error) const;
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
    /// Null when the installation gives no passphrase or the cipher cannot be made.
    std::unique_ptr<Poco::Crypto::Cipher> m_cipher;
    MailingInstallation m_installation;

    static MailingConfig* m_instance;
    static wxString m_installationFile;
};

} // namespace Dravnel::Configuration
