#pragma once

#include "database/DataBaseState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

class DataBaseCheck;
class LostLeafPages;
class ILoading;

/// Column name to column index of one result set, for the name-based getters.
WX_DECLARE_STRING_HASH_MAP(int, wxColumnIndexHash);

/// The program's one connection to the local SQLite file. Opened in serialized mode and
/// shared by the main thread and the engine's worker threads; owned and called only by
/// `DataBaseProvider`.
class DataBase
{
public:
    explicit DataBase(const wxString& fileName);
    ~DataBase();
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    bool Open();
    /// Opens the file for reading only, for one thread at a time: a reader beside the shared
    /// connection, which in write-ahead-log mode sees each commit whole and holds up no writer.
    bool OpenForReading();
    void Close();
    /// Makes the statement this connection runs stop soon with SQLITE_INTERRUPT. Any thread,
    /// while the connection is open.
    void Interrupt();
    /// False, with the reason kept for `GetStateText`, when the open file or its folder is
    /// read-only: in write-ahead-log mode even a read needs the "-shm" file beside it.
    bool CheckWritable();
    bool IsOpened() const { return m_db != nullptr; }
    const wxString& GetFileName() const { return m_fileName; }

    /// Runs one or more statements as one transaction; nothing is applied when one fails.
    bool ExecuteNonQuery(const wxString& sql);
    /// As `ExecuteNonQuery`; on success lastInsertId receives the ROWID of the text's last
    /// insert, read while the connection is still held, so no other thread's statement can
    /// change it in between. On failure errorText, when given, receives SQLite's reason,
    /// read under the same hold: the connection's own last error is shared by every thread.
    bool ExecuteNonQuery(const wxString& sql, int64_t& lastInsertId, wxString* errorText = nullptr);
    /// As `ExecuteNonQuery`, for a text already in UTF-8 (writers of many rows build it so);
    /// NUL bytes are dropped.
    bool ExecuteNonQueryUtf8(const std::string& sql, int64_t& lastInsertId, wxString* errorText = nullptr);
    /// Runs body as one transaction that holds the connection throughout, so that no other
    /// thread's statement comes in between; body runs its statements with
    /// `ExecuteInTransactionUtf8` and answers whether they all succeeded. Commits then, else
    /// rolls everything back; true when committed.
    bool RunTransaction(const std::function<bool()>& body);
    /// One text of statements inside `RunTransaction`, not wrapped in a transaction of its
    /// own; lastInsertId receives the ROWID of its last insert. Failures are logged.
    bool ExecuteInTransactionUtf8(const std::string& sql, int64_t& lastInsertId);
    /// Prepares the first statement of the text and takes its first step; the caller resets,
    /// steps through the rows and hands the statement to `CloseRecordSet`.
    bool SelectQuery(const wxString& sql, sqlite3_stmt** stmt);
    void CloseRecordSet(sqlite3_stmt* stmt);
    /// True when the statement yields a row; the statement is always finalized.
    bool IsExist(const wxString& sql);
    /// ROWID of the connection's most recent insert, whichever thread made it: hold
    /// `GetSection` from an insert to the reading of its id.
    int64_t GetLastInsertId();
    /// Compacts the file with VACUUM, outside any transaction; nothing is logged.
    bool OptimizationDataBase();
    /// Releases the connection's spare memory (caches).
    void Free();
    /// Installs fn as the progress handler (every 150 virtual-machine steps, argument loading).
    void SetProgressCallBack(int (*fn)(void*), ILoading* loading);
    void ResetProgressCallBack();
    /// Calls the installed progress function once with its argument (for long loops outside
    /// SQLite's own steps); nothing when none is installed.
    void CallProgressCallBack();
    /// Copies the open database into "testback.db" beside it (online backup).
    bool DoBackUp();

