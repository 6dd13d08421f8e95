#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Dravnel::Core::DataBase;
using Dravnel::Core::DataBaseSchema;
using Dravnel::Test::TempDir;

namespace
{

/// The share of the file's pages in the system's cache, from 0 to 1; -1 when it cannot be told.
double CachedShare(const wxString& file)
{
    const int fd = ::open(file.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1.0;
    struct stat status;
    double share = -1.0;
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
    {
        const size_t size = static_cast<size_t>(status.st_size);
        const size_t pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> cached((size + pageSize - 1) / pageSize);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED)
        {
            if (::mincore(map, size, cached.data()) == 0)
            {
                size_t in = 0;
                for (unsigned char page : cached)
                    in += page & 1;
                share = static_cast<double>(in) / static_cast<double>(cached.size());
            }
            ::munmap(map, size);
        }
    }
    ::close(fd);
    return share;
}

/// Writes the file's pages to the disk and drops them from the system's cache.
void DropFromCache(const wxString& file)
{
    const int fd = ::open(file.utf8_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace

// The first start after the file left the system's cache read it at a fraction of the disk's
// speed: the check walks the trees in their order, one page read at a time, and the reads of the
// start-up load beside it did the same. The check reads the file through first, and the reads
// beside it wait for that.
TEST(DataBaseCheckTest, AFileOutOfTheCacheIsReadThroughBeforeTheReadsBesideTheCheck)
{
    TempDir dir;
    const wxString file = dir.File("offers.db");
    {
        DataBase db(file);
        ASSERT_TRUE(db.Open());
        ASSERT_TRUE(db.ExecuteNonQuery(DataBaseSchema::GetScript()));
        ASSERT_TRUE(db.ExecuteNonQuery(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO "
            "CatalogItem(pageID, globalPageId, stateTypeId, progressStateId, dateCreated, currencyId, mark, model, "
            "modelVariant, fullInfo) SELECT 200, 100, 0, 0, 1700000000 + i, 800, 'Mark', 'Model', '', "
            "hex(randomblob(500)) FROM n"));
    }
    // Closed, the file holds every page: the last connection moved the log into it.
    DropFromCache(file);
    const double before = CachedShare(file);
    if (before < 0.0 || before > 0.5)
        GTEST_SKIP() << "this file system keeps the file in the cache (" << before << ")";

    DataBase db(file);
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.StartCheckDB());
    db.WaitForFileRead();
    EXPECT_GT(CachedShare(file), 0.95);
    EXPECT_TRUE(db.FinishCheckDB());
}
