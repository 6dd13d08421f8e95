// Check and dump-and-rebuild repair of the database file: members of DataBase kept apart
// from the connection's everyday statements.
#include "data/PrivateFiles.h"
#include "database/DataBase.h"
#include "database/DataBaseCheck.h"
#include "database/DataBaseLock.h"
#include "database/DataBaseSchema.h"
#include "database/LostLeafPages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Size of one dump chunk; a chunk is flushed before a part would take it past the limit,
/// which keeps room for the closing "\nCOMMIT;" and its terminator.
constexpr size_t dumpBufferSize = 1000512;
constexpr size_t dumpFillLimit = 1000502;
const char* const dumpRestart = "\nBEGIN TRANSACTION;\n";
constexpr size_t dumpRestartLength = 20;
constexpr int repairSteps = 32;
/// The page cache of the new file during a repair, in kilobytes.
constexpr int dumpCacheKilobytes = 131072;

/// Tables whose rows belong to offers: a fast repair writes only their structure.
bool IsOfferBound(const wxString& table)
{
    return table == "CatalogItem" || table == "ShortCatalogIndex" || table == "CatalogIndex" ||
           table == "Contact_CatalogIndex" || table == "FavoriteCatalogItem";
}

/// Tables whose ROWID is the id other rows point to, kept through the rebuild.
bool KeepsRowId(const wxString& table) { return table == "FavoriteFolders" || table == "Contact"; }

/// A stored text as an SQL literal, byte for byte: quotes doubled, NUL bytes dropped (they
/// would end the chunk's text). Bytes that are not valid UTF-8 are kept as they are.
void AppendQuotedBytes(std::string& out, const char* bytes, int length)
{
    out += '\'';
    for (int i = 0; i < length; ++i)
    {
        if (bytes[i] == '\0')
            continue;
        if (bytes[i] == '\'')
            out += '\'';
        out += bytes[i];
    }
    out += '\'';
}

void AppendValue(std::string& out, sqlite3_stmt* stmt, int index)
{
    switch (sqlite3_column_type(stmt, index))
    {
    case SQLITE_NULL:
        out += "NULL";
        break;
    case SQLITE_INTEGER:
        out += std::to_string(sqlite3_column_int64(stmt, index));
        break;
    case SQLITE_FLOAT:
    {
        // Seventeen significant digits give back the same double; SQLite's own text form has
        // fifteen and would round stored prices and rates.
        const double value = sqlite3_column_double(stmt, index);
        if (std::isinf(value))
        {
            out += value > 0 ? "1e999" : "-1e999";
            break;
        }
        char text[64];
        sqlite3_snprintf(sizeof(text), text, "%!.17g", value);
        out += text;
        break;
    }
    case SQLITE_BLOB:
    {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, index));
        const int length = sqlite3_column_bytes(stmt, index);
        static const char digits[] = "0123456789ABCDEF";
        out += "X'";
        for (int i = 0; i < length; ++i)
        {
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 0x0F];
        }
        out += '\'';
        break;
    }
    default:
        AppendQuotedBytes(out, reinterpret_cast<const char*>(sqlite3_column_text(stmt, index)),
                          sqlite3_column_bytes(stmt, index));
        break;
    }
}

/// A value read from a page of the file, as `AppendValue` writes one SQLite gives.
void AppendPageValue(std::string& out, const PageValue& value)
{
    switch (value.type)
    {
    case SQLITE_NULL:
        out += "NULL";
        break;
    case SQLITE_INTEGER:
        out += std::to_string(value.integer);
        break;
    case SQLITE_FLOAT:
    {
        if (std::isinf(value.real))
        {
            out += value.real > 0 ? "1e999" : "-1e999";
            break;
        }
        if (std::isnan(value.real))
        {
            out += "NULL";
            break;
        }
        char text[64];
        sqlite3_snprintf(sizeof(text), text, "%!.17g", value.real);
        out += text;
        break;
    }
    case SQLITE_BLOB:
    {
        static const char digits[] = "0123456789ABCDEF";
        out += "X'";
        for (const char byte : value.bytes)
        {
            out += digits[static_cast<unsigned char>(byte) >> 4];
            out += digits[static_cast<unsigned char>(byte) & 0x0F];
        }
        out += '\'';
        break;
    }
    default:
        AppendQuotedBytes(out, value.bytes.data(), static_cast<int>(value.bytes.size()));
        break;
    }
}

/// The tables both checks look at, in the order they are probed; the exchange-rate tables
/// are not probed.
const char* const probedTables[] = {
    "CatalogIndex",      "OffLineSite",          "OffLinePage",    "CatalogItem",
    "ShortCatalogIndex", "Contact_CatalogIndex", "SearchCriteria", "SearchCriteriaParameters",
    "FavoriteFolders",   "FavoriteCatalogItem",  "Contact"};

/// A name as an SQL identifier: between double quotes, quotes doubled (SQLite's "%w").
std::string QuoteName(const std::string& name)
{
    char* quoted = sqlite3_mprintf("\"%w\"", name.c_str());
    const std::string result = quoted ? quoted : "\"\"";
    sqlite3_free(quoted);
    return result;
}

