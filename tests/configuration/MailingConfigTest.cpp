/*
 * Tests how MailingConfig answers for the shared and the user's own mail account, and where it
 * keeps the own password. Settings are changed either by assigning to GetValue(), which calls no
 * listener, or by SetValue, which lets MailingConfig react: it moves a password to the account
 * store and leaves a marker in the field. The fixture supplies an installation file, an in-memory
 * account store and default settings before the first MailingConfig::GetInstance. Passwords in the
 * form used by older settings files are produced independently by ReferenceCipherText, and
 * LogCapture is used to check that passwords stay out of the log.
 */
#include "configuration/MailingConfig.h"

#include "configuration/DefaultConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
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
using Dravnel::Core::MemoryAccountStore;
using Dravnel::Test::LogCapture;
using Dravnel::Test::LogLine;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

namespace
{

const std::string passphrase = "k3y4test0nly";
const char invalidPassword[] = "Invalid password of SMTP server. Description:";
// What the "Password" field holds in place of a password that is in the account store.
const wxString kept = MailingConfig::PasswordKeptMarker;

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
    // Without a salt the same passphrase gives the same key on every call, so equal clear text
    // gives equal cipher text.
    EVP_BytesToKey(des, md5, nullptr, reinterpret_cast<const unsigned char*>(passphrase.data()),
                   static_cast<int>(passphrase.size()), 2000, key, iv);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 8 bytes, so 16 spare ones are enough: the 10 bytes of "old-secret" become
    // 16, and empty text becomes one block of 8.
    std::vector<unsigned char> out(clear.size() + 16);
    int written = 0, last = 0;
    // ECB takes no initialisation vector, so the iv derived above is not passed on.
    EVP_EncryptInit_ex2(cipher, des, key, nullptr, nullptr);
    EVP_EncryptUpdate(cipher, out.data(), &written, reinterpret_cast<const unsigned char*>(clear.data()),
                      static_cast<int>(clear.size()));
    // The padded last block goes directly behind the bytes already written; the full length is
    // written + last.
    EVP_EncryptFinal_ex(cipher, out.data() + written, &last);
    // Released in reverse order: the fetched algorithms before their providers, and the library
    // context at the end.
    EVP_CIPHER_CTX_free(cipher);
    EVP_MD_free(md5);
    EVP_CIPHER_free(des);
    OSSL_PROVIDER_unload(standard);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);

    std::ostringstream text;
    Poco::Base64Encoder encoder(text);
    encoder.write(reinterpret_cast<const char*>(out.data()), written + last);
    // Base64 works on groups of three bytes; close writes out the remaining group with its "="
    // padding, which would otherwise be absent from the text.
    encoder.close();
    return text.str();
}

class MailingSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        // The encrypted password fits on one line of the ini file: the 13 bytes of "shared-secret"
        // are padded to 16, which makes 24 Base64 characters, well below the line length of 72.
        const std::string installation = "[Mailing]\nPassphrase=" + passphrase +
                                         "\nSharedHost=smtp.shared.test\nSharedAddress=digest@shared.test\n"
                                         "SharedPassword=" +
                                         ReferenceCipherText("shared-secret") + "\n";
        ASSERT_TRUE(WriteBytes(dir.File("installation.ini"), installation));
        // The file and the store are static settings of MailingConfig, so they are in place before
        // a test creates the instance.
        MailingConfig::SetInstallationFile(dir.File("installation.ini"));
        MailingConfig::SetAccountStore(&store);
        SettingsFile::CompleteFromDefault(Settings::GetInstance());
    }
    void TearDown() override
    {
        // Free takes the listeners off the fields, so it runs while Settings still exists. The
        // account store is then detached because it is a member of the fixture and ends with it.
        MailingConfig::Free();
        MailingConfig::SetInstallationFile(wxString());
        MailingConfig::SetAccountStore(nullptr);
        delete Settings::GetInstance();
    }
    static FieldInfo* Field(const wxString& name) { return Settings::GetInstance()->GetField("Mailing", name); }
    // Assigned directly, so no listener runs and the updated flag is not raised by this step.
    static void UseOwnAccount() { Field("DravnelAccount")->GetValue() = false; }
    // Reads the account store itself, past MailingConfig, to show what was really kept. A failure
    // set on the store has to be cleared first, since the load is expected to succeed.
    wxString KeptPassword()
    {
        wxString password;
        EXPECT_TRUE(store.LoadMailPassword(password));
        return password;
    }

    TempDir dir;
    MemoryAccountStore store;
};

