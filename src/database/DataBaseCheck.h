#pragma once

#include "database/DataBaseState.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <wx/string.h>

struct sqlite3;

namespace Dravnel::Core
{

/// Reads every page of a database file on a worker thread and tells whether its structure is
/// sound: SQLite's quick check walks every table and index tree, their cells and overflow
/// chains, and the free list, so a page damaged anywhere is found. The worker opens the file
/// read-only on a connection of its own with a small page cache: it writes nothing, takes no
/// lock that keeps another connection from reading, and its memory does not grow with the
/// file; in write-ahead-log mode it reads the file as it stood when the check began. What the
/// system's cache lacks of the file is read straight through first, so that the check's walk,
/// which jumps all over the file, and the reads beside it find their pages in the cache rather
/// than reading each from the disk. No descriptor of the file is opened beside SQLite's own:
/// closing one would drop the record locks of every connection of the process. One thread
/// starts the check and waits for it; the destructor stops a check still running.
class DataBaseCheck
{
public:
    explicit DataBaseCheck(const wxString& fileName);
    ~DataBaseCheck();
    DataBaseCheck(const DataBaseCheck&) = delete;
    DataBaseCheck& operator=(const DataBaseCheck&) = delete;

    /// Starts the worker; once per object.
    void Start();
    /// Waits at most `timeout` for the verdict; true once it is in.
    bool Wait(std::chrono::milliseconds timeout);
    /// Waits at most `timeout` until the file was read through into the system's cache, the
    /// first part of the check; true once it was (or the check ended without it).
    bool WaitForFileRead(std::chrono::milliseconds timeout);
    /// The verdict, once `Wait` answered true: sound, damaged, or in use or not readable when
    /// SQLite could not read the file for another reason.
    DataBaseState GetState() const { return m_state; }
    /// SQLite's first complaint, in its words; empty for a sound file. Once `Wait` answered true.
    wxString GetReason() const { return wxString::FromUTF8(m_reason); }

    /// The page cache of the worker's connection, in KiB.
    static constexpr int CACHE_KIB = 8192;

private:
    void Run();
    /// Reads what the system's cache lacks of the file straight through, through the
    /// descriptor of the worker's connection `db`, so that its pages are there for the walk of
    /// the check; stops early when the check is stopped.
    void WarmFile(sqlite3* db);
    bool IsStopped();

    const std::string m_fileName;
    std::thread m_worker;
    /// Guards the flags and the worker's connection, which the destructor may interrupt.
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_warmed = false;
    bool m_stopped = false;
    sqlite3* m_db = nullptr; // the worker's connection while it is open
    /// Written by the worker before it sets `m_done`, read after.
    DataBaseState m_state = DataBaseState::Sound;
    std::string m_reason;
};

} // namespace Dravnel::Core
