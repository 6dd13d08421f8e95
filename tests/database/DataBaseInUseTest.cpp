/*
 * Checks how the provider behaves when the file cannot be written, either because another process
 * holds a write transaction or because its folder is read-only. The first case forks a real second
 * process, since SQLite's file locks work between processes, and steers it through two pipes: one
 * byte reports that the transaction is open, one byte back lets it commit. The fork has to come
 * before this process opens the file. In both cases the provider must name the cause through its
 * state and message and leave the file in place.
 */
#include "OfferStoreFixture.h"
#include "database/DataBase.h"
#include "support/LogCapture.h"

#include <chrono>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wx/log.h>

namespace Dravnel::Test
{
namespace
{

using Core::CatalogItem;
using Core::DataBaseState;

class DataBaseInUseTest : public OfferStoreFixture
{
protected:
    /// Makes a database file that no connection of this process holds.
    wxString NewFile(const wxString& name)
    {
        const wxString file = m_dir.File(name);
        Core::DataBaseProvider setup(file);
        EXPECT_TRUE(setup.Create(m_dir.Path()));
        EXPECT_TRUE(setup.CreateDB(Core::DataBaseSchema::GetScript()));
        return file;
    }

    // Identifies the file behind the name. A repair that put a new file in its place would change
    // the number even if the contents were equal. Gives 0 when the file cannot be examined.
    static ino_t Inode(const wxString& file)
    {
        struct stat info = {};
        return stat(file.fn_str(), &info) == 0 ? info.st_ino : 0;
    }
};

/// A second program on the same file: it stores offers of its own, then holds a write
/// transaction with one more offer until it is told to commit, which it does a little later.
class SecondProgram
{
public:
    SecondProgram(const wxString& file, const std::function<std::unique_ptr<CatalogItem>(const wxString&)>& newOffer)
    {
        if (pipe(m_ready) != 0 || pipe(m_commit) != 0)
            return;
        m_pid = fork();
        if (m_pid != 0)
        {
            // Each side closes the pipe ends it does not use. With the parent's copy of the write
            // end gone, a child that dies early ends the parent's read at once instead of leaving
            // it waiting forever.
            close(m_ready[1]);
            close(m_commit[0]);
            return;
        }
        close(m_ready[0]);
        close(m_commit[1]);
        wxLogNull quiet;
        {
            // The block ends the provider before the plain connection below is opened, so the
            // child's own provider is gone when the long transaction starts.
            Core::DataBaseProvider provider(file);
            std::vector<std::unique_ptr<CatalogItem>> offers;
            Core::ArrayCatalogs batch;
            for (int i = 0; i < 3; ++i)
            {
                offers.push_back(newOffer(wxString::Format("second %d", i)));
                batch.Add(offers.back().get());
            }
            // The child leaves only through _exit, which skips the exit handlers and buffered
            // output inherited from the test process. The codes 2 to 5 tell which step failed; 0
            // means the commit went through.
            if (!provider.Create(wxString()) || !provider.AddCatalogItems(batch))
                _exit(2);
        }
        sqlite3* db = nullptr;
        // BEGIN IMMEDIATE takes the write lock right away instead of at the first insert. The
        // second insert gives the offer its index row, without which the joined query at the end
        // of the test would not find it.
        if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db,
                         "BEGIN IMMEDIATE; INSERT INTO CatalogItem (pageID, globalPageId, stateTypeId, "
                         "progressStateId, dateCreated, currencyId, mark, model, modelVariant) VALUES (200, 100, 0, "
                         "0, 0, 801, 'second held', '', ''); INSERT INTO ShortCatalogIndex (pageID, globalPageId, "
                         "catalogItemID) VALUES (200, 100, last_insert_rowid());",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        char byte = 'r';
        if (write(m_ready[1], &byte, 1) != 1 || read(m_commit[0], &byte, 1) != 1)
            _exit(4);
        // Keeps the lock a little longer after the order to commit, so the parent's retry normally
        // meets it still held and has to wait. The pause must stay shorter than the busy timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        _exit(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5);
    }

