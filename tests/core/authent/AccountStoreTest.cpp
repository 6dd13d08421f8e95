/*
 * Exercises the in-memory account store, the keyring-backed store and the derivation of
 * credentials from an e-mail and password. The in-memory store goes through saving, forced failure
 * and erasing in one sequence, where later checks depend on what earlier steps left behind. The
 * keyring store runs without a reachable session bus, so its operations must fail, log a reason
 * and leave the caller's values alone. Derivation is compared with fixed expected values.
 */
#include "core/authent/AccountKeys.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/authent/SecretServiceAccountStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

// Each field has its own text, so a secret found in a log line also tells which field it came
// from.
const AccountData Account{"dealer@dravnel.test", "first-secret", "second-secret", "token-secret"};

/// Points libsecret at a D-Bus session that does not exist while it lives.
class NoSessionBus
{
public:
    // Remembers both variables before changing them. The display is removed as well because D-Bus
    // autolaunch can use it to find or start a session bus.
    NoSessionBus()
    {
        m_hadAddress = wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &m_address);
        m_hadDisplay = wxGetEnv("DISPLAY", &m_display);
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dravnel-test-bus");
        wxUnsetEnv("DISPLAY");
    }
    ~NoSessionBus()
    {
        Restore("DBUS_SESSION_BUS_ADDRESS", m_hadAddress, m_address);
        Restore("DISPLAY", m_hadDisplay, m_display);
    }

private:
    // The flag keeps an unset variable apart from one set to an empty string, so the former is
    // removed again and not left behind as empty.
    static void Restore(const wxString& name, bool had, const wxString& value)
    {
        if (had)
            wxSetEnv(name, value);
        else
            wxUnsetEnv(name);
    }

    bool m_hadAddress;
    bool m_hadDisplay;
    wxString m_address;
    wxString m_display;
};

// Checks each line against the three secrets of the sample account and the mail password, which
// isn't part of AccountData and has to be listed by hand.
void ExpectNoSecretIn(const std::vector<wxString>& lines)
{
    for (const wxString& line : lines)
        for (const wxString& secret :
             {Account.firstCredential, Account.secondCredential, Account.token, wxString("mail-secret")})
            EXPECT_EQ(wxNOT_FOUND, line.Find(secret)) << line;
}

} // namespace

TEST(MemoryAccountStoreTest, KeepsValuesAndFailsOnDemand)
{
    MemoryAccountStore store;
    AccountData loaded;
    ASSERT_TRUE(store.Load(loaded));
    // Loading from a store that holds nothing still succeeds, so callers must look at the fields
    // to learn whether there is an account.
    EXPECT_EQ("", loaded.email);
    ASSERT_TRUE(store.SaveMailPassword("mail-secret"));
    ASSERT_TRUE(store.Save(Account));
    // Replaces the token alone; the e-mail and second credential saved just before must survive,
    // as the load below shows.
    ASSERT_TRUE(store.SaveToken("next-token"));
    ASSERT_TRUE(store.Load(loaded));
    EXPECT_EQ(Account.email, loaded.email);
    EXPECT_EQ(Account.secondCredential, loaded.secondCredential);
    EXPECT_EQ("next-token", loaded.token);

    // The failure stays in force for each following call until it is cleared with an empty string.
    store.SetFailure("locked");
    LogCapture log;
    EXPECT_FALSE(store.Load(loaded));
    EXPECT_EQ("locked", store.GetLastError());
    // The whole list is compared, so the one failed load must log exactly one message.
    EXPECT_EQ(std::vector<wxString>{"Account store: locked"}, log.Texts());
    wxString mailPassword = "unchanged";
    EXPECT_FALSE(store.LoadMailPassword(mailPassword));
    // An empty password would clear the stored one, but this save fails, and the "mail-secret"
    // read further down proves that nothing was changed.
    EXPECT_FALSE(store.SaveMailPassword(wxString()));
    EXPECT_EQ("unchanged", mailPassword);
    store.SetFailure(wxString());
    // Signing out of the account leaves the mail password alone.
    ASSERT_TRUE(store.Erase());
    ASSERT_TRUE(store.Load(loaded));
    EXPECT_EQ("", loaded.token);
    ASSERT_TRUE(store.LoadMailPassword(mailPassword));
    EXPECT_EQ("mail-secret", mailPassword);
    ASSERT_TRUE(store.SaveMailPassword(wxString()));
    ASSERT_TRUE(store.LoadMailPassword(mailPassword));
    EXPECT_EQ("", mailPassword);
}

TEST(SecretServiceAccountStoreTest, WithoutASessionBusEveryOperationFailsClearly)
{
    // Declared before the store, so it is destroyed after it and the environment stays altered for
    // the store's whole life.
    NoSessionBus noBus;
    SecretServiceAccountStore store;
    LogCapture log;
    AccountData loaded;
    loaded.email = "unchanged";
    EXPECT_FALSE(store.Load(loaded));
    EXPECT_EQ("unchanged", loaded.email);
    EXPECT_FALSE(store.GetLastError().empty());
    EXPECT_FALSE(store.Save(Account));
    EXPECT_FALSE(store.SaveToken(Account.token));
    EXPECT_FALSE(store.Erase());
    wxString mailPassword = "unchanged";
    EXPECT_FALSE(store.LoadMailPassword(mailPassword));
    EXPECT_EQ("unchanged", mailPassword);
    EXPECT_FALSE(store.SaveMailPassword("mail-secret"));
    const std::vector<wxString> errors = log.Texts();
    // Six operations were called, so six messages means one per failure. The check is fatal
    // because the lines below index into the list in call order.
    ASSERT_EQ(6u, errors.size());
    EXPECT_TRUE(errors[0].StartsWith("Can't read the account from the keyring: ")) << errors[0];
    EXPECT_TRUE(errors[1].StartsWith("Can't store the account in the keyring: ")) << errors[1];
    ExpectNoSecretIn(errors);
}

TEST(AccountKeysTest, PasswordBecomesTheTwoCredentialValuesAndIsKeptNowhere)
{
    // PBKDF2-HMAC-SHA256, 10000 rounds, salt "dravnel-account:" and the e-mail in lower case;
    // reckoned independently of the program.
    const struct
    {
        const char* email;
        const char* password;
        const char* first;
        const char* second;
    } cases[] = {
        {"demo@dravnel.test", "demo-password", "8573b12cabd0769cdcabdf5c09437d92", "2b5e96ed47c611e20d753f723a900a54"},
        {"  Dealer@Example.TEST ", "P\xC3\xA4sswort 1", "2045e7d879adc9031ab4d8ba3ed51116",
         "813c1063db77df74c71154cd9a55b7e9"},
    };
    for (const auto& c : cases)
    {
        const AccountData account = AccountKeys::Derive(c.email, wxString::FromUTF8(c.password));
        // The address comes back without its outer spaces but with its capitals, although the salt
        // uses lower case. Trim() cuts the right end and Trim(false) the left.
        EXPECT_EQ(wxString(c.email).Trim().Trim(false), account.email);
        EXPECT_EQ(c.first, account.firstCredential) << c.email;
        EXPECT_EQ(c.second, account.secondCredential) << c.email;
        EXPECT_EQ("", account.token);
    }
    // Nothing to derive from an empty e-mail or password.
    EXPECT_EQ("", AccountKeys::Derive("a@b.test", "").firstCredential);
    // A single space is trimmed to nothing, so it counts as an empty e-mail even though a password
    // is given.
    EXPECT_EQ("", AccountKeys::Derive(" ", "secret").secondCredential);
}
