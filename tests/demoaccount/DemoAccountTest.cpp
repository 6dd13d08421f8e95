// The demo set-up of scripts/run: the demo account through the account store (in memory,
// and the desktop's Secret Service on a keyring daemon of the test's own), the settings file
// that starts monitoring, and the one search request on the demo site.

#include "DemoAccount.h"

#include "ServiceData.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/authent/SecretServiceAccountStore.h"
#include "core/handlers/Handlers.h"
#include "data/SearchCriteria.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Core::AccountData;
using Dravnel::Core::MemoryAccountStore;
using Dravnel::DemoAccount::DemoAccount;
using Dravnel::Test::LogCapture;
using Dravnel::Test::LogLine;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

const char* const DemoAccounts = DRAVNEL_SOURCE_DIR "/tools/contentservice/accounts.example";
// The account that StoreAccount is expected to take from the accounts file above, so the two must
// change together. The token is empty because the demo account is stored without one.
const AccountData Demo{"demo@dravnel.test", "856c337a13bdb095c855b095482b1785", "2b179c74a864f7e18ab89c10ecc561e4", ""};

/// Writes the demo site's definitions for an address into the folder, as the demo site does
/// at start; the site itself need not run for the request to be made.
bool WriteDemoDefinitions(const wxString& folder)
{
    const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py",
                                      DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json", folder.utf8_string(),
                                      "--address", "http://127.0.0.1:8090"};
    // Waits for the script to end, so the definitions are complete when this returns; an exit
    // status other than 0 counts as failure.
    return Poco::Process::launch("python3", args).wait() == 0;
}

/// The demo page's requests as the program's start-up loads them from the database, over
/// the site definitions in the folder: "<name> enabled|disabled errors|sound workflow|none".
std::vector<std::string> LoadedRequests(const wxString& sites, const wxString& database)
{
    Dravnel::Core::Handlers reader;
    std::unique_ptr<Dravnel::Core::WebSite> global(reader.GetWebSite(ReadBytes(sites + "/global.site").c_str(), 0));
    std::unique_ptr<Dravnel::Core::WebSite> site(reader.GetWebSite(ReadBytes(sites + "/demosite.site").c_str(), 1));
    std::vector<std::string> loaded;
    // The first page is taken without a further check below, so a site without pages has to be
    // turned away here.
    if (!global || !site || site->GetWebPages().IsEmpty())
        return loaded;
    Dravnel::Core::WebPage* page = site->GetWebPages()[0];
    {
        // The inner block ends the provider, and with it its use of the database file, before the
        // requests are examined. They hang on the page by then, not on the provider.
        Dravnel::Core::DataBaseProvider provider(database);
        if (!provider.Create(wxFileName(database).GetPath()))
            return loaded;
        provider.LoadCriterias(page);
    }
    for (Dravnel::Core::SearchCriteria* request : page->GetCriterias())
        loaded.push_back(request->GetName().utf8_string() + (request->IsEnabled() ? " enabled" : " disabled") +
                         (request->HasErrors() ? " errors" : " sound") +
                         (request->GetWorkflowData() ? " workflow" : " none"));
    // The result holds copies of the names, so the sites can go now; page points into the demo
    // site and must not be used after this. The detector, one instance for the whole process, is
    // deleted after the sites.
    site.reset();
    global.reset();
    delete Dravnel::Core::SitePageDetector::GetInstance();
    return loaded;
}