// The secret must not be empty: every line contains the empty text, so the check would fail on any
// logged line.
void ExpectNotIn(const std::vector<LogLine>& lines, const wxString& secret)
{
    for (const LogLine& line : lines)
        EXPECT_FALSE(line.text.Contains(secret)) << line.text;
}

} // namespace

TEST_F(MailingSettings, SharedAccountAnswersWithItsFixedValues)
{
    // The own values differ from the shared ones, for example 587 against 2525, so each answer
    // shows which account it came from.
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
        // The argument true forces the shared account, so these answers are the same in the round
        // where the setting chooses the own one.
        EXPECT_EQ(2525, mailing->GetSMTPPort(true));
        EXPECT_EQ("smtp.shared.test", mailing->GetSMTPServer(true));
        EXPECT_EQ("digest@shared.test", mailing->GetLogin(true));
        EXPECT_EQ("Dravnel<digest@shared.test>", mailing->GetSender(true));
        EXPECT_EQ("shared-secret", mailing->GetPassword(true));
    }

    Field("DravnelAccount")->GetValue() = true;
    EXPECT_EQ(2525, mailing->GetSMTPPort(false));
    // The interval and the message limit take no flag and follow the setting alone: 60 and 100
    // here despite the stored 300 and 20, which count once the own account is chosen.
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

TEST_F(MailingSettings, PasswordIsKeptInTheAccountStoreOnly)
{
    UseOwnAccount();
    MailingConfig* mailing = MailingConfig::GetInstance();
    // Capturing starts after the instance exists, so the check for an empty log covers the
    // password changes alone.
    LogCapture log;
    const wxString path = dir.File("dravnel.config");
    for (const wxString& clear : {wxString("s3cret pass"), wxString(60, 'p'), wxString::FromUTF8("пароль")})
    {
        // SetValue runs the listener, which hands the clear text to the account store and puts the
        // marker into the field. The three cases cover a space, 60 characters and text outside
        // ASCII.
        ASSERT_TRUE(Field("Password")->SetValue(wxVariant(clear))) << clear;
        EXPECT_EQ(kept, Field("Password")->GetValue().GetString());
        EXPECT_EQ(clear, KeptPassword());
        EXPECT_EQ(clear, mailing->GetPassword(false));
        ASSERT_TRUE(SettingsFile::Save(path));
        EXPECT_EQ(std::string::npos, ReadBytes(path).find(clear.utf8_string())) << clear;
        ExpectNotIn(log.Lines(), clear);
    }
    EXPECT_TRUE(log.Texts().empty());

    // Emptying the field removes the password.
    ASSERT_TRUE(Field("Password")->SetValue(wxVariant(wxString())));
    // The marker stands for an existing password, so it must not remain once the password is
    // removed.
    EXPECT_EQ("", Field("Password")->GetValue().GetString());
    EXPECT_EQ("", KeptPassword());
    EXPECT_EQ("", mailing->GetPassword(false));
}

TEST_F(MailingSettings, PasswordChangeRefusedByTheStoreKeepsTheOldOne)
{
    UseOwnAccount();
    MailingConfig* mailing = MailingConfig::GetInstance();
    ASSERT_TRUE(Field("Password")->SetValue(wxVariant("first")));
    // Reading the flag also clears it; the check after the refused change would otherwise still
    // see this first one.
    EXPECT_TRUE(mailing->WasUpdate());
    store.SetFailure("the keyring is locked");
    LogCapture log;
    EXPECT_FALSE(Field("Password")->SetValue(wxVariant("second")));
    EXPECT_EQ(kept, Field("Password")->GetValue().GetString());
    EXPECT_FALSE(mailing->WasUpdate());
    // While the store cannot be read the answer is empty, neither the marker nor the refused
    // "second".
    EXPECT_EQ("", mailing->GetPassword(false));
    store.SetFailure(wxString());
    EXPECT_EQ("first", mailing->GetPassword(false));
    ExpectNotIn(log.Lines(), "second");
}

// What a settings file of an older release holds in "Password", and where the password is
// after the first start.
struct OlderPassword
{
    const char* name;
    std::string stored;
    // Password already in the account store before the start; empty for none.
    wxString keptBefore;
    bool storeFails;
    wxString keptAfter;
    // True if the field must still hold the old text because the move failed; otherwise it ends as
    // the marker, or empty if there is no password.
    bool fieldKeepsStored;
    wxString password;
    // Number of entries expected in log.Texts() once the password has been read.
    size_t errors;
};

