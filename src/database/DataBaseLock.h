#pragma once

#include <sqlite3.h>

namespace Dravnel::Core
{

/// Holds a connection's own (recursive) mutex for a scope, so that a statement, its error
/// text and the rollback after it are not interleaved with another thread's statements.
class DataBaseLock
{
public:
    explicit DataBaseLock(sqlite3* db) : m_mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(m_mutex); }
    ~DataBaseLock() { sqlite3_mutex_leave(m_mutex); }
    DataBaseLock(const DataBaseLock&) = delete;
    DataBaseLock& operator=(const DataBaseLock&) = delete;

private:
    sqlite3_mutex* m_mutex; // not owned; null on a connection without a mutex
};

} // namespace Dravnel::Core
