#include "core/InitProcess.h"

#include "ContentService.h"
#include "TestHttpServer.h"
#include "UpdatePackage.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/UpdateServer.h"
#include "core/authentication/StandInOptions.h"
#include "core/model/ModelFixture.h"
#include "core/proxyhandler/ProxyHandler.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "support/DamagedPages.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "ui/SplashDlg.h"
#include "ui/dialogs/RepairDataBaseDlg.h"
#include "ui/dialogs/StartupDialogs.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>

extern char** environ;

namespace Dravnel::Test
{

namespace
{

constexpr int Exit = Core::IStartupDialogs::RESULT_EXIT;
constexpr int TryAgain = Core::IStartupDialogs::RESULT_TRY_AGAIN;
constexpr int OffLine = Core::IStartupDialogs::RESULT_OFFLINE_MODE;

/// Runs the sqlite3 command-line program, another program that reads or writes the file as a
/// user, a backup tool or a database browser does, on file with one statement text; its exit
/// status (-1 when it could not run), its output and errors in `output`.
int RunSqliteProgram(const wxString& file, const std::string& sql, std::string& output)
{
    output.clear();
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = "sqlite3";
    std::string batch = "-batch";
    std::string path(file.fn_str());
    std::string text = sql;
    char* argv[] = {program.data(), batch.data(), path.data(), text.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/// The start-up sequence over a model of a fresh user data folder, its dialogs the
/// program's own, answered by the test.
class InitProcessTest : public GuiTest
{
protected:
    InitProcessTest() { Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance()); }
    ~InitProcessTest() override
    {
        m_init.reset();
        m_model.reset();
        Core::ProxyHandler::WaitUntilIdle(30000);
        FreeModelSingletons();
    }

    Core::InitProcess& Init()
    {
        if (!m_model)
            m_model = std::make_unique<Core::ModelApp>(m_host, m_accounts, m_installation);
        if (!m_init)
            m_init = std::make_unique<Core::InitProcess>(*m_model, m_dialogs);
        return *m_init;
    }
    int Step() { return m_init->GetSplash()->GetStep(); }
    /// The start as the program makes it, with the content service out of reach and the
    /// user's choice to work off-line: the database opened, checked and loaded.
    void StartOffLine()
    {
        m_installation.SetEndpoint(wxString::Format("https://127.0.0.1:%u/api.aspx", FreeLoopbackPort()));
        m_modal.Answer(OffLine);
        ASSERT_TRUE(Init().InitDravnel());
        ASSERT_NE(nullptr, m_model->GetDataBaseProvider());
    }
    /// Rows of the favourite folders named `name`, read from the file by a connection of its own.
    static int CountFolders(const wxString& file, const wxString& name)
    {
        Core::DataBase db(file);
        sqlite3_stmt* stmt = nullptr;
        if (!db.OpenForReading() ||
            !db.SelectQuery("SELECT count(*) FROM FavoriteFolders WHERE name = " + Core::DataBase::QuoteText(name),
                            &stmt))
            return -1;
        const int count = Core::DataBase::GetFieldInt(0, stmt);
        db.CloseRecordSet(stmt);
        return count;
    }

    TempDir m_home{true};
    LogCapture m_log;
    RecordingModelHost m_host;
    Core::MemoryAccountStore m_accounts;
    Core::ServiceInstallation m_installation;
    UI::StartupDialogs m_dialogs;
    std::unique_ptr<Core::ModelApp> m_model;
    std::unique_ptr<Core::InitProcess> m_init;
};

TEST_F(InitProcessTest, DataFolderWithoutAccessShowsBothMessagesAndEnds)
{
    // The tests may run as root, whom permissions do not stop: a folder where the database
    // file belongs fails the same way a read-only data folder does.
    ASSERT_TRUE(wxFileName::Mkdir(m_home.File("dravnel.db")));
    std::vector<wxString> messages;
    auto record = [&](wxDialog* dialog)
    {
        messages.push_back(m_modal.GetShown().back().message);
        (void)dialog;
    };
    m_modal.Answer(wxID_OK, record);
    m_modal.Answer(wxID_OK, record);
    EXPECT_FALSE(Init().InitDravnel());
    ASSERT_EQ(2u, messages.size());
    EXPECT_FALSE(messages[0].empty());
    EXPECT_EQ("No access to cache of car offers! Restart program.", messages[1]);
    EXPECT_EQ("Dravnel", m_modal.GetShown()[1].title);
    EXPECT_TRUE(m_log.Contains("Error occurred on start :[No access to cache of car offers! Restart program.]"));
    EXPECT_FALSE(Init().IsEndedByUser()) << "a failed start, not the user's end";
    // A failed start leaves the splash window to the toolkit, which destroys it at the end.
    wxWeakRef<wxWindow> splash(Init().GetProgressDialog());
    m_init.reset();
    EXPECT_TRUE(splash);
    if (splash)
        splash->Destroy();
}

TEST_F(InitProcessTest, ServiceDownOffersTryAgainOffLineOrExit)
{
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        bool result;
    };
    const std::vector<Case> cases{
        {"off-line at once", {OffLine}, true},
        {"try again, then off-line", {TryAgain, OffLine}, true},
        {"exit", {Exit}, false},
    };
    for (const Case& c : cases)
    {
        // Nothing listens there.
        m_installation.SetEndpoint(wxString::Format("https://127.0.0.1:%u/api.aspx", FreeLoopbackPort()));
        m_model.reset();
        m_init.reset();
        m_log.Clear();
        std::vector<int> stepsAtDialog;
        for (int answer : c.answers)
            m_modal.Answer(answer,
                           [&](wxDialog* dialog)
                           {
                               stepsAtDialog.push_back(Step());
                               EXPECT_FALSE(m_init->GetSplash()->IsShown()) << c.name;
                               EXPECT_EQ(10106, dialog->GetId()) << c.name;
                           });
        EXPECT_EQ(c.result, Init().InitDravnel()) << c.name;
        // "Exit" is the user's orderly end of the program.
        EXPECT_EQ(!c.result, m_init->IsEndedByUser()) << c.name;
        ASSERT_EQ(c.answers.size(), stepsAtDialog.size()) << c.name;
        // "Try Again" starts from an empty bar and runs the database steps again.
        for (int step : stepsAtDialog)
            EXPECT_EQ(stepsAtDialog.front(), step) << c.name;
        size_t passes = 0;
        for (const wxString& line : m_log.Texts(wxLOG_Message))
            passes += line == "Delete not-used images";
        EXPECT_EQ(c.answers.size(), passes) << c.name;
        EXPECT_TRUE(m_init->GetSplash()->IsShown()) << c.name;
    }
}

// The start-up check read only the first and last rows of each table and index: a page
// damaged in the middle of the stored offers went unnoticed, and the program wrote on. The
// repair then kept only the offers before that page, and said nothing of the others.
TEST_F(InitProcessTest, APageDamagedInTheMiddleOfTheOffersBringsTheRepairDialog)
{
    struct Case
    {
        const char* name;
        /// The repair dialog's answer, then the message of the rows lost, then the
        /// server-failure dialog's, if any.
        std::vector<int> answers;
        bool result;
        /// Another program holds the file open while the repair would replace it.
        bool held = false;
    };
    const std::vector<Case> cases{
        {"exit", {Exit}, false},
        {"repair, then off-line", {Core::IStartupDialogs::RESULT_NEXT, wxID_OK, OffLine}, true},
        // The failed repair was only logged: the start went on with the damaged file, and the
        // user was told nothing.
        {"repair refused, then off-line", {Core::IStartupDialogs::RESULT_NEXT, wxID_OK, OffLine}, true, true},
    };
    const wxString file = m_home.File("dravnel.db");
    for (const Case& c : cases)
    {
        if (m_init && !c.result)
            m_init->GetProgressDialog()->Destroy();
        m_init.reset();
        m_model.reset();
        wxRemoveFile(file);
        wxRemoveFile(file + ".bak");
        {
            Core::DataBase db(file);
            ASSERT_TRUE(db.Open());
            ASSERT_TRUE(db.ExecuteNonQuery(Core::DataBaseSchema::GetScript()));
            ASSERT_TRUE(db.ExecuteNonQuery(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO "
                "CatalogItem(pageID, globalPageId, stateTypeId, progressStateId, dateCreated, currencyId, mark, model, "
                "modelVariant, fullInfo) SELECT 200, 100, 0, 0, 1700000000 + i, 800, 'Mark', 'Model', '', "
                "hex(randomblob(200)) FROM n"));
        }
        ASSERT_TRUE(OverwriteMiddleLeafPage(file, "CatalogItem"));
        sqlite3* other = nullptr;
        if (c.held)
        {
            ASSERT_EQ(SQLITE_OK, sqlite3_open(file.utf8_str(), &other));
            ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "SELECT count(*) FROM SearchCriteria", nullptr, nullptr, nullptr));
        }
        // Nothing listens there: the talk with the service ends at once.
        m_installation.SetEndpoint(wxString::Format("https://127.0.0.1:%u/api.aspx", FreeLoopbackPort()));
        std::vector<wxString> dialogs;
        const size_t shownBefore = m_modal.GetShown().size();
        for (int answer : c.answers)
            m_modal.Answer(answer,
                           [&](wxDialog* dialog)
                           {
                               dialogs.push_back(dynamic_cast<UI::RepairDataBaseDlg*>(dialog) ? "repair" : "other");
                               EXPECT_FALSE(m_init->GetSplash()->IsShown()) << c.name;
                           });
        EXPECT_EQ(c.result, Init().InitDravnel()) << c.name;
        sqlite3_close(other);
        ASSERT_EQ(c.answers.size(), dialogs.size()) << c.name;
        EXPECT_EQ("repair", dialogs.front()) << c.name;
        if (c.held)
        {
            // The user hears that the repair failed, that nothing was deleted and where the
            // damaged file is; the file is the same.
            ASSERT_EQ(shownBefore + 3, m_modal.GetShown().size()) << c.name;
            const ModalAnswers::Box& told = m_modal.GetShown()[shownBefore + 1];
            EXPECT_EQ("Dravnel", told.title) << c.name;
            EXPECT_TRUE(told.message.StartsWith("The database could not be repaired: ")) << told.message;
            EXPECT_TRUE(told.message.Contains("in use by another program")) << told.message;
            EXPECT_TRUE(told.message.Contains("kept as \"" + file + "\"")) << told.message;
            EXPECT_FALSE(wxFileExists(file + ".bak")) << c.name;
            EXPECT_FALSE(m_model->GetDataBaseProvider()->CheckDB()) << c.name;
        }
        else if (c.result)
        {
            // The repaired file is sound, holds every offer but those of the damaged page, and
            // the start went on over it.
            EXPECT_TRUE(m_model->GetDataBaseProvider()->CheckDB()) << c.name;
            EXPECT_TRUE(m_log.Contains("Delete catalog indexes", wxLOG_Message)) << c.name;
            Core::DataBase repaired(file);
            ASSERT_TRUE(repaired.Open());
            sqlite3_stmt* stmt = nullptr;
            ASSERT_TRUE(repaired.SelectQuery("SELECT count(*), max(catalogId) FROM CatalogItem", &stmt));
            const int kept = Core::DataBase::GetFieldInt(0, stmt);
            EXPECT_EQ(2000, Core::DataBase::GetFieldInt(1, stmt)) << c.name;
            repaired.CloseRecordSet(stmt);
            // Every offer kept has its short index row, which the clean-up looks for.
            ASSERT_TRUE(repaired.SelectQuery(
                "SELECT count(*) FROM CatalogItem WHERE catalogId NOT IN (SELECT catalogItemID FROM ShortCatalogIndex)",
                &stmt));
            EXPECT_EQ(0, Core::DataBase::GetFieldInt(0, stmt)) << c.name;
            repaired.CloseRecordSet(stmt);
            // The user is told how many offers went, with the splash window out of the way.
            ASSERT_EQ(shownBefore + 3, m_modal.GetShown().size()) << c.name;
            const ModalAnswers::Box& told = m_modal.GetShown()[shownBefore + 1];
            EXPECT_EQ("Dravnel", told.title) << c.name;
            EXPECT_TRUE(told.message.Contains(wxString::Format("CatalogItem: up to %d rows with ids ", 2000 - kept)))
                << told.message;
            EXPECT_GT(kept, 1900) << c.name;
            // The offers had no short index rows: they were made again, and the user hears so.
            EXPECT_TRUE(told.message.EndsWith(
                wxString::Format("The search index rows of %d offers were made again from the offers, which are all "
                                 "kept.",
                                 kept)))
                << told.message;
        }
        else
            EXPECT_FALSE(m_log.Contains("Delete catalog indexes", wxLOG_Message)) << c.name;
        m_log.Clear();
    }
}

