#include "configuration/MailingConfig.h"

#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <Poco/Base64Encoder.h>
#include <clocale>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Dravnel::Configuration;
using Dravnel::Test::LogCapture;
using Dravnel::Test::LogLine;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

namespace
{

const std::string passphrase = "k3y4test0nly";
const char invalidPassword[] = "Invalid password of SMTP server. Description:";

// The stored form computed with OpenSSL alone, in a library context of its own so that the
// program still has to make DES available in the default one: EVP_BytesToKey with MD5, no
// salt and 2000 rounds; DES-ECB with PKCS#5 padding; Base64 in 72-character CR LF lines.
std::string ReferenceCipherText(const std::string& clear)
{
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(context, "default");
    EVP_CIPHER* des = EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
    EVP_MD* md5 = EVP_MD_fetch(context, "MD5", nullptr);
    unsigned char key[EVP_MAX_KEY_LENGTH] = {};
    unsigned char iv[EVP_MAX_IV_LENGTH] = {};
    EVP_BytesToKey(des, md5, nullptr, reinterpret_cast<const unsigned char*>(passphrase.data()),
                   static_cast<int>(passphrase.size()), 2000, key, iv);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(clear.size() + 16);
    int written = 0, last = 0;
    EVP_EncryptInit_ex2(cipher, des, key, nullptr, nullptr);
    EVP_EncryptUpdate(cipher, out.data(), &written, reinterpret_cast<const unsigned char*>(clear.data()),
                      static_cast<int>(clear.size()));
    EVP_EncryptFinal_ex(cipher, out.data() + written, &last);
    EVP_CIPHER_CTX_free(cipher);
    EVP_MD_free(md5);
    EVP_CIPHER_free(des);
    OSSL_PROVIDER_unload(standard);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);

    std::ostringstream text;
    Poco::Base64Encoder encoder(text);
    encoder.write(reinterpret_cast<const char*>(out.data()), written + last);
    encoder.close();
    return text.str();
}

class MailingSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string installation = "[Mailing]\nPassphrase=" + passphrase +
                                         "\nSharedHost=smtp.shared.test\nSharedAddress=digest@shared.test\n"
                                         "SharedPassword=" +
                                         ReferenceCipherText("shared-secret") + "\n";
        ASSERT_TRUE(WriteBytes(dir.File("installation.ini"), installation));
        MailingConfig::SetInstallationFile(dir.File("installation.ini"));
        SettingsFile::CompleteFromDefault(Settings::GetInstance());
    }
    void TearDown() override
    {
        MailingConfig::Free();
        MailingConfig::SetInstallationFile(wxString());
        delete Settings::GetInstance();
    }
    static FieldInfo* Field(const wxString& name) { return Settings::GetInstance()->GetField("Mailing", name); }
    static void UseOwnAccount() { Field("DravnelAccount")->GetValue() = false; }

    TempDir dir;
};

} // namespace

TEST_F(MailingSettings, SharedAccountAnswersWithItsFixedValues)
{
    Field("SmtpPort")->GetValue() = 587L;
    Field("SendTimeInterval")->GetValue() = 300L;
    Field("MaxMsgsInMail")->GetValue() = 20L;
    Field("SmptServer")->GetValue() = "smtp.own.test";
    Field("UserName")->GetValue() = "me";
    Field("Sender")->GetValue() = "me@own.test";
    MailingConfig* mailing = MailingConfig::GetInstance();

    // The shared account chosen by the setting, or forced by the flag with the own one chosen.
    for (bool chosen : {true, false})
    {
        Field("DravnelAccount")->GetValue() = chosen;
        EXPECT_EQ(chosen, mailing->IsDefaultMailer());
        EXPECT_EQ(2525, mailing->GetSMTPPort(true));
        EXPECT_EQ("smtp.shared.test", mailing->GetSMTPServer(true));
        EXPECT_EQ("digest@shared.test", mailing->GetLogin(true));
        EXPECT_EQ("Dravnel<digest@shared.test>", mailing->GetSender(true));
        EXPECT_EQ("shared-secret", mailing->GetPassword(true));
    }

    Field("DravnelAccount")->GetValue() = true;
    EXPECT_EQ(2525, mailing->GetSMTPPort(false));
    EXPECT_EQ(60, mailing->GetTimeInterval());
    EXPECT_EQ(100, mailing->GetMaxMessagesInMail());
    EXPECT_EQ("Dravnel<digest@shared.test>", mailing->GetSender(false));

    UseOwnAccount();
    EXPECT_EQ(587, mailing->GetSMTPPort(false));
    EXPECT_EQ(300, mailing->GetTimeInterval());
    EXPECT_EQ(20, mailing->GetMaxMessagesInMail());
    EXPECT_EQ("smtp.own.test", mailing->GetSMTPServer(false));
    EXPECT_EQ("me", mailing->GetLogin(false));
    EXPECT_EQ("me@own.test", mailing->GetSender(false));
    EXPECT_EQ("-", mailing->GetRecipient());
}