    /// True when every table of the schema exists and can be dropped (in a rolled-back
    /// transaction), i.e. all its pages can be read. Otherwise `GetState` tells whether the
    /// file is damaged, in use by another program (a lock outlasted the busy timeout) or not
    /// writable; only a damaged file is worth a repair. Reads the whole file: its time grows
    /// with the file.
    bool CheckDB();
    /// The check at start-up, begun here and finished by `FinishCheckDB`. On this connection,
    /// at once: the file must be writable, its write lock free and every table of the schema
    /// present. Then every page of the file is read on a worker (`DataBaseCheck`) while this
    /// connection may go on reading; nothing is written meanwhile, so nothing should be written
    /// through this connection until the verdict is in. False when the first part fails
    /// already: `GetState` says why, and no worker runs.
    bool StartCheckDB();
    /// The verdict of the check `StartCheckDB` began: true when every page is sound; false
    /// (with `GetState` saying why) when the worker found damage or could not read the file,
    /// or when no check was begun. `whileWaiting`, when given, is called about every 50 ms
    /// while the worker reads, so that the caller's window stays alive. Same thread as
    /// `StartCheckDB`.
    bool FinishCheckDB(const std::function<void()>& whileWaiting = {});
    /// Waits until the check `StartCheckDB` began has read the file through into the system's
    /// cache (at once when no check runs, or when the file was in the cache already), so that
    /// reads beside the check find their pages there rather than each reading from the disk
    /// while the check reads too. `whileWaiting` as with `FinishCheckDB`.
    void WaitForFileRead(const std::function<void()>& whileWaiting = {});
    /// `StartCheckDB` and `FinishCheckDB` in one call.
    bool StartupCheckDB();
    /// Rebuilds the file from a dump of the readable schema and rows: every row in a full
    /// repair, no offer-bound rows in a fast one. Refused (false, nothing changed) while
    /// another connection holds the file or when it cannot be written. The new file replaces
    /// the old one only when complete, opened and no other connection holds the old one; the
    /// old file is kept beside it as a backup (`GetRepairBackup`). progress may be null.
    bool RecoveryDB(bool full, bool (*progress)(int, int));
    /// Keeps, for `GetStateText`, what a read that did not reach its end says about the file:
    /// `code` is the step's result (SQLITE_OK: the connection's last error), and logs it;
    /// answers false. For a thread that has the connection to itself, as the start-up load.
    bool KeepReadFailure(int code = SQLITE_OK);
    /// What the last `CheckWritable`, `CheckDB`, start-up check, `KeepReadFailure` or
    /// `RecoveryDB` found.
    DataBaseState GetState() const { return m_state; }
    /// The reason, for the user, when the state is not sound; quotes the file.
    const wxString& GetStateText() const { return m_stateText; }
    /// The file the last successful repair kept the old database in; empty before.
    const wxString& GetRepairBackup() const { return m_repairBackup; }
    /// For the user, what the last repair could not do: after a successful one, which rows of
    /// which table it could not read and so left out, and where the old file is kept; after a
    /// failed one, why it failed, that the program goes on with the damaged file and where
    /// that file is. Empty when the repair kept every row it was to keep (and before the first
    /// repair).
    const wxString& GetRepairLosses() const { return m_repairLosses; }

    /// Milliseconds a statement of this connection waits for another connection's lock
    /// before it fails with "database is locked".
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    /// Held by every operation that inserts rows and then reads the new ROWID.
    wxCriticalSection& GetSection() { return m_section; }

    /// The text as an SQL literal: between single quotes, quotes doubled, NUL characters
    /// dropped (a NUL would end the statement text early), the two search-mark characters
    /// dropped (see `IsSearchMark`), and code points with no UTF-8 form (above U+10FFFF,
    /// surrogates) written as U+FFFD, so that the literal always converts.
    static wxString QuoteText(const wxString& text);

    static int GetFieldInt(int index, sqlite3_stmt* stmt);
    static unsigned long GetFieldUInt(int index, sqlite3_stmt* stmt);
    static std::unique_ptr<unsigned long> GetFieldUIntOrNull(int index, sqlite3_stmt* stmt);
    static size_t GetId(int index, sqlite3_stmt* stmt);
    static int64_t GetFieldLong(int index, sqlite3_stmt* stmt);
    static int64_t GetFieldInt64(int index, sqlite3_stmt* stmt);
    static float GetFieldFloat(int index, sqlite3_stmt* stmt);
    static double GetFieldDouble(int index, sqlite3_stmt* stmt);
    static std::unique_ptr<double> GetFieldDoubleOrNull(int index, sqlite3_stmt* stmt);
    static wxString GetFieldString(int index, sqlite3_stmt* stmt);
    /// As GetFieldString, into text, whose storage is reused: a reader of many rows keeps one
    /// text for a column and copies it where it goes.
    static void GetFieldString(int index, sqlite3_stmt* stmt, wxString& text);
    static wxString GetFieldTextByIbdex(int index, sqlite3_stmt* stmt);
    static std::unique_ptr<wxString> GetFieldStringOrNull(int index, sqlite3_stmt* stmt);
    static bool GetFieldBool(int index, sqlite3_stmt* stmt);
    /// Seconds since 1970.
    static int64_t GetUnixFieldDateTime(int index, sqlite3_stmt* stmt);
    /// ISO 8601 "YYYY-MM-DDTHH:MM:SS" in local time; the default when the text does not parse.
    static wxDateTime GetFieldDateTime(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue);
    static wxDateTime GetFieldDate(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue);
    static wxDateTime GetFieldTime(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue);
    static int GetColumnType(int index, sqlite3_stmt* stmt);
    static bool IsNullValue(int index, sqlite3_stmt* stmt);