    // Reached without End() when an assertion stops the test early. The child may then be blocked
    // on its pipe, so it is killed, and waitpid keeps it from remaining as a zombie.
    ~SecondProgram()
    {
        if (m_pid > 0 && !m_ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    /// True once the transaction is open.
    bool WaitUntilHolding()
    {
        char byte = 0;
        return m_pid > 0 && read(m_ready[0], &byte, 1) == 1;
    }

    void Commit()
    {
        const char byte = 'c';
        EXPECT_EQ(1, write(m_commit[1], &byte, 1));
    }

    /// The program's exit code, -1 when it did not end by itself.
    int End()
    {
        int status = 0;
        m_ended = waitpid(m_pid, &status, 0) == m_pid;
        return m_ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_ready[2] = {-1, -1};
    int m_commit[2] = {-1, -1};
};

} // namespace

TEST_F(DataBaseInUseTest, AnotherProgramsWriteTransactionIsWaitedForAndNeverRepairedAway)
{
    const wxString file = NewFile("shared.db");
    m_queryFile = file;
    // Started before this process opens the file: a connection carried across fork would
    // share its lock records with the child's.
    SecondProgram second(file, [this](const wxString& mark) { return NewOffer(mark); });
    ASSERT_TRUE(second.WaitUntilHolding());

    Core::DataBaseProvider mine(file);
    ASSERT_TRUE(mine.Create(m_dir.Path()));
    std::vector<std::unique_ptr<CatalogItem>> offers;
    offers.push_back(NewOffer("mine 0"));
    offers.push_back(NewOffer("mine 1"));
    Core::ArrayCatalogs batch;
    for (auto& offer : offers)
        batch.Add(offer.get());
    {
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        // The batch fails as a whole and its offers keep id 0, so the very same objects can be
        // handed over again once the lock is free.
        EXPECT_FALSE(mine.AddCatalogItems(batch));
        const auto waited = std::chrono::steady_clock::now() - start;
        // Shows that the provider waited for the lock rather than giving up at once. The 50 ms
        // allow for timer inaccuracy.
        EXPECT_GE(waited, std::chrono::milliseconds(Core::DataBase::BUSY_TIMEOUT_MS - 50));
        EXPECT_TRUE(log.Contains("is in use by another program"));
        for (const auto& offer : offers)
            EXPECT_EQ(0u, offer->GetId());

        // In use is no damage: no repair starts, and the file stays the one the other writes.
        const ino_t inode = Inode(file);
        // Both ways of checking are run through member pointers, as each must report the lock as
        // its own state and not as a damaged file, which would invite a repair.
        for (const auto check : {&Core::DataBaseProvider::CheckDB, &Core::DataBaseProvider::StartCheckDB})
        {
            EXPECT_FALSE((mine.*check)());
            EXPECT_EQ(DataBaseState::InUse, mine.GetDataBaseState());
            EXPECT_TRUE(mine.GetExceptionInfo().Contains("in use by another program"));
        }
        EXPECT_FALSE(mine.RecoveryDataBase(true, nullptr));
        EXPECT_EQ(DataBaseState::InUse, mine.GetDataBaseState());
        EXPECT_EQ(inode, Inode(file));
        EXPECT_FALSE(wxFileExists(file + ".bak"));
    }

    // The other commits a moment after being told: the retried batch waits for it.
    second.Commit();
    EXPECT_TRUE(mine.AddCatalogItems(batch));
    EXPECT_EQ(0, second.End());
    EXPECT_TRUE(mine.CheckDB());
    // Six offers: two from here, three from the child's batch and the held one. A leftover of the
    // refused first attempt would show as a second "mine" row.
    std::vector<std::vector<wxString>> marks = Query("SELECT mark FROM CatalogItem INNER JOIN ShortCatalogIndex ON "
                                                     "catalogItemID = catalogId ORDER BY mark");
    EXPECT_EQ((std::vector<std::vector<wxString>>{
                  {"mine 0"}, {"mine 1"}, {"second 0"}, {"second 1"}, {"second 2"}, {"second held"}}),
              marks);
}

TEST_F(DataBaseInUseTest, AReadOnlyFolderIsReportedInsteadOfFailingEveryRead)
{
    // The superuser writes anywhere: a read-only file system stands in for the folder's mode.
    struct ReadOnlyFolder
    {
        wxString path;
        bool superuser = geteuid() == 0;
        bool mounted = false;

        // For an ordinary user the folder alone is enough. For the superuser, who is not bound by
        // file modes, a small tmpfs is mounted on it; false means that the folder or this mount
        // could not be made.
        bool Make()
        {
            if (!wxFileName::Mkdir(path))
                return false;
            mounted = superuser && mount("tmpfs", path.fn_str(), "tmpfs", 0, "size=4m") == 0;
            return !superuser || mounted;
        }
        bool Protect()
        {
            return (superuser ? mount("tmpfs", path.fn_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m")
                              : chmod(path.fn_str(), 0555)) == 0;
        }
        // Detaching works even while something still has the folder open. Otherwise the write
        // permission is given back, without which the files inside could not be deleted with the
        // temporary folder.
        ~ReadOnlyFolder()
        {
            if (mounted)
                umount2(path.fn_str(), MNT_DETACH);
            else
                chmod(path.fn_str(), 0755);
        }
    } folder{m_dir.File("readonly")};
    if (!folder.Make())
        GTEST_SKIP() << "cannot mount a file system to make read-only";
    const wxString file = folder.path + "/dravnel.db";
    {
        Core::DataBaseProvider setup(file);
        ASSERT_TRUE(setup.Create(folder.path));
        ASSERT_TRUE(setup.CreateDB(Core::DataBaseSchema::GetScript()));
    }
    // Opening a database in WAL mode needs the -shm file. Were it left over from the setup, the
    // provider would not have to create it in the protected folder and the test would miss its
    // case.
    ASSERT_FALSE(wxFileExists(file + "-shm")) << "the last connection removes its side files";
    ASSERT_TRUE(folder.Protect());

    LogCapture log;
    Core::DataBaseProvider provider(file);
    EXPECT_FALSE(provider.Create(folder.path));
    EXPECT_EQ(DataBaseState::NotWritable, provider.GetDataBaseState());
    // Kept in a variable because reading the message with the default argument also clears it.
    const wxString reason = provider.GetExceptionInfo();
    EXPECT_TRUE(reason.Contains(folder.path)) << reason;
    EXPECT_TRUE(reason.Contains("\"-shm\"")) << reason;
    EXPECT_TRUE(log.Contains("cannot be written to"));
    EXPECT_TRUE(wxFileExists(file));
}

} // namespace Dravnel::Test
