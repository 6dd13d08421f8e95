#include "configuration/MailingConfig.h"

#include "configuration/Settings.h"
#include "core/authent/IAccountStore.h"

#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <Poco/Exception.h>
#include <exception>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Configuration
{

namespace
{

const int sharedPort = 2525;
const int sharedTimeInterval = 60;
const int sharedMaxMessages = 100;
const char cipherName[] = "des-ecb";
const int keyIterations = 2000;

// The shared account's password comes enciphered with the installation's passphrase, and older
// releases kept the own account's password in the settings file in the same form.
// OpenSSL 3 keeps DES in its "legacy" provider, which is not loaded by default; Poco 1.11 does
// not check the cipher context it sets up and crashes on the first use of an unavailable cipher,
// so the cipher is only made once DES is there. Loading a provider by hand stops OpenSSL from
// loading "default" on its own, so both are loaded, once per process and only when DES is not
// already available (a system configuration may load them). They stay loaded until exit.
bool MakeDesAvailable()
{
    static const bool available = []
    {
        if (EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr))
        {
            EVP_CIPHER_free(des);
            return true;
        }
        // Held for the life of the process.
        static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* const standard = OSSL_PROVIDER_load(nullptr, "default");
        if (!legacy || !standard)
            wxLogError("Cannot load the OpenSSL \"legacy\" and \"default\" providers: the DES cipher of SMTP "
                       "passwords is unavailable.");
        return legacy != nullptr && standard != nullptr;
    }();
    return available;
}

FieldInfo* Lookup(const wxString& className, const wxString& fieldName)
{
    FieldInfo* field = Settings::GetInstance()->GetField(className, fieldName);
    wxASSERT_MSG(field, "the built-in default settings hold every mailing field");
    return field;
}

wxString Text(FieldInfo* field) { return field ? field->GetValue().GetString() : wxString(); }

long Number(FieldInfo* field) { return field ? field->GetValue().GetLong() : 0; }

bool Flag(FieldInfo* field) { return field && field->GetValue().GetBool(); }

} // namespace

MailingConfig* MailingConfig::m_instance = nullptr;
wxString MailingConfig::m_installationFile;
Core::IAccountStore* MailingConfig::m_accountStore = nullptr;
const char* const MailingConfig::PasswordKeptMarker = "(kept in the keyring)";

MailingConfig* MailingConfig::GetInstance()
{
    if (!m_instance)
        m_instance = new MailingConfig();
    return m_instance;
}

void MailingConfig::Free() { delete m_instance; }

void MailingConfig::SetInstallationFile(const wxString& path) { m_installationFile = path; }

void MailingConfig::SetAccountStore(Core::IAccountStore* store) { m_accountStore = store; }

MailingConfig::MailingConfig()
    : m_useSendByMail(Lookup("Mailing", "UseSendByMail")), m_dravnelAccount(Lookup("Mailing", "DravnelAccount")),
      m_email(Lookup("Authentication", "EmailValue")), m_sender(Lookup("Mailing", "Sender")),
      m_smtpServer(Lookup("Mailing", "SmptServer")), m_userName(Lookup("Mailing", "UserName")),
      m_smtpPort(Lookup("Mailing", "SmtpPort")), m_password(Lookup("Mailing", "Password")),
      m_maxMsgsInMail(Lookup("Mailing", "MaxMsgsInMail")), m_sendTimeInterval(Lookup("Mailing", "SendTimeInterval")),
      m_store(m_accountStore)
{
    for (FieldInfo* field :
         {m_dravnelAccount, m_sender, m_smtpServer, m_userName, m_smtpPort, m_maxMsgsInMail, m_sendTimeInterval})
        if (field)
            field->AddListener(this, &MailingConfig::SetValue);
    if (m_password)
        m_password->AddListener(this, &MailingConfig::SetPassword);
    m_updated = false;

    m_installation = MailingInstallation::Read(m_installationFile);
    if (m_installation.HasPassphrase() && MakeDesAvailable())
    {
        try
        {
            Poco::Crypto::CipherKey key(cipherName, m_installation.GetPassphrase().utf8_string(), std::string(),
                                        keyIterations);
            m_cipher.reset(Poco::Crypto::CipherFactory::defaultFactory().createCipher(key));
        }
        catch (const Poco::Exception& e)
        {
            wxLogError("Cannot make the cipher of SMTP passwords: %s", wxString::FromUTF8(e.displayText()));
        }
    }
    TakeOverPassword();
}

MailingConfig::~MailingConfig()
{
    for (FieldInfo* field : {m_dravnelAccount, m_sender, m_smtpServer, m_userName, m_smtpPort, m_password,
                             m_maxMsgsInMail, m_sendTimeInterval})
        if (field)
            field->RemoveSetObject(this);
    if (m_instance == this)
        m_instance = nullptr;
}

bool MailingConfig::IsActive() const { return Flag(m_useSendByMail); }

bool MailingConfig::IsDefaultMailer() const { return Flag(m_dravnelAccount); }

bool MailingConfig::WasUpdate()
{
    const bool updated = m_updated;
    m_updated = false;
    return updated;
}