/// Rows of a query on the database file, each row's columns joined by "|".
std::vector<std::string> Query(const wxString& file, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Opening read-only keeps the check from creating or changing the file. A failed open or
    // prepare gives no rows, just as an empty table does.
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                {
                    const unsigned char* text = sqlite3_column_text(stmt, i);
                    // A null column becomes empty text and the separator goes in front of every
                    // column but the first, so the values 0, null and Cars give "0||Cars".
                    row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, because SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return rows;
}

/// The "MainFrame"."AutoSearch" switch of a settings file, read back through the store.
bool AutoSearchOf(const wxString& path)
{
    // The settings are one instance for the whole process and stay loaded after this returns; the
    // test of the new settings file goes on to read its exchange rate source from them.
    Dravnel::Configuration::Settings* settings = Dravnel::Configuration::Settings::GetInstance();
    settings->Crear();
    EXPECT_TRUE(Dravnel::Configuration::SettingsFile::Load(path));
    Dravnel::Configuration::FieldInfo* field = settings->GetField("MainFrame", "AutoSearch");
    // A missing switch counts as off.
    return field && field->GetValue().GetBool();
}

// Gives each test a temporary home folder and deletes the process-wide settings and paths
// afterwards, so that one test's settings and folder do not carry over into the next.
class DemoAccountTest : public testing::Test
{
protected:
    void TearDown() override
    {
        delete Dravnel::Configuration::Settings::GetInstance();
        delete Dravnel::Core::StandardPaths::GetInstance();
    }

    // AddSearchRequest is not told where its database goes, yet the tests find dravnel.db in this
    // folder.
    TempDir m_home{true};
};

// One row of the table below: what the store holds, how it fails, and what StoreAccount must
// return and leave behind.
struct StoreCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    /// What the store holds before; nothing when the e-mail is empty.
    AccountData before;
    // Text of the failure that the store is made to report, or empty for a store that works. When
    // the outcome is FAILED, the error must contain it.
    const char* failure;
    DemoAccount::Outcome outcome;
    // What the store must hold once the simulated failure is lifted.
    AccountData after;
};

class StoreAccountTest : public testing::TestWithParam<StoreCase>
{
};

TEST_P(StoreAccountTest, StoresTheDemoAccountAndKeepsTheUsersOwn)
{
    const StoreCase& c = GetParam();
    MemoryAccountStore store;
    if (!c.before.email.empty())
    {
        ASSERT_TRUE(store.Save(c.before));
    }
    // Set after the earlier account was saved, so that the failure hits StoreAccount and not the
    // preparation.
    store.SetFailure(c.failure);
    LogCapture log;
    wxString error;
    EXPECT_EQ(c.outcome, DemoAccount::StoreAccount(DemoAccounts, store, error));
    // The failure is lifted before reading back; otherwise the Load below would meet it too, and
    // the contents could not be checked.
    store.SetFailure(wxString());
    AccountData after;
    ASSERT_TRUE(store.Load(after));
    EXPECT_EQ(c.after.email, after.email);
    EXPECT_EQ(c.after.firstCredential, after.firstCredential);
    EXPECT_EQ(c.after.secondCredential, after.secondCredential);
    EXPECT_EQ(c.after.token, after.token);
    if (c.outcome == DemoAccount::FAILED)
    {
        EXPECT_TRUE(error.Contains(c.failure)) << error;
    }
    // Only a foreign account calls for the warning, which must name it so that the user can tell
    // why the demo account was not stored.
    if (c.before.email == "dealer@dravnel.test")
    {
        EXPECT_TRUE(log.Contains("holds the account \"dealer@dravnel.test\"", wxLOG_Warning));
    }
    // Whatever happened, no credential value reaches the log.
    for (const LogLine& line : log.Lines())
        for (const wxString& secret : {Demo.firstCredential, Demo.secondCredential, wxString("old-token")})
            EXPECT_FALSE(line.text.Contains(secret)) << line.text;
}

// GoogleTest finds this through the namespace of StoreCase and prints the case's name instead of
// the raw bytes of the structure.
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

// An account with another e-mail than the demo one. It must come through unchanged, token
// included, with the outcome KEPT.
const AccountData Dealer{"dealer@dravnel.test", "own-2", "own-1", "own-token"};

// The rule behind the cases: an empty store or the demo e-mail with any differing field is
// WRITTEN, an identical demo account or a foreign one is KEPT, and a store that fails gives
// FAILED. A difference in the token alone is enough for a rewrite.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreAccountTest,
    testing::Values(
        StoreCase{"EmptyStore", {}, "", DemoAccount::WRITTEN, Demo},
        StoreCase{
            "SameAccountOldKeys", {"demo@dravnel.test", "old-2", "old-1", "old-token"}, "", DemoAccount::WRITTEN, Demo},
        // A lasting desktop keyring keeps the token the previous run's program
        // got; this run's new stand-in never issued it and would refuse it.
        StoreCase{"EarlierRunsTokenIsDropped",
                  {"demo@dravnel.test", Demo.firstCredential, Demo.secondCredential, "old-token"},
                  "",
                  DemoAccount::WRITTEN,
                  Demo},
        StoreCase{"SameAccountAlreadyStored", Demo, "", DemoAccount::KEPT, Demo},
        StoreCase{"UsersOwnAccount", Dealer, "", DemoAccount::KEPT, Dealer},
        StoreCase{"StoreLocked", {}, "the keyring is locked", DemoAccount::FAILED, {}}),
    [](const testing::TestParamInfo<StoreCase>& param) { return std::string(param.param.name); });

