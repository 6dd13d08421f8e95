#include "database/DataBaseCheck.h"

#include "database/DataBase.h"

#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Dravnel::Core
{

namespace
{

/// Bytes a read of the warming pass asks for at once.
constexpr size_t WarmChunk = 1 << 20;

} // namespace

DataBaseCheck::DataBaseCheck(const wxString& fileName) : m_fileName(fileName.utf8_string()) {}

DataBaseCheck::~DataBaseCheck()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopped = true;
        // The connection stays open while the lock is held: the worker closes it only after
        // taking the lock.
        if (m_db)
            sqlite3_interrupt(m_db);
    }
    if (m_worker.joinable())
        m_worker.join();
}

void DataBaseCheck::Start()
{
    if (!m_worker.joinable())
        m_worker = std::thread([this] { Run(); });
}

bool DataBaseCheck::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_finished.wait_for(guard, timeout, [this] { return m_done; });
}

bool DataBaseCheck::IsStopped()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stopped;
}

bool DataBaseCheck::WaitForFileRead(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_finished.wait_for(guard, timeout, [this] { return m_warmed; });
}

void DataBaseCheck::WarmFile()
{
    // The check walks the trees, whose pages lie all over the file, and so do the reads of
    // the start-up load: on a file that is not in the system's cache each page is a read of
    // its own, several times slower than reading the file straight through. So the parts of
    // the file the cache lacks are read through first, in large reads the system reads ahead
    // of; a file in the cache already is only looked at.
    const int fd = ::open(m_fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    const size_t size = ::fstat(fd, &status) == 0 ? static_cast<size_t>(status.st_size) : 0;
    const size_t pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> cached;
    void* map = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (map != MAP_FAILED)
    {
        cached.resize((size + pageSize - 1) / pageSize);
        if (::mincore(map, size, cached.data()) != 0)
            cached.clear();
        ::munmap(map, size);
    }
    // Without the cache's answer every chunk is read.
    const auto isCached = [&](size_t offset, size_t length)
    {
        if (cached.empty())
            return false;
        for (size_t page = offset / pageSize; page < (offset + length + pageSize - 1) / pageSize; ++page)
            if (page < cached.size() && !(cached[page] & 1))
                return false;
        return true;
    };
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<char> buffer(WarmChunk);
    for (size_t offset = 0; offset < size && !IsStopped(); offset += WarmChunk)
        if (!isCached(offset, std::min(WarmChunk, size - offset)) &&
            ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset)) <= 0)
            break;
    ::close(fd);
}

void DataBaseCheck::Run()
{
    DataBaseState state = DataBaseState::Sound;
    std::string reason;
    WarmFile();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_warmed = true;
    }
    m_finished.notify_all();
    sqlite3* db = nullptr;
    // Read-only and without SQLite's own mutex: only this thread uses the connection (the
    // destructor's interrupt is safe from any thread).
    int rc = sqlite3_open_v2(m_fileName.c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr);
    bool stopped = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        stopped = m_stopped;
        if (rc == SQLITE_OK && !stopped)
            m_db = db;
    }
    if (rc == SQLITE_OK && !stopped)
    {
        sqlite3_busy_timeout(db, DataBase::BUSY_TIMEOUT_MS);
        // The file's header may ask for a cache as large as the file: this connection reads
        // each page about once and keeps few.
        const std::string cache = "PRAGMA cache_size = -" + std::to_string(CACHE_KIB) + ";";
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const std::string verdict = text ? text : "";
            if (verdict != "ok")
            {
                state = DataBaseState::Damaged;
                reason = verdict;
            }
        }
        else
        {
            state = StateOfError(sqlite3_errcode(db));
            reason = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    else if (!stopped)
    {
        state = StateOfError(rc);
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_db = nullptr;
    }
    sqlite3_close(db);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_state = state;
        m_reason = reason;
        m_warmed = true;
        m_done = true;
    }
    m_finished.notify_all();
}

} // namespace Dravnel::Core