int MailingConfig::GetTimeInterval() const
{
    return IsDefaultMailer() ? sharedTimeInterval : static_cast<int>(Number(m_sendTimeInterval));
}

int MailingConfig::GetMaxMessagesInMail() const
{
    return IsDefaultMailer() ? sharedMaxMessages : static_cast<int>(Number(m_maxMsgsInMail));
}

wxString MailingConfig::GetRecipient() const { return Text(m_email); }

bool MailingConfig::UsesSharedAccount(bool defaultAccount) const { return defaultAccount || IsDefaultMailer(); }

wxString MailingConfig::GetSender(bool defaultAccount) const
{
    if (UsesSharedAccount(defaultAccount))
        return wxGetTranslation("Dravnel") + "<" + m_installation.GetSharedAddress() + ">";
    return Text(m_sender);
}

wxString MailingConfig::GetSMTPServer(bool defaultAccount) const
{
    return UsesSharedAccount(defaultAccount) ? m_installation.GetSharedHost() : Text(m_smtpServer);
}

int MailingConfig::GetSMTPPort(bool defaultAccount) const
{
    return UsesSharedAccount(defaultAccount) ? sharedPort : static_cast<int>(Number(m_smtpPort));
}

wxString MailingConfig::GetLogin(bool defaultAccount) const
{
    return UsesSharedAccount(defaultAccount) ? m_installation.GetSharedAddress() : Text(m_userName);
}

wxString MailingConfig::GetPassword(bool defaultAccount) const
{
    if (UsesSharedAccount(defaultAccount))
    {
        if (!m_installation.HasSharedAccount())
        {
            wxLogError("The shared mail account is not installed: it has no password.");
            return wxString();
        }
        return DecipherStored(m_installation.GetSharedPassword());
    }
    return GetOwnPassword();
}

wxString MailingConfig::GetOwnPassword() const
{
    // Still there when it could not be moved into the account store at start.
    if (HoldsOlderPassword())
        return DecipherStored(Text(m_password));
    wxString password;
    if (!m_store)
        wxLogError("No account store keeps the SMTP password.");
    else
        m_store->LoadMailPassword(password);
    return password;
}

bool MailingConfig::SetValue(const wxVariant&)
{
    m_updated = true;
    return true;
}

bool MailingConfig::SetPassword(const wxVariant& value)
{
    if (!m_store)
    {
        wxLogError("No account store keeps the SMTP password: the password is not changed.");
        return false;
    }
    const wxString password = value.GetString();
    if (!m_store->SaveMailPassword(password))
        return false;
    m_updated = true;
    // The field stores the proposed value after the listeners accept it, so its data is
    // changed in place: the clear text never reaches the settings.
    wxString shown = password.empty() ? wxString() : wxString(PasswordKeptMarker);
    value.GetData()->Read(shown);
    return true;
}

bool MailingConfig::HoldsOlderPassword() const
{
    const wxString stored = Text(m_password);
    return !stored.empty() && stored != PasswordKeptMarker;
}

void MailingConfig::TakeOverPassword()
{
    if (!m_password || !m_store)
        return;
    wxString kept;
    // An unreachable store changes nothing: an older password stays where it is, is used from
    // there meanwhile and is moved at a later start.
    if (!m_store->LoadMailPassword(kept))
        return;
    if (HoldsOlderPassword() && !kept.empty())
    {
        // The settings file was not written since the password was moved: the store holds the
        // newer one.
        wxLogMessage("An older copy of the SMTP password is removed from the settings: the keyring keeps it.");
    }
    else if (HoldsOlderPassword())
    {
        if (!m_cipher)
        {
            wxLogError("The SMTP password of an older settings file cannot be moved to the keyring: the "
                       "installation gives no passphrase to decipher it.");
            return;
        }
        kept = DecipherStored(Text(m_password));
        if (!m_store->SaveMailPassword(kept))
            return;
        wxLogMessage("The SMTP password was moved from the settings file to the keyring.");
    }
    // In place: no listener runs, so the store is not written again.
    m_password->GetValue() = kept.empty() ? wxString() : wxString(PasswordKeptMarker);
}

wxString MailingConfig::DecipherStored(const wxString& stored) const
{
    wxString clear, error;
    if (!Decipher(stored, clear, error))
    {
        wxLogError("Invalid password of SMTP server. Description:%s", error);
        return stored;
    }
    return clear;
}

bool MailingConfig::Decipher(const wxString& cipherText, wxString& text, wxString& error) const
{
    if (!m_cipher)
    {
        error = "the installation gives no cipher for SMTP passwords";
        return false;
    }
    try
    {
        const std::string clear = m_cipher->decryptString(cipherText.utf8_string(), Poco::Crypto::Cipher::ENC_BASE64);
        text = wxString(clear.data(), wxConvLibc, clear.size());
        if (!clear.empty() && text.empty())
        {
            error = "the deciphered password is no text of the current locale";
            return false;
        }
        return true;
    }
    catch (const Poco::Exception& e)
    {
        error = wxString::FromUTF8(e.displayText());
        return false;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

} // namespace Dravnel::Configuration