constexpr sqlite3_int64 firstId = std::numeric_limits<sqlite3_int64>::min();
constexpr sqlite3_int64 lastId = std::numeric_limits<sqlite3_int64>::max();

/// Ids of a table whose rows could not be read. An open end stands for every id beyond the
/// other bound: no row before it (after it) could be read.
struct UnreadableRows
{
    bool fromStart = false;
    sqlite3_int64 first = 0;
    bool toEnd = false;
    sqlite3_int64 last = 0;
    /// What SQLite said of the read that failed.
    wxString reason;
};

/// Reads the rows of one table in the order of their ids, past the pages SQLite cannot read
/// (the library as built here has no recovery extension and no raw page access).
///
/// A read that fails is begun again right after the last row read. When that fails at once,
/// the next id that can be reached is searched for with seeks of the table's b-tree, which
/// read the pages on the way to a key and never a row's content: ever longer steps forward
/// until a seek gets through, then halving back to the first id that does. Seeks of the ids
/// below one damaged page all fail and those beyond it do not, so the search ends at the
/// page's last id, and each range passed over is kept. A readable stretch between two
/// damaged pages that is shorter than the ids of the first may be stepped over. When the
/// keys can be read but a row cannot (its text goes on in pages that are damaged), only that
/// row is passed over. Main thread, one table at a time.
class TableRows
{
public:
    /// The rows with ids from `from` to `until`.
    TableRows(sqlite3* db, const std::string& table, sqlite3_int64 from = firstId, sqlite3_int64 until = lastId)
        : m_db(db), m_from(from), m_until(until)
    {
        // Without an index the statements read the table's own b-tree, in the order of its ids.
        const std::string name = QuoteName(table);
        const std::string rows =
            "SELECT ROWID, * FROM " + name + " NOT INDEXED WHERE ROWID >= ?1 AND ROWID <= ?2 ORDER BY ROWID";
        const std::string keys =
            "SELECT ROWID FROM " + name + " NOT INDEXED WHERE ROWID >= ?1 AND ROWID <= ?2 ORDER BY ROWID LIMIT 1";
        if (sqlite3_prepare_v2(db, rows.c_str(), -1, &m_rows, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, keys.c_str(), -1, &m_keys, nullptr) != SQLITE_OK)
            m_error = wxString::FromUTF8(sqlite3_errmsg(db));
        else
        {
            sqlite3_bind_int64(m_rows, 2, until);
            sqlite3_bind_int64(m_keys, 2, until);
        }
    }
    ~TableRows()
    {
        sqlite3_finalize(m_rows);
        sqlite3_finalize(m_keys);
    }
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;

    /// False when the table cannot be named in a statement; `GetError` says why.
    bool IsReady() const { return m_error.empty(); }
    const wxString& GetError() const { return m_error; }
    /// The row statement: its id, then every column of the table.
    sqlite3_stmt* GetRow() const { return m_rows; }
    /// True with the next readable row in `GetRow`, false when there is none left.
    bool Next()
    {
        while (!m_done)
        {
            if (!m_stepping)
            {
                sqlite3_reset(m_rows);
                sqlite3_bind_int64(m_rows, 1, m_from);
                m_stepping = true;
                m_readSinceSeek = false;
            }
            const int rc = sqlite3_step(m_rows);
            if (rc == SQLITE_ROW)
            {
                // Only a b-tree whose keys are out of order gives an id again; its row was
                // written already, and a second copy would fail the chunk on the primary key.
                const sqlite3_int64 id = sqlite3_column_int64(m_rows, 0);
                if (m_anyRow && id <= m_highest)
                    continue;
                m_anyRow = true;
                m_highest = id;
                m_readSinceSeek = true;
                return true;
            }
            m_stepping = false;
            if (rc == SQLITE_DONE)
                break;
            m_reason = wxString::FromUTF8(sqlite3_errmsg(m_db));
            sqlite3_reset(m_rows);
            if (m_readSinceSeek)
            {
                // The page that failed may follow the last row read or lie further on: a seek
                // from just after that row tells.
                if (m_highest >= m_until)
                    break;
                m_from = m_highest + 1;
                continue;
            }
            SkipUnreadable();
        }
        m_done = true;
        return false;
    }
    const std::vector<UnreadableRows>& GetUnreadable() const { return m_unreadable; }

private:
    /// The first id at or above `from`: SQLITE_ROW with it in `key`, SQLITE_DONE when there is
    /// none, or the seek's error.
    int SeekKey(sqlite3_int64 from, sqlite3_int64& key)
    {
        sqlite3_reset(m_keys);
        sqlite3_bind_int64(m_keys, 1, from);
        const int rc = sqlite3_step(m_keys);
        if (rc == SQLITE_ROW)
            key = std::max(from, sqlite3_column_int64(m_keys, 0));
        sqlite3_reset(m_keys);
        return rc;
    }

