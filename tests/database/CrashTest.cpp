/*
 * Kills a process in the middle of a long write transaction and checks that the database then
 * holds all of it or nothing. StartWriter forks the writer and waits for a byte on a pipe; the
 * test sleeps for the case's delay, kills the child, reopens the file and counts. It relies on
 * POSIX processes and signals.
 */
#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Dravnel::Core::DataBase;
using Dravnel::Core::DataBaseSchema;

namespace
{

constexpr int rowsPerTransaction = 150000;

struct KillCase
{
    int delayMs;
    /// A small page cache makes the transaction spill its pages to disk before it commits,
    /// the moment a journal kept only in memory would have been fatal.
    bool spill;
};

class CrashTest : public testing::TestWithParam<KillCase>
{
protected:
    void SetUp() override
    {
        // Local to SetUp, so this object is gone before StartWriter forks; an SQLite connection
        // must not be carried into a child process.
        DataBase db(m_file);
        ASSERT_TRUE(db.Open());
        ASSERT_TRUE(db.ExecuteNonQuery(DataBaseSchema::GetScript()));
        ASSERT_TRUE(db.ExecuteNonQuery("INSERT INTO ExRate VALUES(800, 801, 1.25)"));
    }

    /// Runs one long write transaction in a child process; answers its pid once it has begun.
    pid_t StartWriter()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        const pid_t pid = fork();
        // The child leaves through _exit, so it runs neither the test program's exit handlers nor
        // the fixture's destructors. The codes 2, 3 and 4 tell which step failed.
        if (pid == 0)
        {
            close(ready[0]);
            DataBase db(m_file);
            if (!db.Open())
                _exit(2);
            if (GetParam().spill)
                db.ExecuteNonQuery("PRAGMA cache_size = 20");
            if (write(ready[1], "x", 1) != 1)
                _exit(3);
            // The rate is updated last in the same call, so 2.5 shows that the whole script took
            // effect.
            const bool done = db.ExecuteNonQuery(wxString::Format(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d)"
                " INSERT INTO CatalogItem(pageID, globalPageId, stateTypeId, progressStateId, dateCreated,"
                " currencyId, mark, model, modelVariant, fullInfo) SELECT i %% 7, 1, 0, 0, i, 801, 'M', 'X', 'V',"
                " hex(randomblob(40)) FROM n; UPDATE ExRate SET rate = 2.5",
                rowsPerTransaction));
            _exit(done ? 0 : 4);
        }
        // With the parent's write end closed, read returns 0 instead of blocking if the child ends
        // before sending its byte.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        return started ? pid : -1;
    }

    Dravnel::Test::TempDir m_dir;
    wxString m_file = m_dir.File("dravnel.db");
};

// A failed query gives the largest size_t, which equals none of the expected counts.
size_t Count(DataBase& db, const wxString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db.SelectQuery(sql, &stmt))
        return static_cast<size_t>(-1);
    const size_t count = DataBase::GetId(0, stmt);
    db.CloseRecordSet(stmt);
    return count;
}

} // namespace

TEST_P(CrashTest, KilledWriterLeavesAllOrNoneOfItsTransaction)
{
    const pid_t pid = StartWriter();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().delayMs));
    kill(pid, SIGKILL);
    int status = 0;
    // The child must have ended before the file is reopened, so that its locks are gone.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    Dravnel::Test::LogCapture log;
    DataBase db(m_file);
    ASSERT_TRUE(db.Open());
    EXPECT_TRUE(db.CheckDB());
    sqlite3_stmt* stmt = nullptr;
    ASSERT_TRUE(db.SelectQuery("PRAGMA integrity_check", &stmt));
    EXPECT_EQ(DataBase::GetFieldString(0, stmt), "ok");
    db.CloseRecordSet(stmt);

    const size_t offers = Count(db, "SELECT count(*) FROM CatalogItem");
    const size_t newRate = Count(db, "SELECT count(*) FROM ExRate WHERE rate = 2.5");
    // A fast child may finish before the signal; then it must have exited with 0 and stored
    // everything. Even a killed one may already have committed.
    if (WIFSIGNALED(status))
    {
        EXPECT_TRUE(offers == 0 || offers == static_cast<size_t>(rowsPerTransaction)) << offers;
        EXPECT_EQ(newRate, offers == 0 ? 0u : 1u);
    }
    else
    {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(offers, static_cast<size_t>(rowsPerTransaction));
        EXPECT_EQ(newRate, 1u);
    }
    EXPECT_TRUE(log.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CrashTest,
                         testing::Values(KillCase{30, false}, KillCase{150, false}, KillCase{30, true},
                                         KillCase{150, true}, KillCase{400, true}),
                         [](const testing::TestParamInfo<KillCase>& param)
                         {
                             // Builds names such as SpillingAfter30ms, which must differ from case
                             // to case.
                             return std::string(param.param.spill ? "Spilling" : "Cached") + "After" +
                                    std::to_string(param.param.delayMs) + "ms";
                         });
