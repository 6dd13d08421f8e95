#include "database/DataBaseCheck.h"

#include "database/DataBase.h"

#include <algorithm>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace Dravnel::Core
{

namespace
{

/// Bytes a read of the warming pass asks for at once.
constexpr size_t WarmChunk = 1 << 20;

/// Which pages of the file's first `size` bytes are in the system's cache, one byte per
/// page as mincore gives them; empty when that cannot be told. The file is mapped through
/// the connection's own descriptor (SQLite's memory map, asked for this once and given up
/// at once), so that no descriptor of the file is opened beside the connection. SQLite maps
/// at most its build's limit: pages past it count as not cached and are read.
std::vector<unsigned char> CachedPages(sqlite3* db, sqlite3_file& file, size_t size, size_t pageSize)
{
    std::vector<unsigned char> cached;
    const sqlite3_io_methods& io = *file.pMethods;
    if (io.iVersion < 3 || !io.xFetch || !io.xUnfetch)
        return cached;
    // Set on the file, not through the pragma: the pager itself keeps reading as before.
    sqlite3_int64 limit = static_cast<sqlite3_int64>(size);
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_MMAP_SIZE, &limit) != SQLITE_OK)
        return cached;
    const sqlite3_int64 before = limit;
    // A negative limit only asks for the one in force, which SQLite bounded by its own.
    limit = -1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_MMAP_SIZE, &limit);
    const size_t mapped = limit > 0 ? std::min(size, static_cast<size_t>(limit)) / pageSize * pageSize : 0;
    void* map = nullptr;
    if (mapped > 0 && io.xFetch(&file, 0, static_cast<int>(mapped), &map) == SQLITE_OK && map)
    {
        cached.resize((mapped + pageSize - 1) / pageSize);
        if (::mincore(map, mapped, cached.data()) != 0)
            cached.clear();
        io.xUnfetch(&file, 0, map);
    }
    limit = before;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_MMAP_SIZE, &limit);
    return cached;
}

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

void DataBaseCheck::WarmFile(sqlite3* db)
{
    // The check walks the trees, whose pages lie all over the file, and so do the reads of
    // the start-up load: on a file that is not in the system's cache each page is a read of
    // its own, several times slower than reading the file straight through. So the parts of
    // the file the cache lacks are read through first, in large reads the system reads ahead
    // of; a file in the cache already is only looked at.
    //
    // Everything goes through the descriptor SQLite keeps for this connection, never through
    // one of our own: closing any descriptor of the file drops every record lock the process
    // holds on it, the shared connection's among them, and another program's connection
    // would then take itself for the last one and checkpoint and delete the log under us.
    // SQLite closes its own descriptors only once no connection of the process holds a lock.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return;
    const sqlite3_io_methods& io = *file->pMethods;
    sqlite3_int64 fileSize = 0;
    if (io.xFileSize(file, &fileSize) != SQLITE_OK || fileSize <= 0)
        return;
    const auto size = static_cast<size_t>(fileSize);
    const size_t pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const std::vector<unsigned char> cached = CachedPages(db, *file, size, pageSize);
    // Without the cache's answer every chunk is read.
    const auto isCached = [&](size_t offset, size_t length)
    {
        if (cached.empty())
            return false;
        for (size_t page = offset / pageSize; page < (offset + length + pageSize - 1) / pageSize; ++page)
            if (page >= cached.size() || !(cached[page] & 1))
                return false;
        return true;
    };
    std::vector<char> buffer(WarmChunk);
    for (size_t offset = 0; offset < size && !IsStopped(); offset += WarmChunk)
    {
        const size_t length = std::min(WarmChunk, size - offset);
        // A read past the end (the file shrank meanwhile) ends the pass.
        if (!isCached(offset, length) &&
            io.xRead(file, buffer.data(), static_cast<int>(length), static_cast<sqlite3_int64>(offset)) != SQLITE_OK)
            break;
    }
}

void DataBaseCheck::Run()
{
    DataBaseState state = DataBaseState::Sound;
    std::string reason;
    sqlite3* db = nullptr;
    // Read-only and without SQLite's own mutex: only this thread uses the connection (the
    // destructor's interrupt is safe from any thread). SQLite opens the file at once, and the
    // read-through goes through that descriptor.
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
        WarmFile(db);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_warmed = true;
    }
    m_finished.notify_all();
    stopped = stopped || IsStopped();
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