    /// Passes over the ids from `m_from` on whose rows cannot be read, to the next row that
    /// may be read, and keeps the range passed over.
    void SkipUnreadable()
    {
        UnreadableRows skipped;
        skipped.reason = m_reason;
        skipped.fromStart = m_from == firstId;
        skipped.first = m_from;
        sqlite3_int64 key = 0;
        int rc = SeekKey(m_from, key);
        if (rc == SQLITE_DONE)
        {
            m_done = true;
            return;
        }
        if (rc == SQLITE_ROW)
        {
            skipped.fromStart = false;
            skipped.first = skipped.last = key;
            m_unreadable.push_back(skipped);
            m_done = key >= m_until;
            m_from = key + (m_done ? 0 : 1);
            return;
        }
        sqlite3_int64 failing = m_from;
        sqlite3_int64 step = 1;
        sqlite3_int64 passing = 0;
        for (;;)
        {
            const sqlite3_int64 probe = failing > m_until - step ? m_until : failing + step;
            rc = SeekKey(probe, key);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            {
                passing = probe;
                break;
            }
            failing = probe;
            if (probe == m_until)
            {
                skipped.toEnd = m_until == lastId;
                skipped.last = m_until;
                m_unreadable.push_back(skipped);
                m_done = true;
                return;
            }
            if (step <= lastId / 2)
                step *= 2;
        }
        int passingRc = rc;
        sqlite3_int64 passingKey = key;
        while (static_cast<uint64_t>(passing) - static_cast<uint64_t>(failing) > 1)
        {
            const sqlite3_int64 middle =
                failing +
                static_cast<sqlite3_int64>((static_cast<uint64_t>(passing) - static_cast<uint64_t>(failing)) / 2);
            rc = SeekKey(middle, key);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            {
                passing = middle;
                passingRc = rc;
                passingKey = key;
            }
            else
                failing = middle;
        }
        skipped.last = failing;
        m_unreadable.push_back(skipped);
        m_done = passingRc == SQLITE_DONE;
        m_from = passingKey;
    }

    sqlite3* m_db; // not owned
    sqlite3_stmt* m_rows = nullptr;
    sqlite3_stmt* m_keys = nullptr;
    wxString m_error;
    /// Where the row statement's next seek begins.
    sqlite3_int64 m_from = firstId;
    /// The highest id read.
    sqlite3_int64 m_until = lastId;
    bool m_stepping = false;
    bool m_readSinceSeek = false;
    bool m_anyRow = false;
    /// The id of the last row given.
    sqlite3_int64 m_highest = 0;
    bool m_done = false;
    wxString m_reason;
    std::vector<UnreadableRows> m_unreadable;
};

/// The ids of a range for the log.
wxString DescribeForLog(const UnreadableRows& rows)
{
    if (rows.fromStart && rows.toEnd)
        return "Every row";
    if (rows.fromStart)
        return wxString::Format("The rows before id %lld", static_cast<long long>(rows.last) + 1);
    if (rows.toEnd)
        return wxString::Format("The rows after id %lld", static_cast<long long>(rows.first) - 1);
    if (rows.first == rows.last)
        return wxString::Format("The row with id %lld", static_cast<long long>(rows.first));
    return wxString::Format("The rows with ids %lld to %lld", static_cast<long long>(rows.first),
                            static_cast<long long>(rows.last));
}

/// The ids of a range for the user.
wxString DescribeForUser(const UnreadableRows& rows)
{
    if (rows.fromStart && rows.toEnd)
        return _("every row");
    if (rows.fromStart)
        return wxString::Format(_("the rows before id %lld"), static_cast<long long>(rows.last) + 1);
    if (rows.toEnd)
        return wxString::Format(_("the rows after id %lld"), static_cast<long long>(rows.first) - 1);
    if (rows.first == rows.last)
        return wxString::Format(_("the row with id %lld"), static_cast<long long>(rows.first));
    return wxString::Format(
        _("up to %llu rows with ids %lld to %lld"),
        static_cast<unsigned long long>(static_cast<uint64_t>(rows.last) - static_cast<uint64_t>(rows.first) + 1),
        static_cast<long long>(rows.first), static_cast<long long>(rows.last));
}

/// At most this many ranges of one table are named to the user; the log has every one.
constexpr size_t rangesNamed = 4;

/// The companion files SQLite keeps next to a database file.
const char* const sideFiles[] = {"-wal", "-journal", "-shm"};

/// Moves the companion files of one database name to another, so that a journal never
/// meets a file it was not written for.
void MoveSideFiles(const wxString& from, const wxString& to)
{
    for (const char* suffix : sideFiles)
        if (wxFileExists(from + suffix) && !wxRenameFile(from + suffix, to + suffix, true))
            wxRemoveFile(from + suffix);
}

void RemoveWithSideFiles(const wxString& file)
{
    wxRemoveFile(file);
    for (const char* suffix : sideFiles)
        if (wxFileExists(file + suffix))
            wxRemoveFile(file + suffix);
}