// The start-up check read the file through on a descriptor of its own and closed it: closing
// any descriptor of a file drops every record lock the process holds on it, so the program's
// connections held none. The next program to read the file took itself for the last one,
// checkpointed and deleted the write-ahead log under the running program, and what the
// program wrote after that was not in the file once it ended.
TEST_F(InitProcessTest, AnotherProgramReadingTheFileTakesNoWriteOfTheRunningProgramAway)
{
    const wxString file = m_home.File("dravnel.db");
    StartOffLine();
    Core::DataBaseProvider* provider = m_model->GetDataBaseProvider();
    const auto write = [&](int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(provider->RunQuery("INSERT INTO FavoriteFolders(parentID, name, notes) VALUES(1, 'kept', '')"));
    };
    write(5);

    std::string output;
    ASSERT_EQ(0, RunSqliteProgram(file, "select * from SearchCriteria;", output)) << output;
    EXPECT_TRUE(wxFileExists(file + "-wal")) << "the reader deleted the running program's log";
    EXPECT_TRUE(wxFileExists(file + "-shm")) << "the reader deleted the running program's shared memory";
    write(20);
    // Another program sees every commit of the running one.
    ASSERT_EQ(0, RunSqliteProgram(file, "select count(*) from FavoriteFolders where name = 'kept';", output));
    EXPECT_EQ("25\n", output);

    m_init.reset();
    m_model.reset();
    EXPECT_EQ(25, CountFolders(file, "kept")) << "writes of the program were lost when it ended";
}