TEST_F(MailingSettings, PasswordOfAnOlderSettingsFileIsMovedToTheStore)
{
    // The long case needs the line breaks: 60 characters are padded to 64 bytes, which give 88
    // Base64 characters and so a second line after the 72nd.
    const OlderPassword cases[] = {
        {"cipher text", ReferenceCipherText("old-secret"), "", false, "old-secret", false, "old-secret", 0},
        {"long cipher text with line breaks", ReferenceCipherText(std::string(60, 'o')), "", false, wxString(60, 'o'),
         false, wxString(60, 'o'), 0},
        {"cipher text of nothing", ReferenceCipherText(""), "", false, "", false, "", 0},
        // Moved before, but the file was not written since: the store holds the newer one.
        {"store keeps a newer one", ReferenceCipherText("old-secret"), "newer", false, "newer", false, "newer", 0},
        // Old releases used text that is no cipher text as it stands.
        {"clear text", "hunter2", "", false, "hunter2", false, "hunter2", 1},
        // Left where it is, used from there, moved at a later start.
        {"store unreachable", ReferenceCipherText("old-secret"), "", true, "", true, "old-secret", 1},
    };
    UseOwnAccount();
    for (const OlderPassword& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ends the instance of the previous case, so that GetInstance below goes through a new
        // start with the values prepared here.
        MailingConfig::Free();
        store.SetFailure(wxString());
        ASSERT_TRUE(store.SaveMailPassword(c.keptBefore));
        // Assigned directly, as if loaded from a file; SetValue would offer the text to the
        // listeners as a new password.
        Field("Password")->GetValue() = wxString::FromUTF8(c.stored);
        if (c.storeFails)
            store.SetFailure("no keyring");
        LogCapture log;
        MailingConfig* mailing = MailingConfig::GetInstance();
        EXPECT_EQ(c.password, mailing->GetPassword(false));
        EXPECT_EQ(c.errors, log.Texts().size());
        const wxString field = Field("Password")->GetValue().GetString();
        // Three outcomes: the unreachable store leaves the cipher text, the cipher text of nothing
        // leaves an empty field, and the other cases leave the marker.
        EXPECT_EQ(c.fieldKeepsStored ? wxString::FromUTF8(c.stored) : c.password.empty() ? wxString() : kept, field);
        // The failure is lifted before looking into the store; for the unreachable case this shows
        // that nothing was saved there.
        store.SetFailure(wxString());
        EXPECT_EQ(c.keptAfter, KeptPassword());
        if (!c.password.empty())
            ExpectNotIn(log.Lines(), c.password);
    }
}

TEST_F(MailingSettings, OlderSettingsFileLosesItsPasswordOnce)
{
    const std::string cipherText = ReferenceCipherText("old-secret");
    std::string older = dravnelDefaultConfig;
    const std::string empty = "<Password><string></string></Password>";
    older.replace(older.find(empty), empty.size(), "<Password><string>" + cipherText + "</string></Password>");
    // 30 is the length of the text searched for. Both searched texts must occur in the default
    // configuration, since replace throws std::out_of_range when find returns npos.
    older.replace(older.find("<DravnelAccount><bool>1</bool>"), 30, "<DravnelAccount><bool>0</bool>");
    const wxString path = dir.File("dravnel.config");
    ASSERT_TRUE(WriteBytes(path, older));
    // SetUp has already filled a store with defaults; removing it lets Load start from a new one.
    delete Settings::GetInstance();

    // The first round moves the password and says so in the log. The second loads the file saved
    // by the first, finds the marker and must answer the same password without a second move.
    for (int start = 0; start < 2; ++start)
    {
        LogCapture log;
        ASSERT_TRUE(SettingsFile::Load(path));
        EXPECT_EQ("old-secret", MailingConfig::GetInstance()->GetPassword(false)) << start;
        ASSERT_TRUE(SettingsFile::Save(path));
        EXPECT_EQ(start == 0, log.Contains("moved from the settings file to the keyring", wxLOG_Message)) << start;
        MailingConfig::Free();
        delete Settings::GetInstance();
        const std::string written = ReadBytes(path);
        // The first 12 of the 24 Base64 characters are enough to recognise the old text in the
        // file.
        EXPECT_EQ(std::string::npos, written.find(cipherText.substr(0, 12))) << start;
        // Depends on the layout of the saved file, with the string element on a line of its own
        // behind six spaces.
        EXPECT_NE(std::string::npos, written.find("<Password>\n      <string>" + kept.utf8_string())) << written;
    }
    EXPECT_EQ("old-secret", KeptPassword());
}

