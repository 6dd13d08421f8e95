#include "database/DataBase.h"

#include "data/text/PageCharacters.h"
#include "database/DataBaseCheck.h"
#include "database/LostLeafPages.h"
#include "database/DataBaseLock.h"
#include "database/SqlText.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

namespace
{

/// UTF-8 bytes of a statement text. SQLite reads a statement only up to a NUL byte, so a NUL
/// that slipped into the text would cut it (and leave a transaction open): NULs are dropped.
std::string ToSqlBytes(const wxString& text)
{
    std::string bytes = text.utf8_string();
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return bytes;
}

/// Decodes the column's UTF-8 text into out, reusing out's storage; text that is no valid
/// UTF-8 gives an empty text, as wxString::FromUTF8 does.
void ColumnTextInto(int index, sqlite3_stmt* stmt, wxString& out)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    const auto length = static_cast<size_t>(sqlite3_column_bytes(stmt, index));
    if (!text || length == 0)
    {
        out.clear();
        return;
    }
    // Decoded into a buffer the thread keeps (a UTF-8 byte gives at most one character) and
    // copied into the text once: list loads read four texts from each of a million rows.
    thread_local std::vector<wchar_t> wide;
    if (wide.size() < length + 1)
        wide.resize(length + 1);
    const size_t converted = wxMBConvUTF8().ToWChar(wide.data(), length + 1, text, length);
    if (converted == wxCONV_FAILED)
        out.clear();
    else
        out.assign(wide.data(), converted);
}

wxString ColumnText(int index, sqlite3_stmt* stmt)
{
    wxString result;
    ColumnTextInto(index, stmt, result);
    return result;
}

/// Index of the named column: from the map when given, else the first exact match; -1 when none.
int ColumnIndex(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    if (map)
    {
        const auto found = map->find(name);
        return found == map->end() ? -1 : found->second;
    }
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i)
        if (name == wxString::FromUTF8(sqlite3_column_name(stmt, i)))
            return i;
    return -1;
}

/// Index of the first character at or after `at` that is neither blank nor inside a comment.
size_t SkipBlanksAndComments(const std::string& sql, size_t at)
{
    while (at < sql.size())
    {
        if (std::isspace(static_cast<unsigned char>(sql[at])))
            ++at;
        else if (sql.compare(at, 2, "--") == 0)
        {
            const size_t end = sql.find('\n', at);
            at = end == std::string::npos ? sql.size() : end + 1;
        }
        else if (sql.compare(at, 2, "/*") == 0)
        {
            const size_t end = sql.find("*/", at + 2);
            at = end == std::string::npos ? sql.size() : end + 2;
        }
        else
            break;
    }
    return at;
}

/// What a log line says of a statement text that failed: the leading words of its first
/// statement (at most three: "INSERT INTO CatalogItem", "UPDATE CatalogItem SET") and how many
/// statements the text holds. The text itself stays out of the log: a batch of offer inserts
/// carries every seller's name, phone and description, and other texts carry search words.
wxString StatementSummary(const std::string& sql)
{
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    wxString words;
    size_t at = SkipBlanksAndComments(sql, 0);
    for (int count = 0; count < 3 && at < sql.size() && isWordByte(sql[at]); ++count)
    {
        const size_t start = at;
        while (at < sql.size() && isWordByte(sql[at]))
            ++at;
        if (!words.empty())
            words += ' ';
        words += wxString::FromUTF8(sql.data() + start, at - start);
        if (at < sql.size() && !std::isspace(static_cast<unsigned char>(sql[at])))
            break;
        at = SkipBlanksAndComments(sql, at);
    }
    if (words.empty())
        words = "?";
    // Statements are counted by their ending semicolons outside quotes and comments, as SQLite
    // reads them; a last statement without one counts as well.
    size_t statements = 0;
    bool open = false;
    for (at = SkipBlanksAndComments(sql, 0); at < sql.size(); at = SkipBlanksAndComments(sql, at))
    {
        const char c = sql[at];
        if (c == ';')
        {
            statements += open ? 1 : 0;
            open = false;
            ++at;
            continue;
        }
        open = true;
        if (c == '\'' || c == '"' || c == '`' || c == '[')
        {
            const size_t end = sql.find(c == '[' ? ']' : c, at + 1);
            at = end == std::string::npos ? sql.size() : end + 1;
        }
        else
            ++at;
    }
    statements += open ? 1 : 0;
    return wxString::Format(statements == 1 ? "%s ... (%zu statement)" : "%s ... (%zu statements)", words, statements);
}

