#pragma once

// Damage as a bad sector or a torn write leaves it: one page of a database file overwritten
// in place, found through SQLite's page statistics.

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// Overwrites, with a byte SQLite takes for no page kind, the middle one of the leaf pages of
/// a table or index (`name`), so that the first and last entries of every table and index
/// stay readable. The write-ahead log is first folded into the file; connections that stay
/// open may keep the page's old content in their caches.
inline testing::AssertionResult OverwriteMiddleLeafPage(const wxString& file, const std::string& name)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return testing::AssertionFailure() << "cannot open " << file;
    }
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    std::vector<sqlite3_int64> pages;
    sqlite3_int64 pageSize = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno",
                           -1, &stmt, nullptr) == SQLITE_OK)
    {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            pages.push_back(sqlite3_column_int64(stmt, 0));
            pageSize = sqlite3_column_int64(stmt, 1);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (pages.size() < 3)
        return testing::AssertionFailure()
               << name << " has " << pages.size() << " leaf pages, too few for a middle one";
    std::fstream stream(file.utf8_string(), std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>((pages[pages.size() / 2] - 1) * pageSize));
    const std::string noise(static_cast<size_t>(pageSize), '\x5A');
    stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    if (!stream.good())
        return testing::AssertionFailure() << "cannot write " << file;
    return testing::AssertionSuccess();
}

} // namespace Dravnel::Test