TEST_F(MailingSettings, AccountChangesRaiseTheUpdatedFlagOnce)
{
    MailingConfig* mailing = MailingConfig::GetInstance();
    EXPECT_FALSE(mailing->WasUpdate());

    EXPECT_TRUE(Field("UseSendByMail")->SetValue(wxVariant(true)));
    EXPECT_TRUE(mailing->IsActive());
    // Switching the mailing on or off changes IsActive but does not count as a change of the
    // account.
    EXPECT_FALSE(mailing->WasUpdate());

    const std::pair<wxString, wxVariant> changes[] = {
        {"SmtpPort", wxVariant(465L)},          {"MaxMsgsInMail", wxVariant(7L)},
        {"SendTimeInterval", wxVariant(90L)},   {"Sender", wxVariant("me@own.test")},
        {"SmptServer", wxVariant("smtp.test")}, {"UserName", wxVariant("me")},
        {"DravnelAccount", wxVariant(false)},   {"Password", wxVariant("pw")}};
    for (const auto& [name, value] : changes)
    {
        // The new values must differ from the current ones, such as 465 from the default 25,
        // because an unchanged value reaches no listener.
        EXPECT_TRUE(Field(name)->SetValue(value)) << name;
        EXPECT_TRUE(mailing->WasUpdate()) << name;
        // The call before has cleared the flag, so one change is reported once.
        EXPECT_FALSE(mailing->WasUpdate()) << name;
    }
    // The loop has also set DravnelAccount to false, so the own values answer here instead of the
    // fixed 100 and 60.
    EXPECT_EQ(7, mailing->GetMaxMessagesInMail());
    EXPECT_EQ(90, mailing->GetTimeInterval());

    // The marker offered back unchanged reaches no listener and leaves the password as it is.
    EXPECT_EQ(kept, Field("Password")->GetValue().GetString());
    EXPECT_TRUE(Field("Password")->SetValue(wxVariant(kept)));
    EXPECT_EQ("pw", KeptPassword());
    EXPECT_FALSE(mailing->WasUpdate());
}

TEST_F(MailingSettings, FreeUnregistersTheListeners)
{
    MailingConfig::GetInstance();
    MailingConfig::Free();
    EXPECT_TRUE(Field("Password")->SetValue(wxVariant("plain")));
    // With the listener gone nothing replaces the text by the marker, so the field keeps exactly
    // what was set.
    EXPECT_EQ("plain", Field("Password")->GetValue().GetString());
}

// Does without the fixture, whose SetUp would write an installation file, and so does its own
// set-up and clean-up in the same order.
TEST(MailingInstallationMissing, SharedAccountIsUnavailableAndOwnPasswordsAreKept)
{
    TempDir dir;
    MemoryAccountStore store;
    SettingsFile::CompleteFromDefault(Settings::GetInstance());
    MailingConfig::SetInstallationFile(dir.File("installation.ini"));
    MailingConfig::SetAccountStore(&store);
    LogCapture log;
    MailingConfig* mailing = MailingConfig::GetInstance();
    // No file is an installation without a shared account, not a fault.
    EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
    EXPECT_TRUE(log.Contains("the shared mail account is unavailable", wxLOG_Message));

    EXPECT_EQ(60, mailing->GetTimeInterval());
    // The shared port is known without the file, whereas the server and the password come from it
    // and stay empty.
    EXPECT_EQ(2525, mailing->GetSMTPPort(true));
    EXPECT_EQ("", mailing->GetSMTPServer(true));
    EXPECT_EQ("", mailing->GetPassword(true));

    FieldInfo* password = Settings::GetInstance()->GetField("Mailing", "Password");
    // The own password needs only the account store, so it is moved and answered as usual although
    // the shared account is unavailable.
    EXPECT_TRUE(password->SetValue(wxVariant("secret")));
    EXPECT_EQ(kept, password->GetValue().GetString());
    Settings::GetInstance()->GetField("Mailing", "DravnelAccount")->GetValue() = false;
    EXPECT_EQ("secret", mailing->GetPassword(false));
    ExpectNotIn(log.Lines(), "secret");

    MailingConfig::Free();
    MailingConfig::SetInstallationFile(wxString());
    MailingConfig::SetAccountStore(nullptr);
    delete Settings::GetInstance();
}