/// Writes, through `write`, the rows of `table` in the ranges of `unreadable` that lie on leaf
/// pages no statement reaches, and leaves in `unreadable` what is still unread; the number of
/// rows written. `insert` is the start of the table's insert statement.
size_t WriteLostLeafRows(sqlite3* db, LostLeafPages& pages, const wxString& table, const std::string& insert,
                         bool keepRowId, std::vector<UnreadableRows>& unreadable, bool& rootFolderWritten,
                         const std::function<void(const std::string&)>& write)
{
    // The columns as the table declares them: which may not be NULL, and which holds the id.
    std::vector<bool> notNull;
    int idColumn = -1;
    int keys = 0;
    {
        sqlite3_stmt* info = nullptr;
        const std::string sql = "PRAGMA table_info(" + QuoteName(table.utf8_string()) + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info, nullptr) == SQLITE_OK)
            while (sqlite3_step(info) == SQLITE_ROW)
            {
                const char* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
                if (sqlite3_column_int(info, 5) > 0)
                {
                    ++keys;
                    if (type && sqlite3_stricmp(type, "INTEGER") == 0)
                        idColumn = static_cast<int>(notNull.size());
                }
                notNull.push_back(sqlite3_column_int(info, 3) != 0);
            }
        sqlite3_finalize(info);
    }
    if (notNull.empty())
        return 0;
    if (keys != 1)
        idColumn = -1;

    std::unordered_set<sqlite3_int64> written;
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> spans;
    const auto wanted = [&](sqlite3_int64 id)
    {
        if (written.count(id))
            return false;
        for (const UnreadableRows& rows : unreadable)
            if ((rows.fromStart || id >= rows.first) && (rows.toEnd || id <= rows.last))
                return true;
        return false;
    };
    std::string part;
    pages.ReadRows(
        static_cast<int>(notNull.size()), wanted,
        [&spans](sqlite3_int64 first, sqlite3_int64 last) { spans.emplace_back(first, last); },
        [&](sqlite3_int64 id, const std::vector<PageValue>& values)
        {
            bool anyValue = false;
            for (size_t i = 0; i < values.size(); ++i)
            {
                const bool isId = static_cast<int>(i) == idColumn;
                // A row that breaks the table's constraints would fail the whole chunk.
                if (values[i].type == SQLITE_NULL && notNull[i] && !isId)
                    return;
                anyValue = anyValue || (values[i].type != SQLITE_NULL && !isId);
            }
            if (!anyValue)
                return;
            part = insert;
            if (keepRowId)
                part += std::to_string(id) + ",";
            for (size_t i = 0; i < values.size(); ++i)
            {
                if (i > 0)
                    part += ',';
                if (static_cast<int>(i) == idColumn && values[i].type == SQLITE_NULL)
                    part += std::to_string(id);
                else
                    AppendPageValue(part, values[i]);
            }
            part += ");\n";
            write(part);
            written.insert(id);
            if (keepRowId && id == 1)
                rootFolderWritten = true;
        });
    if (written.empty())
        return 0;

    // What is still unread: the ids of each range that no page read covers. An open end
    // stays only where rows may lie beyond what was read: ids start at 1, and a table that
    // numbers its rows itself says how far it got.
    std::sort(spans.begin(), spans.end());
    sqlite3_int64 highestGiven = std::numeric_limits<sqlite3_int64>::max();
    {
        sqlite3_stmt* sequence = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", -1, &sequence, nullptr) ==
            SQLITE_OK)
        {
            sqlite3_bind_text(sequence, 1, table.utf8_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(sequence) == SQLITE_ROW)
                highestGiven = sqlite3_column_int64(sequence, 0);
        }
        sqlite3_finalize(sequence);
    }
    std::vector<UnreadableRows> left;
    for (const UnreadableRows& rows : unreadable)
    {
        UnreadableRows piece = rows;
        bool open = true;
        for (const auto& [first, last] : spans)
        {
            if ((!rows.toEnd && first > rows.last) || (!rows.fromStart && last < rows.first))
                continue;
            if (!open)
                continue;
            if (piece.fromStart || first > piece.first)
            {
                UnreadableRows before = piece;
                before.toEnd = false;
                before.last = first - 1;
                if (!before.fromStart || before.last >= 1)
                    left.push_back(before);
            }
            if (last == lastId)
                open = false;
            piece.fromStart = false;
            piece.first = last + 1;
        }
        if (!open)
            continue;
        if (piece.toEnd && !spans.empty() && piece.first > highestGiven)
            continue;
        if (piece.toEnd || piece.fromStart || piece.first <= piece.last)
            left.push_back(piece);
    }
    unreadable = std::move(left);
    return written.size();
}

} // namespace