TEST(StoreAccountErrorsTest, AnUnreadableAccountsFileIsNamedAndNothingIsStored)
{
    TempDir dir;
    // This file can be read and has a service section but no account, which separates "holds no
    // account" from the missing file's "cannot be read".
    ASSERT_TRUE(WriteBytes(dir.File("empty.accounts"), "[service]\nvector = 3f1c0a9b5e7d2468ace013579bdf0246\n"
                                                       "cacheKey = 7a3e91c04b5d6f28190e2d3c4b5a6978\n"));
    const struct
    {
        wxString file;
        const char* expected;
    } cases[] = {{dir.File("missing.accounts"), "cannot be read"}, {dir.File("empty.accounts"), "holds no account"}};
    for (const auto& c : cases)
    {
        MemoryAccountStore store;
        wxString error;
        EXPECT_EQ(DemoAccount::FAILED, DemoAccount::StoreAccount(c.file, store, error));
        EXPECT_TRUE(error.Contains(c.file) && error.Contains(c.expected)) << error;
        AccountData after;
        // Loading from a store that holds nothing succeeds and leaves the e-mail empty, so the
        // empty text below shows that nothing was saved.
        ASSERT_TRUE(store.Load(after));
        EXPECT_EQ("", after.email);
    }
}

TEST_F(DemoAccountTest, NewSettingsFileStartsMonitoringAnExistingOneStaysAsItWas)
{
    const wxString path = m_home.File("rc/dravnel.config");
    wxString error;
    // The test does not create the "rc" folder itself; WriteSettings has to cope with its absence.
    ASSERT_EQ(DemoAccount::WRITTEN, DemoAccount::WriteSettings(path, DemoAccounts, error)) << error;
    EXPECT_TRUE(AutoSearchOf(path));
    // The rates come from the service's first source (accounts.example offers "ecb" first).
    Dravnel::Configuration::FieldInfo* source =
        Dravnel::Configuration::Settings::GetInstance()->GetField("ExchangeRates", "SourceId");
    ASSERT_NE(nullptr, source);
    EXPECT_EQ("ecb", source->GetValue().GetString());

    const std::string own = ReadBytes(path);
    // The text is deliberately no valid settings file. Were the existing file parsed and saved
    // again, or replaced by a new one, the comparison below would show it.
    ASSERT_TRUE(WriteBytes(path, "<not a settings file"));
    EXPECT_EQ(DemoAccount::KEPT, DemoAccount::WriteSettings(path, DemoAccounts, error));
    EXPECT_EQ("<not a settings file", ReadBytes(path));
    // Shows that the first call really wrote something before its file was overwritten here.
    EXPECT_NE("", own);
}