TEST_F(MailingSettings, PasswordIsStoredInTheCipherTextForm)
{
    UseOwnAccount();
    MailingConfig* mailing = MailingConfig::GetInstance();
    LogCapture log;
    // An empty password is one padding block: 8 bytes, 12 Base64 characters.
    const std::string longPassword(60, 'p');
    for (const std::string& clear : {std::string("s3cret pass"), std::string(), longPassword})
    {
        ASSERT_TRUE(Field("Password")->SetValue(wxVariant("previous")));
        ASSERT_TRUE(Field("Password")->SetValue(wxVariant(wxString::FromAscii(clear.c_str())))) << clear;
        const wxString stored = Field("Password")->GetValue().GetString();
        EXPECT_EQ(ReferenceCipherText(clear), stored.utf8_string()) << clear;
        EXPECT_EQ(clear, mailing->GetPassword(false).utf8_string());
    }
    EXPECT_EQ(12u, ReferenceCipherText("").size());
    const wxString longCipherText = Field("Password")->GetValue().GetString();
    EXPECT_GT(longCipherText.size(), 72u);
    EXPECT_TRUE(longCipherText.Contains("\r\n"));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(MailingSettings, StoredTextThatIsNoCipherTextIsReturnedWithOneErrorLine)
{
    UseOwnAccount();
    MailingConfig* mailing = MailingConfig::GetInstance();
    for (const wxString& stored : {wxString("hunter2"), wxString(), wxString("QUJDREVGR0g=")})
    {
        Field("Password")->GetValue() = stored;
        LogCapture log;
        EXPECT_EQ(stored, mailing->GetPassword(false));
        const std::vector<wxString> errors = log.Texts();
        ASSERT_EQ(1u, errors.size()) << stored;
        EXPECT_TRUE(errors[0].StartsWith(invalidPassword)) << errors[0];
        if (!stored.empty())
        {
            EXPECT_FALSE(errors[0].Contains(stored)) << "the stored password must not be logged";
        }
    }
}

TEST_F(MailingSettings, AccountChangesRaiseTheUpdatedFlagOnce)
{
    MailingConfig* mailing = MailingConfig::GetInstance();
    EXPECT_FALSE(mailing->WasUpdate());

    EXPECT_TRUE(Field("UseSendByMail")->SetValue(wxVariant(true)));
    EXPECT_TRUE(mailing->IsActive());
    EXPECT_FALSE(mailing->WasUpdate());

    const std::pair<wxString, wxVariant> changes[] = {
        {"SmtpPort", wxVariant(465L)},          {"MaxMsgsInMail", wxVariant(7L)},
        {"SendTimeInterval", wxVariant(90L)},   {"Sender", wxVariant("me@own.test")},
        {"SmptServer", wxVariant("smtp.test")}, {"UserName", wxVariant("me")},
        {"DravnelAccount", wxVariant(false)},   {"Password", wxVariant("pw")}};
    for (const auto& [name, value] : changes)
    {
        EXPECT_TRUE(Field(name)->SetValue(value)) << name;
        EXPECT_TRUE(mailing->WasUpdate()) << name;
        EXPECT_FALSE(mailing->WasUpdate()) << name;
    }
    EXPECT_EQ(7, mailing->GetMaxMessagesInMail());
    EXPECT_EQ(90, mailing->GetTimeInterval());

    // The cipher text offered back unchanged reaches no listener and is not enciphered again.
    const wxString cipherText = Field("Password")->GetValue().GetString();
    EXPECT_TRUE(Field("Password")->SetValue(wxVariant(cipherText)));
    EXPECT_EQ(cipherText, Field("Password")->GetValue().GetString());
    EXPECT_FALSE(mailing->WasUpdate());
}

TEST_F(MailingSettings, FreeUnregistersTheListeners)
{
    MailingConfig::GetInstance();
    MailingConfig::Free();
    EXPECT_TRUE(Field("Password")->SetValue(wxVariant("plain")));
    EXPECT_EQ("plain", Field("Password")->GetValue().GetString());
}

TEST_F(MailingSettings, PasswordThatCannotBeMadeEightBitIsRefused)
{
    UseOwnAccount();
    MailingConfig::GetInstance();
    const std::string previousLocale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    LogCapture log;
    EXPECT_FALSE(Field("Password")->SetValue(wxVariant(wxString::FromUTF8("пароль"))));
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    EXPECT_EQ("", Field("Password")->GetValue().GetString());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].StartsWith(invalidPassword));
}

TEST(MailingInstallationMissing, SharedAccountIsUnavailableAndPasswordsAreRefused)
{
    TempDir dir;
    SettingsFile::CompleteFromDefault(Settings::GetInstance());
    MailingConfig::SetInstallationFile(dir.File("installation.ini"));
    LogCapture log;
    MailingConfig* mailing = MailingConfig::GetInstance();
    const std::vector<wxString> warnings = log.Texts(wxLOG_Warning);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_TRUE(warnings[0].Contains("the shared mail account is unavailable")) << warnings[0];

    EXPECT_EQ(60, mailing->GetTimeInterval());
    EXPECT_EQ(2525, mailing->GetSMTPPort(true));
    EXPECT_EQ("", mailing->GetSMTPServer(true));
    EXPECT_EQ("", mailing->GetPassword(true));

    FieldInfo* password = Settings::GetInstance()->GetField("Mailing", "Password");
    EXPECT_FALSE(password->SetValue(wxVariant("secret")));
    EXPECT_EQ("", password->GetValue().GetString());
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("secret")) << line.text;

    MailingConfig::Free();
    MailingConfig::SetInstallationFile(wxString());
    delete Settings::GetInstance();
}