// While the program writes, a write of another program waits for SQLite's lock and is
// refused once its wait is over; it is never let in beside the program's.
TEST_F(InitProcessTest, AnotherProgramsWriteIsHeldOffWhileTheProgramWrites)
{
    const wxString file = m_home.File("dravnel.db");
    StartOffLine();
    std::string output;
    ASSERT_EQ(0, RunSqliteProgram(file, "select * from SearchCriteria;", output)) << output;

    // A write transaction of the program's own, on a connection of its process as the
    // engine's writers open them.
    Core::DataBase writer(file);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.RunTransaction(
        [&]
        {
            int64_t id = 0;
            if (!writer.ExecuteInTransactionUtf8(
                    "INSERT INTO FavoriteFolders(parentID, name, notes) VALUES(1, 'program', '')", id))
                return false;
            const int status = RunSqliteProgram(
                file, "INSERT INTO FavoriteFolders(parentID, name, notes) VALUES(1, 'other', '');", output);
            EXPECT_NE(0, status) << "the other program's write was let in beside the program's";
            EXPECT_NE(std::string::npos, output.find("database is locked")) << output;
            return true;
        }));
    // Once the program's write is over the other program writes as usual.
    EXPECT_EQ(
        0, RunSqliteProgram(file, "INSERT INTO FavoriteFolders(parentID, name, notes) VALUES(1, 'after', '');", output))
        << output;
    writer.Close();
    m_init.reset();
    m_model.reset();
    EXPECT_EQ(1, CountFolders(file, "program"));
    EXPECT_EQ(0, CountFolders(file, "other"));
    EXPECT_EQ(1, CountFolders(file, "after"));
}