    /// Name-based getters: with a map the index is looked up in it, else the first column
    /// whose name equals name exactly. A name that is no column gives 0 or an empty text.
    static int GetFieldInt(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static unsigned long GetFieldUInt(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static long GetFieldLong(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static double GetFieldDouble(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static wxString GetFieldText(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static unsigned long GetFieldVal(const wxString& name, sqlite3_stmt* stmt, unsigned long value,
                                     wxColumnIndexHash* map);
    static int GetFieldVal(const wxString& name, sqlite3_stmt* stmt, int value, wxColumnIndexHash* map);
    static long GetFieldVal(const wxString& name, sqlite3_stmt* stmt, long value, wxColumnIndexHash* map);
    static float GetFieldVal(const wxString& name, sqlite3_stmt* stmt, float value, wxColumnIndexHash* map);
    static double GetFieldVal(const wxString& name, sqlite3_stmt* stmt, double value, wxColumnIndexHash* map);
    static wxString GetFieldVal(const wxString& name, sqlite3_stmt* stmt, const wxString& value,
                                wxColumnIndexHash* map);
    /// The column's text as an ISO 8601 combined date-time; value when it does not convert.
    static wxDateTime GetFieldVal(const wxString& name, sqlite3_stmt* stmt, const wxDateTime& value,
                                  wxColumnIndexHash* map);
    static bool GetFieldVal(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map);
    static void InitColumnIndexHash(sqlite3_stmt* stmt, wxColumnIndexHash& map);

private:
    /// One exec call on the connection, outside the transactional wrapper; nothing is logged.
    bool ExecuteDirect(const char* sql);
    void LogError(const wxString& operation, const wxString& text);
    /// True when every table of the schema can be named in a statement: none missing, the
    /// schema readable. False, with the connection's error kept, at the first that cannot.
    bool ProbeTables();
    /// Keeps the state the connection's last error says, after a rollback; answers false.
    bool SetProbeFailure();
    /// Logs that another program holds the file when code says a lock was not granted.
    void LogInUse(int code);
    /// Keeps the state and its reason, and logs the reason.
    void SetState(DataBaseState state, const wxString& text);
    /// True when another connection holds a lock on the file; this connection must be closed.
    bool IsHeldByOthers();

    void WriteDumpPart(const std::string& text);
    void WriteDumpToBase();
    void WriteCreateTableDump(const wxString& table);
    void WriteTableDump(const wxString& table);
    void WriteIndexesDump();
    void AdvanceRepairProgress();
    bool OpenDumpBase(const wxString& fileName);
    void CloseDumpBase();
    bool ReplaceWithDump(const wxString& dumpFile);
    /// A name beside the database that no file has yet, for the old file of a repair.
    wxString MakeBackupName() const;
    /// Keeps, for the user, why the repair failed and where the damaged file is (`keptAs`),
    /// and logs it; answers false.
    bool TellRepairFailure(const wxString& why, const wxString& keptAs);

    wxCriticalSection m_section;
    /// The worker of the start-up check while its verdict is awaited.
    std::unique_ptr<DataBaseCheck> m_check;
    sqlite3* m_dumpDb = nullptr;
    std::unique_ptr<std::string> m_dumpBuffer;
    bool m_dumpFailed = false;
    /// The leaves of the damaged file that no b-tree reaches, found when a table first needs
    /// them during a repair.
    std::unique_ptr<LostLeafPages> m_lostLeaves;
    /// Why the dump failed, for the user.
    wxString m_dumpError;
    /// Where the damaged file is when a failed repair could not put it back under its name.
    wxString m_repairKeptAs;
    /// Tables whose structure could not be read from the damaged file; their definition
    /// and indexes come from the built-in schema.
    wxArrayString m_dumpMissingTables;
    /// One line for the user per table the dump could not read whole, in dump order.
    wxArrayString m_dumpLosses;
    wxString m_repairLosses;
    bool (*m_repairProgress)(int, int) = nullptr;
    int m_repairPosition = 0;
    DataBaseState m_state = DataBaseState::Sound;
    wxString m_stateText;
    wxString m_repairBackup;
    wxString m_fileName;
    sqlite3* m_db = nullptr;
    int (*m_progressFn)(void*) = nullptr;
    ILoading* m_progressArg = nullptr; // not owned
};

} // namespace Dravnel::Core