TEST_F(DemoAccountTest, TheDemoSiteServesRatesThatTheDemoSettingsChoose)
{
    // What scripts/run uses: the demo site's service settings with its address filled in.
    std::string settings = ReadBytes(DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.accounts");
    // Without the placeholder the loop below would do nothing and the test would go on with
    // unfilled settings. The 9 in the loop is the length of "{address}"; the search goes on from
    // the same position and ends because the address put in does not contain the placeholder.
    ASSERT_NE(std::string::npos, settings.find("{address}"));
    for (size_t at = settings.find("{address}"); at != std::string::npos; at = settings.find("{address}", at))
        settings.replace(at, 9, "http://127.0.0.1:8090");
    const wxString folder = m_home.File("sitedef");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    ASSERT_TRUE(WriteDemoDefinitions(folder));
    const wxString accounts = folder + "/demosite.accounts";
    // Written after the definitions script has run, so this text is what the service settings
    // contain from here on.
    ASSERT_TRUE(WriteBytes(accounts, settings));
    // The settings are read by the service's own loader, so no server has to run for this test.
    Dravnel::ContentService::ServiceData service;
    std::string reason;
    ASSERT_TRUE(service.Load(accounts.utf8_string(), reason)) << reason;
    ASSERT_EQ(1u, service.rateSources.size());
    // The fields are separated by semicolons. The first one, "demo", is the id that the written
    // settings must name as their source at the end of this test.
    EXPECT_EQ("demo;Demo exchange rates;http://127.0.0.1:8090/", service.rateSources[0]);
    // Both records, the euro first: the client also works out the euro-rouble rate.
    EXPECT_EQ((std::vector<std::string>{"801;0.92", "802;92.5"}), service.rates);

    const wxString path = m_home.File("rc/dravnel.config");
    wxString error;
    ASSERT_EQ(DemoAccount::WRITTEN, DemoAccount::WriteSettings(path, accounts, error)) << error;
    ASSERT_TRUE(Dravnel::Configuration::SettingsFile::Load(path));
    EXPECT_EQ(
        "demo",
        Dravnel::Configuration::Settings::GetInstance()->GetField("ExchangeRates", "SourceId")->GetValue().GetString());
}

TEST_F(DemoAccountTest, OneRequestOnTheDemoPageOnlyWhenTheDatabaseHasNone)
{
    // The definitions get a folder of their own, apart from the home folder where the database is
    // made.
    TempDir sites;
    ASSERT_TRUE(WriteDemoDefinitions(sites.Path()));
    const wxString database = m_home.File("dravnel.db");
    wxString error;
    ASSERT_EQ(DemoAccount::WRITTEN, DemoAccount::AddSearchRequest(sites.Path(), error)) << error;
    // The demo page "Cars" (5000), on its own, enabled, with the editor's defaults.
    EXPECT_EQ(std::vector<std::string>({"0|5000|Cars|1|1|40|8"}),
              Query(database,
                    "SELECT parentId, pageID, name, type, isEnabled, maxMessagesCount, refreshTimePeriod FROM "
                    "SearchCriteria"));
    // The request must also have parameters stored, not just its own row.
    EXPECT_FALSE(Query(database, "SELECT paramID FROM SearchCriteriaParameters").empty());
    // The program's start-up finds it fit to run.
    EXPECT_EQ(std::vector<std::string>{"Cars enabled sound workflow"}, LoadedRequests(sites.Path(), database));

    // A second call finds the request already there and must leave the table at one row.
    EXPECT_EQ(DemoAccount::KEPT, DemoAccount::AddSearchRequest(sites.Path(), error));
    EXPECT_EQ(1u, Query(database, "SELECT criteriaId FROM SearchCriteria").size());
}

TEST_F(DemoAccountTest, MissingDefinitionsAreNamedAndTheDatabaseStaysEmpty)
{
    TempDir sites;
    wxString error;
    LogCapture log;
    // The folder is empty, so the call stops at global.site and the error has to give that file's
    // full path.
    EXPECT_EQ(DemoAccount::FAILED, DemoAccount::AddSearchRequest(sites.Path(), error));
    EXPECT_TRUE(error.Contains(sites.File("global.site"))) << error;
    EXPECT_TRUE(Query(m_home.File("dravnel.db"), "SELECT criteriaId FROM SearchCriteria").empty());
}

/// A message bus and a keyring daemon of the test's own, in a temporary folder: the keyring
/// "login" made and unlocked with a password given on the daemon's input, as scripts/run
/// does when the desktop has no Secret Service.
class PrivateKeyring
{
public:
    // Starts the bus, then the keyring daemon on it, and returns when the daemon has taken its bus
    // name or ten seconds have passed. If the bus cannot be reached it returns early with m_ready
    // still false, so callers must ask IsReady() first.
    PrivateKeyring()
    {
        // The folder serves as XDG_RUNTIME_DIR below, which must be accessible to its owner alone,
        // hence mode 0700.
        wxFileName::Mkdir(m_dir.File("runtime"), 0700);
        // A bus that starts no service on demand, so that only the daemon below owns the name.
        const wxString config = m_dir.File("bus.conf");
        WriteBytes(config, "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:path=" +
                               m_dir.File("bus").utf8_string() +
                               "</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n");
        Poco::Pipe busOutput;
        // --nofork keeps the bus as the direct child, so that the handle's process id is the one
        // to terminate later. --print-address=1 sends the address to standard output, which the
        // pipe collects.
        m_bus = std::make_unique<Poco::ProcessHandle>(Poco::Process::launch(
            DRAVNEL_DBUS_DAEMON, {"--config-file=" + config.utf8_string(), "--nofork", "--print-address=1"}, nullptr,
            &busOutput, nullptr));
        Poco::PipeInputStream busText(busOutput);
        // Blocks until the bus has printed its address, which it does once it is listening. If the
        // bus ends without printing, the address stays empty and connecting fails.
        std::getline(busText, m_address);

        GDBusConnection* connection = Connect();
        if (!connection)
            return;
        // Watch for the keyring's name before the keyring starts, so that its arrival is seen.
        GMainContext* context = g_main_context_new();
        // GLib delivers the watcher's callbacks to the context that is the thread's default when
        // the watch is made. With a context of its own, the loop below handles just the events of
        // this set-up.
        g_main_context_push_thread_default(context);
        bool named = false;
        // The lambda has to convert to a plain C function pointer and so cannot capture; the flag
        // travels through the user data pointer instead.
        const guint watch = g_bus_watch_name_on_connection(
            connection, "org.freedesktop.secrets", G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, gpointer flag) { *static_cast<bool*>(flag) = true; },
            nullptr, &named, nullptr);

        Poco::Pipe input;
        // These variables send the daemon to the private bus and place its keyring files and
        // socket in the temporary folder, away from the user's own keyring.
        Poco::Process::Env env = {{"DBUS_SESSION_BUS_ADDRESS", m_address},
                                  {"XDG_DATA_HOME", m_dir.File("data").utf8_string()},
                                  {"XDG_RUNTIME_DIR", m_dir.File("runtime").utf8_string()}};
        // --foreground keeps the daemon as a direct child, like the bus, and --unlock makes it
        // read the password from its standard input.
        m_keyring = std::make_unique<Poco::ProcessHandle>(
            Poco::Process::launch(DRAVNEL_GNOME_KEYRING_DAEMON, {"--foreground", "--unlock", "--components=secrets"},
                                  m_dir.Path().utf8_string(), &input, nullptr, nullptr, env));
        const std::string password = "private test keyring";
        input.writeBytes(password.data(), static_cast<int>(password.size()));
        // Closing the write end tells the daemon that the password is complete. No line break is
        // sent, as it could count as part of the password.
        input.close(Poco::Pipe::CLOSE_WRITE);

        bool timedOut = false;
        // The iteration below blocks until something happens, so without this timer a daemon that
        // never takes its name would hang the test. The value is in milliseconds.
        GSource* timeout = g_timeout_source_new(10000);
        g_source_set_callback(
            timeout,
            [](gpointer flag) -> gboolean
            {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut, nullptr);
        g_source_attach(timeout, context);
        while (!named && !timedOut)
            g_main_context_iteration(context, TRUE);
        // Destroying detaches the timer if it has not fired and does no harm if it has; the unref
        // then drops the reference held since its creation.
        g_source_destroy(timeout);
        g_source_unref(timeout);
        // The watch ends while named and the context still exist, because its callback writes to
        // the one and is delivered through the other.
        g_bus_unwatch_name(watch);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        g_object_unref(connection);
        m_ready = named;
    }
    ~PrivateKeyring()
    {
        // The keyring goes first because it is a client of the bus. Either pointer may be null
        // after an early return from the constructor.
        for (auto* process : {m_keyring.get(), m_bus.get()})
            if (process)
            {
                Poco::Process::requestTermination(process->id());
                // Waits for the process to end, so that no child is left over and the temporary
                // folder is not removed under a running daemon.
                process->wait();
            }
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    bool IsReady() const { return m_ready; }
    const std::string& Address() const { return m_address; }

private:
    GDBusConnection* Connect() const
    {
        // The message bus flag makes GIO register with the bus, without which the watch could not
        // work. No error object is asked for; a failure shows as a null connection, which the
        // constructor checks. The caller owns the result.
        return g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }

    // Declared first and so destroyed last, after the handles of the processes that use the
    // folder.
    TempDir m_dir;
    std::string m_address;
    std::unique_ptr<Poco::ProcessHandle> m_bus;
    std::unique_ptr<Poco::ProcessHandle> m_keyring;
    bool m_ready = false;
};

/// Runs the demo set-up program on the private keyring; its exit status and output.
int RunProgram(const PrivateKeyring& keyring, const TempDir& home, const wxString& sites, std::string& output)
{
    Poco::Pipe out;
    // Points the program at the private bus and the test's home folder, so that neither the user's
    // keyring nor their settings are touched.
    Poco::Process::Env env = {{"DBUS_SESSION_BUS_ADDRESS", keyring.Address()},
                              {"DRAVNEL_HOME", home.Path().utf8_string()}};
    Poco::ProcessHandle process =
        Poco::Process::launch(DRAVNEL_DEMOACCOUNT, {"--accounts", DemoAccounts, "--sitedef", sites.utf8_string()}, ".",
                              nullptr, &out, nullptr, env);
    Poco::PipeInputStream text(out);
    std::ostringstream all;
    // Reads to the end of the output before waiting. The other way round, a program that fills the
    // pipe would block on writing while this side blocks on its exit.
    all << text.rdbuf();
    output = all.str();
    return process.wait();
}

// Three runs share one keyring and one home folder: the first writes everything, the second
// changes nothing, and the third, after a token was added by hand, rewrites the account alone.
TEST(DemoAccountProgramTest, FirstRunStoresInTheKeyringASecondKeepsItAndALaterOneDropsAnEarlierRunsToken)
{
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.IsReady()) << "no keyring daemon on " << keyring.Address();
    TempDir home;
    TempDir sites;
    ASSERT_TRUE(WriteDemoDefinitions(sites.Path()));

    std::string output;
    ASSERT_EQ(0, RunProgram(keyring, home, sites.Path(), output)) << output;
    EXPECT_EQ("demo account: written\nsettings file: written\nsearch request: written\n", output);
    ASSERT_EQ(0, RunProgram(keyring, home, sites.Path(), output)) << output;
    EXPECT_EQ("demo account: kept as it was\nsettings file: kept as it was\nsearch request: kept as it was\n", output);

    // The program reads the account from the same keyring.
    wxSetEnv("DBUS_SESSION_BUS_ADDRESS", wxString::FromUTF8(keyring.Address()));
    // Created after the bus address was put into this process's own environment, so that the store
    // reaches the private keyring and not the desktop's.
    Dravnel::Core::SecretServiceAccountStore store;
    AccountData stored;
    ASSERT_TRUE(store.Load(stored)) << store.GetLastError();
    EXPECT_EQ(Demo.email, stored.email);
    EXPECT_EQ(Demo.firstCredential, stored.firstCredential);
    EXPECT_EQ(Demo.secondCredential, stored.secondCredential);

    // The program logged in and kept the stand-in's token in the keyring, which outlives the
    // run; the next run's new stand-in never issued it, so it goes.
    ASSERT_TRUE(store.SaveToken("token-of-the-last-run")) << store.GetLastError();
    // The stored account now differs from the demo one by its token alone, which is enough for
    // "written", while the settings file and the request stay as they were.
    ASSERT_EQ(0, RunProgram(keyring, home, sites.Path(), output)) << output;
    EXPECT_EQ("demo account: written\nsettings file: kept as it was\nsearch request: kept as it was\n", output);
    ASSERT_TRUE(store.Load(stored)) << store.GetLastError();
    EXPECT_EQ(Demo.email, stored.email);
    EXPECT_EQ("", stored.token);
    EXPECT_TRUE(wxFileName::FileExists(home.File("rc/dravnel.config")));
    // After three runs there is still one request, so the later runs did not add a second.
    EXPECT_EQ(1u, Query(home.File("dravnel.db"), "SELECT criteriaId FROM SearchCriteria").size());
}

} // namespace