/// A statement failed because another connection held the lock it needed.
bool IsLockedByOthers(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

} // namespace

DataBase::DataBase(const wxString& fileName) : m_fileName(fileName) {}

DataBase::~DataBase()
{
    m_dumpBuffer.reset();
    CloseDumpBase();
    Close();
}

bool DataBase::Open()
{
    if (m_db)
        return true;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_PRIVATECACHE;
    const int rc = sqlite3_open_v2(m_fileName.utf8_str(), &db, flags, nullptr);
    if (!db || rc != SQLITE_OK)
    {
        wxLogError("Failed: CDatabase::Open(). m_DataBaseName=[%s]", m_fileName);
        wxLogError("code=[%d], descr=[%s]", db ? sqlite3_errcode(db) : rc,
                   wxString::FromUTF8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    m_db = db;
    ExecuteNonQuery("PRAGMA default_cache_size = 4000000;");
    // The page cache is bounded (a negative size counts KiB: 64 MB) and kept between queries,
    // so that list queries find their pages in memory without the connection growing with
    // the file it reads.
    ExecuteNonQuery("PRAGMA cache_size = -65536;");
    ExecuteNonQuery("PRAGMA count_changes = OFF;");
    ExecuteNonQuery("PRAGMA temp_store = 2;");
    // A journal kept only in memory lets a crash inside a transaction corrupt the file. The
    // write-ahead log keeps every commit atomic on disk; NORMAL synchronisation may lose the
    // last commits on power loss but never corrupts. The journal mode cannot change inside
    // a transaction, so it runs outside the wrapper.
    if (!ExecuteDirect("PRAGMA journal_mode = WAL;") || !ExecuteDirect("PRAGMA synchronous = NORMAL;"))
        LogError("Open", "PRAGMA journal_mode = WAL;");
    ExecuteNonQuery("PRAGMA page_size = 32768;");
    return true;
}

bool DataBase::OpenForReading()
{
    if (m_db)
        return true;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    const int rc = sqlite3_open_v2(m_fileName.utf8_str(), &db, flags, nullptr);
    if (!db || rc != SQLITE_OK)
    {
        wxLogError("The database \"%s\" cannot be opened for reading: %s", m_fileName,
                   wxString::FromUTF8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    m_db = db;
    // Sorts of long lists stay in memory, as on the shared connection; its pages are read
    // once per list, so a small cache serves.
    ExecuteDirect("PRAGMA cache_size = -16384;");
    ExecuteDirect("PRAGMA temp_store = 2;");
    return true;
}

void DataBase::WaitForFileRead(const std::function<void()>& whileWaiting)
{
    if (!m_check)
        return;
    while (!m_check->WaitForFileRead(std::chrono::milliseconds(50)))
        if (whileWaiting)
            whileWaiting();
}

void DataBase::Interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

void DataBase::Close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool DataBase::CheckWritable()
{
    if (!m_db)
        return false;
    // Checked before the file: a connection opened for writing in a read-only folder reads
    // nothing either, since the write-ahead log's "-shm" file cannot be made.
    const wxString folder = wxFileName(m_fileName).GetPath();
    if (!wxFileName::IsDirWritable(folder.empty() ? wxString(".") : folder))
    {
        SetState(DataBaseState::NotWritable,
                 wxString::Format(_("The folder \"%s\" of the database cannot be written to. The database needs to "
                                    "keep its \"-wal\" and \"-shm\" files beside it."),
                                  folder));
        return false;
    }
    if (sqlite3_db_readonly(m_db, "main") == 1)
    {
        SetState(DataBaseState::NotWritable, wxString::Format(_("The database \"%s\" is read-only."), m_fileName));
        return false;
    }
    return true;
}

void DataBase::LogInUse(int code)
{
    if (IsLockedByOthers(code))
        wxLogError("The database \"%s\" is in use by another program: its lock was held longer than the wait allows.",
                   m_fileName);
}

void DataBase::SetState(DataBaseState state, const wxString& text)
{
    m_state = state;
    m_stateText = text;
    if (state != DataBaseState::Sound)
        wxLogError("%s", text);
}

bool DataBase::ExecuteDirect(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void DataBase::LogError(const wxString& operation, const wxString& text)
{
    int code = 0;
    wxString descr;
    if (m_db)
    {
        code = sqlite3_errcode(m_db);
        descr = wxString::FromUTF8(sqlite3_errmsg(m_db));
    }
    wxLogError("Failed: CDatabase::%s(%s)", operation, text);
    wxLogError("code=[%d], descr=[%s]", code, descr);
}

bool DataBase::ExecuteNonQuery(const wxString& sql)
{
    int64_t lastInsertId = 0;
    return ExecuteNonQuery(sql, lastInsertId);
}

bool DataBase::ExecuteNonQuery(const wxString& sql, int64_t& lastInsertId, wxString* errorText)
{
    return ExecuteNonQueryUtf8(sql.utf8_string(), lastInsertId, errorText);
}

bool DataBase::ExecuteNonQueryUtf8(const std::string& sql, int64_t& lastInsertId, wxString* errorText)
{
    if (sql.empty() || !m_db)
    {
        if (errorText && !m_db)
            *errorText = _("The database is not open.");
        return false;
    }
    // The text is wrapped in UTF-8, after its conversion: wrapping the wide text first would
    // copy the whole of it once more. A NUL would end the text early (see ToSqlBytes).
    static const char BEGIN[] = "BEGIN TRANSACTION;\n";
    static const char END[] = ";\nCOMMIT;\n";
    std::string bytes;
    bytes.reserve(sizeof(BEGIN) + sql.size() + sizeof(END));
    bytes += BEGIN;
    if (sql.find('\0') == std::string::npos)
        bytes += sql;
    else
        std::remove_copy(sql.begin(), sql.end(), std::back_inserter(bytes), '\0');
    bytes += END;
    int code = SQLITE_OK;
    wxString descr;
    {
        DataBaseLock lock(m_db);
        if (sqlite3_exec(m_db, bytes.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        {
            lastInsertId = sqlite3_last_insert_rowid(m_db);
            return true;
        }
        code = sqlite3_errcode(m_db);
        descr = wxString::FromUTF8(sqlite3_errmsg(m_db));
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    wxLogError("Failed: CDatabase::ExecuteNonQuery(%s)", StatementSummary(sql));
    wxLogError("code=[%d], descr=[%s]", code, descr);
    LogInUse(code);
    if (errorText)
        *errorText = descr;
    return false;
}

bool DataBase::RunTransaction(const std::function<bool()>& body)
{
    if (!m_db)
        return false;
    // The connection's mutex is held throughout: another thread's statement would otherwise
    // run inside this transaction, or be undone by its rollback.
    DataBaseLock lock(m_db);
    if (!ExecuteDirect("BEGIN TRANSACTION;"))
    {
        LogError("RunTransaction", "BEGIN TRANSACTION;");
        return false;
    }
    if (body())
    {
        if (ExecuteDirect("COMMIT;"))
            return true;
        LogError("RunTransaction", "COMMIT;");
    }
    if (!sqlite3_get_autocommit(m_db))
        ExecuteDirect("ROLLBACK;");
    return false;
}

bool DataBase::ExecuteInTransactionUtf8(const std::string& sql, int64_t& lastInsertId)
{
    if (sql.empty() || !m_db)
        return false;
    std::string bytes;
    const std::string* text = &sql;
    if (sql.find('\0') != std::string::npos)
    {
        std::remove_copy(sql.begin(), sql.end(), std::back_inserter(bytes), '\0');
        text = &bytes;
    }
    DataBaseLock lock(m_db);
    if (sqlite3_exec(m_db, text->c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        lastInsertId = sqlite3_last_insert_rowid(m_db);
        return true;
    }
    const int code = sqlite3_errcode(m_db);
    LogError("ExecuteNonQuery", StatementSummary(*text));
    LogInUse(code);
    return false;
}

bool DataBase::SelectQuery(const wxString& sql, sqlite3_stmt** stmt)
{
    if (sql.empty() || !m_db)
        return false;
    const std::string bytes = ToSqlBytes(sql);
    sqlite3_stmt* prepared = nullptr;
    {
        DataBaseLock lock(m_db);
        if (sqlite3_prepare_v2(m_db, bytes.c_str(), -1, &prepared, nullptr) != SQLITE_OK || !prepared)
        {
            sqlite3_finalize(prepared);
            *stmt = nullptr;
            LogError("SelectQuery", sql);
            return false;
        }
    }
    const int rc = sqlite3_step(prepared);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
    {
        *stmt = prepared;
        return true;
    }
    sqlite3_finalize(prepared);
    *stmt = nullptr;
    return false;
}

void DataBase::CloseRecordSet(sqlite3_stmt* stmt)
{
    if (m_db && stmt)
        sqlite3_finalize(stmt);
}

bool DataBase::IsExist(const wxString& sql)
{
    if (sql.empty() || !m_db)
        return false;
    const std::string bytes = ToSqlBytes(sql);
    sqlite3_stmt* stmt = nullptr;
    {
        DataBaseLock lock(m_db);
        if (sqlite3_prepare_v2(m_db, bytes.c_str(), -1, &stmt, nullptr) != SQLITE_OK || !stmt)
        {
            sqlite3_finalize(stmt);
            LogError("SelectQuery", sql);
            return false;
        }
    }
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

int64_t DataBase::GetLastInsertId() { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

bool DataBase::OptimizationDataBase() { return ExecuteDirect("VACUUM;"); }

void DataBase::Free()
{
    if (m_db)
        sqlite3_db_release_memory(m_db);
}

void DataBase::SetProgressCallBack(int (*fn)(void*), ILoading* loading)
{
    m_progressFn = fn;
    m_progressArg = loading;
    if (m_db)
        sqlite3_progress_handler(m_db, 150, fn, loading);
}

void DataBase::ResetProgressCallBack()
{
    m_progressFn = nullptr;
    m_progressArg = nullptr;
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

void DataBase::CallProgressCallBack()
{
    if (m_progressFn)
        m_progressFn(m_progressArg);
}

bool DataBase::DoBackUp()
{
    if (!m_db)
        return false;
    // Beside the database, in the user's data folder: the working folder may be anywhere,
    // and need not be writable.
    const wxString copyFile = wxFileName(m_fileName).GetPathWithSep() + "testback.db";
    sqlite3* copy = nullptr;
    if (sqlite3_open(copyFile.utf8_str(), &copy) != SQLITE_OK)
    {
        sqlite3_close(copy);
        return false;
    }
    bool done = false;
    if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main"))
    {
        done = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
    sqlite3_close(copy);
    return done;
}

wxString DataBase::QuoteText(const wxString& text)
{
    wxString quoted;
    quoted.reserve(text.length() + 2);
    quoted << '\'';
    for (const wxUniChar c : text)
    {
        if (c == '\0' || IsSearchMark(c))
            continue;
        if (c == '\'')
            quoted << '\'';
        // A code point with no UTF-8 form would fail the conversion of the whole statement
        // text, with every other row of its batch, or be stored as bytes other readers
        // refuse (a surrogate's ED A0 80): it is stored as U+FFFD.
        if (!PageCharacters::IsCharacter(static_cast<wxUint32>(c.GetValue())))
            quoted << wxUniChar(PageCharacters::Replacement);
        else
            quoted << c;
    }
    quoted << '\'';
    return quoted;
}

int DataBase::GetFieldInt(int index, sqlite3_stmt* stmt) { return sqlite3_column_int(stmt, index); }

unsigned long DataBase::GetFieldUInt(int index, sqlite3_stmt* stmt)
{
    return static_cast<unsigned long>(static_cast<unsigned int>(sqlite3_column_int(stmt, index)));
}

std::unique_ptr<unsigned long> DataBase::GetFieldUIntOrNull(int index, sqlite3_stmt* stmt)
{
    if (IsNullValue(index, stmt))
        return nullptr;
    return std::make_unique<unsigned long>(GetFieldUInt(index, stmt));
}

size_t DataBase::GetId(int index, sqlite3_stmt* stmt) { return static_cast<size_t>(sqlite3_column_int64(stmt, index)); }

int64_t DataBase::GetFieldLong(int index, sqlite3_stmt* stmt) { return sqlite3_column_int64(stmt, index); }

int64_t DataBase::GetFieldInt64(int index, sqlite3_stmt* stmt) { return sqlite3_column_int64(stmt, index); }

float DataBase::GetFieldFloat(int index, sqlite3_stmt* stmt)
{
    return static_cast<float>(sqlite3_column_double(stmt, index));
}

double DataBase::GetFieldDouble(int index, sqlite3_stmt* stmt) { return sqlite3_column_double(stmt, index); }

std::unique_ptr<double> DataBase::GetFieldDoubleOrNull(int index, sqlite3_stmt* stmt)
{
    if (IsNullValue(index, stmt))
        return nullptr;
    return std::make_unique<double>(GetFieldDouble(index, stmt));
}

wxString DataBase::GetFieldString(int index, sqlite3_stmt* stmt) { return ColumnText(index, stmt); }

void DataBase::GetFieldString(int index, sqlite3_stmt* stmt, wxString& text) { ColumnTextInto(index, stmt, text); }

wxString DataBase::GetFieldTextByIbdex(int index, sqlite3_stmt* stmt) { return ColumnText(index, stmt); }

std::unique_ptr<wxString> DataBase::GetFieldStringOrNull(int index, sqlite3_stmt* stmt)
{
    if (IsNullValue(index, stmt))
        return nullptr;
    return std::make_unique<wxString>(ColumnText(index, stmt));
}

bool DataBase::GetFieldBool(int index, sqlite3_stmt* stmt) { return sqlite3_column_int64(stmt, index) != 0; }

int64_t DataBase::GetUnixFieldDateTime(int index, sqlite3_stmt* stmt) { return sqlite3_column_int64(stmt, index); }

wxDateTime DataBase::GetFieldDateTime(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue)
{
    wxDateTime value;
    return value.ParseISOCombined(ColumnText(index, stmt)) ? value : defaultValue;
}

wxDateTime DataBase::GetFieldDate(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue)
{
    wxDateTime value;
    return value.ParseISODate(ColumnText(index, stmt)) ? value : defaultValue;
}

wxDateTime DataBase::GetFieldTime(int index, sqlite3_stmt* stmt, const wxDateTime& defaultValue)
{
    wxDateTime value;
    return value.ParseISOTime(ColumnText(index, stmt)) ? value : defaultValue;
}

int DataBase::GetColumnType(int index, sqlite3_stmt* stmt) { return sqlite3_column_type(stmt, index); }

bool DataBase::IsNullValue(int index, sqlite3_stmt* stmt) { return sqlite3_column_type(stmt, index) == SQLITE_NULL; }

int DataBase::GetFieldInt(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    const int index = ColumnIndex(name, stmt, map);
    return index < 0 ? 0 : GetFieldInt(index, stmt);
}

unsigned long DataBase::GetFieldUInt(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    const int index = ColumnIndex(name, stmt, map);
    return index < 0 ? 0 : GetFieldUInt(index, stmt);
}

long DataBase::GetFieldLong(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    const int index = ColumnIndex(name, stmt, map);
    return index < 0 ? 0 : static_cast<long>(GetFieldLong(index, stmt));
}

double DataBase::GetFieldDouble(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    const int index = ColumnIndex(name, stmt, map);
    return index < 0 ? 0.0 : GetFieldDouble(index, stmt);
}

wxString DataBase::GetFieldText(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    const int index = ColumnIndex(name, stmt, map);
    return index < 0 ? wxString() : ColumnText(index, stmt);
}

unsigned long DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, unsigned long, wxColumnIndexHash* map)
{
    return GetFieldUInt(name, stmt, map);
}

int DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, int, wxColumnIndexHash* map)
{
    return GetFieldInt(name, stmt, map);
}

long DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, long, wxColumnIndexHash* map)
{
    return GetFieldLong(name, stmt, map);
}

float DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, float, wxColumnIndexHash* map)
{
    return static_cast<float>(GetFieldDouble(name, stmt, map));
}

double DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, double, wxColumnIndexHash* map)
{
    return GetFieldDouble(name, stmt, map);
}

wxString DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, const wxString&, wxColumnIndexHash* map)
{
    return GetFieldText(name, stmt, map);
}

wxDateTime DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, const wxDateTime& value,
                                 wxColumnIndexHash* map)
{
    wxDateTime parsed;
    return parsed.ParseISOCombined(GetFieldText(name, stmt, map)) ? parsed : value;
}

bool DataBase::GetFieldVal(const wxString& name, sqlite3_stmt* stmt, wxColumnIndexHash* map)
{
    return GetFieldInt(name, stmt, map) != 0;
}

void DataBase::InitColumnIndexHash(sqlite3_stmt* stmt, wxColumnIndexHash& map)
{
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i)
    {
        // The first of several equal names wins, as in the lookup without a map.
        const wxString name = wxString::FromUTF8(sqlite3_column_name(stmt, i));
        if (map.find(name) == map.end())
            map[name] = i;
    }
}

} // namespace Dravnel::Core
