#include "database/DataBaseCheck.h"

#include "database/DataBase.h"

#include <sqlite3.h>

namespace Dravnel::Core
{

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

void DataBaseCheck::Run()
{
    DataBaseState state = DataBaseState::Sound;
    std::string reason;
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
        m_done = true;
    }
    m_finished.notify_all();
}

} // namespace Dravnel::Core