TEST_F(InitProcessTest, NewerVersionRunsTheUpdateUntilTheUpdateProgramShutsTheProgramDown)
{
    TrustTestAuthority();
    ContentService::ContentService service;
    std::string error;
    ASSERT_TRUE(service.Start(StandInOptions(m_home), error)) << error;
    {
        std::lock_guard<std::mutex> guard(service.Data().lock);
        service.Data().version = "9.9.9";
        service.Data().package = MakeZip({{"Updater", ReadBytes(DRAVNEL_UPDATER_PROGRAM)}});
    }
    m_installation.SetEndpoint(wxString::FromUTF8(service.Url()));
    const wxString port = wxString::Format("%u", FreeLoopbackPort());
    wxSetEnv("DRAVNEL_UPDATE_PORT", port);
    wxUnsetEnv("DRAVNEL_UPDATER_END");

    EXPECT_FALSE(Init().InitDravnel());
    EXPECT_TRUE(m_model->IsProgramVersionOutdated());
    Init().SetDownloadServer(wxString::Format("https://127.0.0.1:%u", service.Port()));
    Init().SetUpdatePort(port);
    bool shutDown = false;
    Init().SetShutDown([&] { shutDown = true; });
    ASSERT_TRUE(Init().RunUpdate());
    EXPECT_FALSE(Init().RunUpdate());
    const int before = Step();

    ASSERT_TRUE(WaitFor([&] { return shutDown; }, 20000));
    EXPECT_EQ(before + 12, Step());
    const wxString folder = m_home.File("temp4update");
    std::ifstream record(std::string((folder + "/Updater.ipc").utf8_str()));
    std::vector<std::string> answers;
    for (std::string line; std::getline(record, line);)
        answers.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"Width=" + std::to_string(150 - Step()), "width refused", "Version=1.1.4b"}),
              answers);
    EXPECT_TRUE(m_log.Contains("The update program connected to the update service.", wxLOG_Message));

    // The stand-in waits for this process to end: it goes now.
    std::ifstream started(std::string((folder + "/Updater.args").utf8_str()));
    long pid = 0;
    started >> pid;
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    wxUnsetEnv("DRAVNEL_UPDATE_PORT");
    // The update run keeps the splash window for the toolkit.
    wxWeakRef<wxWindow> splash(Init().GetProgressDialog());
    m_init.reset();
    EXPECT_TRUE(splash);
    if (splash)
        splash->Destroy();
    service.Stop();
}

} // namespace

} // namespace Dravnel::Test