bool DataBase::CheckDB()
{
    if (!m_db || !CheckWritable())
        return false;
    DataBaseLock lock(m_db);
    for (const char* table : probedTables)
    {
        const std::string probe = std::string("BEGIN TRANSACTION; DROP TABLE ") + table + "; ROLLBACK;";
        if (sqlite3_exec(m_db, probe.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return SetProbeFailure();
    }
    SetState(DataBaseState::Sound, wxString());
    return true;
}

bool DataBase::StartCheckDB()
{
    m_check.reset();
    if (!m_db || !CheckWritable())
        return false;
    {
        DataBaseLock lock(m_db);
        // The write lock is taken as the full check's transaction takes it, so a file another
        // program holds fails here in the same way; nothing is written.
        if (!ExecuteDirect("BEGIN IMMEDIATE;"))
            return SetProbeFailure();
        if (!ProbeTables())
            return SetProbeFailure();
        ExecuteDirect("ROLLBACK;");
    }
    m_check = std::make_unique<DataBaseCheck>(m_fileName);
    m_check->Start();
    return true;
}

bool DataBase::FinishCheckDB(const std::function<void()>& whileWaiting)
{
    if (!m_check)
        return false;
    while (!m_check->Wait(std::chrono::milliseconds(50)))
        if (whileWaiting)
            whileWaiting();
    const DataBaseState state = m_check->GetState();
    const wxString reason = m_check->GetReason();
    m_check.reset();
    SetState(state, DescribeState(state, m_fileName, reason));
    return state == DataBaseState::Sound;
}

bool DataBase::StartupCheckDB() { return StartCheckDB() && FinishCheckDB(); }

bool DataBase::ProbeTables()
{
    for (const char* table : probedTables)
    {
        // Naming the table reads the schema: a missing table or a schema SQLite cannot parse
        // fails here, which a walk of the pages that are there does not notice.
        const std::string select = "SELECT * FROM " + QuoteName(table) + " LIMIT 0";
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, select.c_str(), -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

bool DataBase::KeepReadFailure(int code)
{
    if (!m_db)
        return false;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        code = sqlite3_errcode(m_db);
    SetState(StateOfError(code),
             DescribeState(StateOfError(code), m_fileName, wxString::FromUTF8(sqlite3_errmsg(m_db))));
    return false;
}

bool DataBase::SetProbeFailure()
{
    const int code = sqlite3_errcode(m_db);
    const wxString reason = wxString::FromUTF8(sqlite3_errmsg(m_db));
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    SetState(StateOfError(code), DescribeState(StateOfError(code), m_fileName, reason));
    return false;
}

bool DataBase::IsHeldByOthers()
{
    sqlite3* probe = nullptr;
    if (sqlite3_open_v2(m_fileName.utf8_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr) !=
        SQLITE_OK)
    {
        sqlite3_close(probe);
        return false;
    }
    // In exclusive locking mode the first access takes the file's exclusive lock, which any
    // lock of another connection refuses at once (the probe has no busy timeout). Every
    // connection in write-ahead-log mode keeps a shared lock for as long as it is open, idle
    // or not.
    const bool held = sqlite3_exec(probe, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; ROLLBACK;", nullptr,
                                   nullptr, nullptr) != SQLITE_OK &&
                      StateOfError(sqlite3_errcode(probe)) == DataBaseState::InUse;
    sqlite3_close(probe);
    return held;
}

bool DataBase::RecoveryDB(bool full, bool (*progress)(int, int))
{
    // A check still reading holds the file open, which would count as another program.
    m_check.reset();
    m_repairLosses.clear();
    if (!m_db && !Open())
        return TellRepairFailure(m_stateText, m_fileName);
    if (!CheckWritable())
        return TellRepairFailure(m_stateText, m_fileName);
    // This connection's own lock would hide the others'.
    Close();
    const bool held = IsHeldByOthers();
    if (!Open())
        return TellRepairFailure(m_stateText, m_fileName);
    if (held)
    {
        SetState(DataBaseState::InUse,
                 DescribeState(DataBaseState::InUse, m_fileName, _("the repair waits until it is closed")));
        return TellRepairFailure(m_stateText, m_fileName);
    }
    m_repairProgress = progress;
    m_repairPosition = 0;
    const wxULongLong fileSize = wxFileName::GetSize(m_fileName);
    int range = repairSteps;
    if (full && fileSize != wxInvalidSize)
        range += static_cast<int>(fileSize.GetValue() / dumpBufferSize);
    if (m_repairProgress)
        m_repairProgress(0, range);

    m_dumpBuffer = std::make_unique<std::string>();
    m_dumpBuffer->reserve(dumpBufferSize);
    m_dumpFailed = false;
    m_dumpError.clear();
    m_repairKeptAs.clear();
    m_dumpMissingTables.Clear();
    m_dumpLosses.Clear();

    // The new file is built next to the database, so that it can be renamed over it.
    const wxString dumpFile = wxFileName::CreateTempFileName(wxFileName(m_fileName).GetPathWithSep() + "fix");
    if (dumpFile.empty() || !OpenDumpBase(dumpFile))
    {
        wxLogError("Cannot create dump database");
        m_dumpBuffer.reset();
        if (!dumpFile.empty())
            RemoveWithSideFiles(dumpFile);
        m_repairProgress = nullptr;
        return TellRepairFailure(wxString::Format(_("the new file could not be created in the folder \"%s\""),
                                                  wxFileName(m_fileName).GetPath()),
                                 m_fileName);
    }

    // Read what can be read: without this a file shorter than its header says cannot even
    // load its schema. The dump only reads through the connection.
    ExecuteDirect("PRAGMA writable_schema = ON;");

    WriteDumpPart("PRAGMA foreign_keys=OFF;\n");
    WriteDumpPart("PRAGMA default_cache_size = 4000000;\n");
    // The new file's pages are not read again while it is written: a cache the size of the
    // file (as the stored default of four million pages makes it) only keeps memory from the
    // system, 1.8 GB at a million offers. The bound is what building its indexes needs.
    WriteDumpPart("PRAGMA cache_size = " + std::to_string(-dumpCacheKilobytes) + ";\n");
    WriteDumpPart("PRAGMA count_changes = OFF;\n");
    WriteDumpPart("PRAGMA page_size = 32768;\n");
    WriteDumpPart("BEGIN TRANSACTION;\n");
    AdvanceRepairProgress();

    for (const DataBaseSchema::Table& schemaTable : DataBaseSchema::GetTables())
    {
        const wxString table = schemaTable.name;
        WriteCreateTableDump(table);
        if (!IsOfferBound(table))
            AdvanceRepairProgress();
        if (full || !IsOfferBound(table))
            WriteTableDump(table);
        AdvanceRepairProgress();
        if (m_dumpFailed)
            break;
    }
    if (!m_dumpFailed)
    {
        WriteIndexesDump();
        AdvanceRepairProgress();
        WriteDumpToBase();
    }
    ExecuteDirect("PRAGMA writable_schema = OFF;");
    // It holds the connection's file handle.
    m_lostLeaves.reset();
    m_dumpBuffer.reset();
    CloseDumpBase();
    if (m_repairProgress)
        m_repairProgress(range - 2, 0);

    bool done = false;
    if (m_dumpFailed)
    {
        RemoveWithSideFiles(dumpFile);
        m_repairLosses = m_dumpError;
    }
    else
    {
        Close();
        if (IsHeldByOthers())
        {
            SetState(DataBaseState::InUse,
                     DescribeState(DataBaseState::InUse, m_fileName, _("opened while it was being repaired")));
            RemoveWithSideFiles(dumpFile);
            m_repairLosses = m_stateText;
        }
        else
            done = ReplaceWithDump(dumpFile);
        if (done && m_repairProgress)
            m_repairProgress(range, 0);
    }
    if (!m_db)
        Open();
    m_repairProgress = nullptr;
    // The failures below keep their reason in the report; the damaged file is where it was,
    // unless putting it back failed (`ReplaceWithDump` names it then).
    if (!done)
        return TellRepairFailure(m_repairLosses, m_repairKeptAs.empty() ? m_fileName : m_repairKeptAs);
    return true;
}

bool DataBase::TellRepairFailure(const wxString& why, const wxString& keptAs)
{
    wxLogError("The repair of the database \"%s\" failed: %s The program goes on with the damaged file \"%s\".",
               m_fileName, why, keptAs);
    m_repairLosses =
        wxString::Format(_("The database could not be repaired: %s\nNothing of it was deleted: the program goes on "
                           "with the damaged file, which is kept as \"%s\". Offers and settings that cannot be "
                           "read may be missing, and the repair is offered again at the next start."),
                         why.empty() ? wxString(_("the reason is in the log")) : why, keptAs);
    m_repairKeptAs.clear();
    return false;
}

bool DataBase::OpenDumpBase(const wxString& fileName)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE;
    if (sqlite3_open_v2(fileName.utf8_str(), &m_dumpDb, flags, nullptr) == SQLITE_OK)
        return true;
    CloseDumpBase();
    return false;
}

void DataBase::CloseDumpBase()
{
    if (m_dumpDb)
        sqlite3_close_v2(m_dumpDb);
    m_dumpDb = nullptr;
}

void DataBase::AdvanceRepairProgress()
{
    if (m_repairProgress)
        m_repairProgress(++m_repairPosition, 0);
}

void DataBase::WriteDumpPart(const std::string& text)
{
    if (m_dumpFailed || !m_dumpBuffer)
        return;
    // A part that does not fit even a fresh chunk goes into a chunk of its own, which grows.
    if (m_dumpBuffer->size() + text.size() >= dumpFillLimit && m_dumpBuffer->size() > dumpRestartLength)
    {
        WriteDumpToBase();
        AdvanceRepairProgress();
        m_dumpBuffer->assign(dumpRestart);
    }
    m_dumpBuffer->append(text);
}

void DataBase::WriteDumpToBase()
{
    if (m_dumpFailed || !m_dumpBuffer || !m_dumpDb)
        return;
    m_dumpBuffer->append("\nCOMMIT;");
    if (sqlite3_exec(m_dumpDb, m_dumpBuffer->c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    wxLogError("Dump fail code=[%d], descr=[%s]", sqlite3_errcode(m_dumpDb),
               wxString::FromUTF8(sqlite3_errmsg(m_dumpDb)));
    m_dumpError = wxString::Format(_("the rows read could not be written into the new file (%s)"),
                                   wxString::FromUTF8(sqlite3_errmsg(m_dumpDb)));
    wxLogError("Problem here: %s", wxString::FromUTF8(*m_dumpBuffer));
    if (!sqlite3_get_autocommit(m_dumpDb))
        sqlite3_exec(m_dumpDb, "ROLLBACK;", nullptr, nullptr, nullptr);
    m_dumpFailed = true;
}

void DataBase::WriteCreateTableDump(const wxString& table)
{
    sqlite3_stmt* stmt = nullptr;
    wxString create;
    if (SelectQuery("SELECT sql FROM sqlite_master WHERE type='table' and name=" + QuoteText(table), &stmt))
    {
        sqlite3_reset(stmt);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            create = GetFieldString(0, stmt);
        CloseRecordSet(stmt);
    }
    // A table the damaged file no longer describes is rebuilt from the program's schema, so
    // that the repaired file passes the check.
    if (create.empty())
    {
        if (const DataBaseSchema::Table* schemaTable = DataBaseSchema::FindTable(table))
        {
            create = schemaTable->create;
            m_dumpMissingTables.Add(table);
            wxLogWarning("The table %s is missing from the damaged database and is created afresh.", table);
        }
    }
    WriteDumpPart(create.empty() ? std::string() : create.utf8_string() + ";\n");
}

void DataBase::WriteTableDump(const wxString& table)
{
    const bool keepRowId = KeepsRowId(table);
    bool rootFolderWritten = false;
    DataBaseLock lock(m_db);
    TableRows reader(m_db, table.utf8_string());
    if (!reader.IsReady())
        wxLogWarning("The rows of the table %s cannot be read: %s", table, reader.GetError());
    sqlite3_stmt* stmt = reader.GetRow();
    // Column 0 is the row's id, which only the tables that keep it write.
    const int columns = reader.IsReady() ? sqlite3_column_count(stmt) : 0;
    std::string insert = "INSERT INTO " + table.utf8_string();
    if (keepRowId)
    {
        insert += "(ROWID";
        for (int i = 1; i < columns; ++i)
            insert += std::string(",") + sqlite3_column_name(stmt, i);
        insert += ")";
    }
    insert += " VALUES(";
    size_t rows = 0;
    size_t empty = 0;
    const auto writeRows = [&](TableRows& from)
    {
        sqlite3_stmt* row = from.GetRow();
        while (from.IsReady() && !m_dumpFailed && from.Next())
        {
            // A page cut off by a truncation reads as rows without a single value: they hold
            // nothing to keep, and the table's NOT NULL columns would refuse the whole chunk.
            bool anyValue = false;
            for (int i = 1; i < columns && !anyValue; ++i)
                anyValue = sqlite3_column_type(row, i) != SQLITE_NULL;
            if (!anyValue)
            {
                ++empty;
                continue;
            }
            std::string part = insert;
            for (int i = keepRowId ? 0 : 1; i < columns; ++i)
            {
                if (i > (keepRowId ? 0 : 1))
                    part += ',';
                AppendValue(part, row, i);
            }
            part += ");\n";
            WriteDumpPart(part);
            if (keepRowId && sqlite3_column_int64(row, 0) == 1)
                rootFolderWritten = true;
            ++rows;
        }
    };
    writeRows(reader);

    // Rows under an interior page SQLite cannot read lie on leaves that are intact but reached
    // by no statement: they are read from the pages themselves.
    std::vector<UnreadableRows> unreadableRows = reader.GetUnreadable();
    if (reader.IsReady() && !unreadableRows.empty() && !m_dumpFailed)
    {
        if (!m_lostLeaves)
            m_lostLeaves = std::make_unique<LostLeafPages>(m_db);
        const size_t recovered =
            WriteLostLeafRows(m_db, *m_lostLeaves, table, insert, keepRowId, unreadableRows, rootFolderWritten,
                              [this](const std::string& part) { WriteDumpPart(part); });
        if (recovered > 0)
        {
            wxLogWarning("%zu rows of the table %s were read from leaf pages no longer reached from the table.",
                         recovered, table);
            rows += recovered;
            // The search past damaged pages may have stepped over a readable stretch between
            // two of them; with the pages read, the ids left between them are read again,
            // each stretch on its own.
            std::vector<UnreadableRows> left;
            for (const UnreadableRows& piece : unreadableRows)
            {
                TableRows again(m_db, table.utf8_string(), piece.fromStart ? firstId : piece.first,
                                piece.toEnd ? lastId : piece.last);
                writeRows(again);
                if (!again.IsReady())
                    left.push_back(piece);
                for (UnreadableRows still : again.GetUnreadable())
                {
                    still.fromStart = still.fromStart && piece.fromStart;
                    left.push_back(still);
                }
            }
            unreadableRows = std::move(left);
            // Ids the reads did not reach that no damaged page can have held were never given
            // or were deleted.
            if (!m_lostLeaves->MayHoldLostRows(table.utf8_string()))
            {
                for (const UnreadableRows& unread : unreadableRows)
                    wxLogMessage("%s of the table %s are on no page of the file.", DescribeForLog(unread), table);
                unreadableRows.clear();
            }
        }
    }

    // What could not be read is told: in the log every range, to the user how much of which
    // table.
    wxArrayString lost;
    if (!reader.IsReady())
        lost.Add(_("every row"));
    for (const UnreadableRows& unreadable : unreadableRows)
    {
        wxLogWarning("%s of the table %s cannot be read: %s", DescribeForLog(unreadable), table, unreadable.reason);
        if (lost.GetCount() < rangesNamed)
            lost.Add(DescribeForUser(unreadable));
    }
    if (unreadableRows.size() > rangesNamed)
        lost.Add(wxString::Format(_("%zu more ranges of ids"), unreadableRows.size() - rangesNamed));
    if (empty > 0)
    {
        wxLogWarning("%zu rows of the table %s hold no value and are left out.", empty, table);
        lost.Add(wxString::Format(_("%zu rows without values"), empty));
    }
    if (!lost.IsEmpty())
    {
        wxLogWarning("%zu rows of the table %s were read and are kept.", rows, table);
        wxString line = table + ": ";
        for (size_t i = 0; i < lost.GetCount(); ++i)
            line << (i > 0 ? "; " : "") << lost[i];
        m_dumpLosses.Add(line);
    }

    // The folder tree hangs from the root folder, which is never deleted; a repair that lost it
    // puts it back.
    if (table == "FavoriteFolders" && !rootFolderWritten)
        WriteDumpPart("INSERT INTO FavoriteFolders(ROWID,parentID,name,notes) VALUES(1,NULL,'All','All folders');\n");
    Free();
}

void DataBase::WriteIndexesDump()
{
    // Only indexes of the program's tables: an index of any other table would fail the chunk.
    wxString tables;
    for (const DataBaseSchema::Table& schemaTable : DataBaseSchema::GetTables())
        tables << (tables.empty() ? "" : ",") << QuoteText(schemaTable.name);
    sqlite3_stmt* stmt = nullptr;
    if (SelectQuery("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name IN (" + tables + ");", &stmt))
    {
        sqlite3_reset(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            WriteDumpPart(GetFieldString(0, stmt).utf8_string() + ";\n");
        CloseRecordSet(stmt);
    }
    for (const wxString& table : m_dumpMissingTables)
        if (const DataBaseSchema::Table* schemaTable = DataBaseSchema::FindTable(table))
            for (const char* index : schemaTable->indexes)
                WriteDumpPart(std::string(index) + ";\n");
}

bool DataBase::ReplaceWithDump(const wxString& dumpFile)
{
    // The old file stays, under a second name, as the backup of what the repair could not
    // read; a hard link keeps the database name present at every moment.
    const wxString oldFile = MakeBackupName();
    if (oldFile.empty() ||
        (::link(m_fileName.fn_str(), oldFile.fn_str()) != 0 && !PrivateFiles::Copy(m_fileName, oldFile)))
    {
        wxLogError("Cannot keep the damaged database \"%s\" while it is replaced.", m_fileName);
        m_repairLosses = wxString::Format(_("no copy of the damaged file could be kept beside it"));
        RemoveWithSideFiles(dumpFile);
        if (!oldFile.empty())
            wxRemoveFile(oldFile);
        return false;
    }
    MoveSideFiles(m_fileName, oldFile);
    if (!wxRenameFile(dumpFile, m_fileName, true))
    {
        wxLogError("Cannot replace the database \"%s\" with the repaired copy \"%s\".", m_fileName, dumpFile);
        m_repairLosses = _("the repaired file could not take the place of the damaged one");
        RemoveWithSideFiles(dumpFile);
        MoveSideFiles(oldFile, m_fileName);
        wxRemoveFile(oldFile);
        return false;
    }
    if (Open() && CheckDB())
    {
        m_repairBackup = oldFile;
        wxLogWarning("The database \"%s\" was repaired; the old file is kept as \"%s\".", m_fileName, oldFile);
        if (!m_dumpLosses.IsEmpty())
        {
            wxString lines;
            for (const wxString& line : m_dumpLosses)
                lines << (lines.empty() ? "" : "\n") << line;
            m_repairLosses = wxString::Format(_("The database was repaired, but some of its rows could not be read "
                                                "and are lost:\n%s\nThe damaged file is kept as \"%s\"."),
                                              lines, oldFile);
        }
        return true;
    }
    wxLogError("The repaired database \"%s\" cannot be opened; the old file is put back.", m_fileName);
    m_repairLosses = _("the repaired file failed its check");
    Close();
    for (const char* suffix : sideFiles)
        if (wxFileExists(m_fileName + suffix))
            wxRemoveFile(m_fileName + suffix);
    if (!wxRenameFile(oldFile, m_fileName, true))
    {
        wxLogError("Cannot put back the old database; it is kept as \"%s\".", oldFile);
        m_repairKeptAs = oldFile;
    }
    else
        MoveSideFiles(oldFile, m_fileName);
    return false;
}

wxString DataBase::MakeBackupName() const
{
    for (int number = 1; number < 1000; ++number)
    {
        const wxString name = m_fileName + (number == 1 ? wxString(".bak") : wxString::Format(".bak%d", number));
        if (!wxFileExists(name) && !wxFileExists(name + "-wal"))
            return name;
    }
    return wxString();
}

} // namespace Dravnel::Core
