#pragma once

// Damage as a bad sector or a torn write leaves it: pages of a database file overwritten in
// place, found through SQLite's page statistics.

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// Pages of one table or index in a database file, as SQLite's page statistics list them.
struct PageList
{
    /// Page numbers, in the order of the keys they hold (the root left out).
    std::vector<sqlite3_int64> pages;
    sqlite3_int64 pageSize = 0;
};

/// The pages of a table or index (`name`) of one kind ("leaf", "internal", "overflow"), or its
/// root page alone ("root"). The write-ahead log is first folded into the file, so that the
/// file holds every page.
inline PageList PagesOf(const wxString& file, const std::string& name, const std::string& kind)
{
    PageList list;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND (?2 = 'root' AND path = '/' OR "
                               "pagetype = ?2 AND path <> '/') ORDER BY path",
                               -1, &stmt, nullptr) == SQLITE_OK)
        {
            sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                list.pages.push_back(sqlite3_column_int64(stmt, 0));
                list.pageSize = sqlite3_column_int64(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return list;
}

/// The row ids a page of a table's b-tree holds, a leaf's own or those of every leaf below an
/// interior page, read from the file's bytes as SQLite lays them out.
inline std::vector<sqlite3_int64> RowIdsUnder(const wxString& file, sqlite3_int64 page, sqlite3_int64 pageSize)
{
    std::ifstream stream(file.utf8_string(), std::ios::binary);
    std::string bytes(static_cast<size_t>(pageSize), '\0');
    stream.seekg(static_cast<std::streamoff>((page - 1) * pageSize));
    stream.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    const auto byte = [&bytes](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const auto varint = [&byte](size_t& at)
    {
        uint64_t value = 0;
        for (int i = 0; i < 9; ++i)
        {
            const unsigned char b = byte(at++);
            if (i == 8)
                return (value << 8) | b;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return value;
    };
    std::vector<sqlite3_int64> ids;
    if (!stream)
        return ids;
    const size_t header = page == 1 ? 100 : 0;
    const bool leaf = byte(header) == 0x0D;
    const bool interior = byte(header) == 0x05;
    const size_t cells = (byte(header + 3) << 8) | byte(header + 4);
    const size_t pointers = header + (leaf ? 8 : 12);
    std::vector<sqlite3_int64> children;
    for (size_t i = 0; i < cells && (leaf || interior); ++i)
    {
        size_t at = (byte(pointers + 2 * i) << 8) | byte(pointers + 2 * i + 1);
        if (leaf)
        {
            varint(at);
            ids.push_back(static_cast<sqlite3_int64>(varint(at)));
        }
        else
            children.push_back((byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3));
    }
    if (interior)
        children.push_back((byte(header + 8) << 24) | (byte(header + 9) << 16) | (byte(header + 10) << 8) |
                           byte(header + 11));
    for (sqlite3_int64 child : children)
    {
        const std::vector<sqlite3_int64> below = RowIdsUnder(file, child, pageSize);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// The pages an interior page of a table's b-tree points to, in the order of their keys.
inline std::vector<sqlite3_int64> ChildPages(const wxString& file, sqlite3_int64 page, sqlite3_int64 pageSize)
{
    std::ifstream stream(file.utf8_string(), std::ios::binary);
    std::string bytes(static_cast<size_t>(pageSize), '\0');
    stream.seekg(static_cast<std::streamoff>((page - 1) * pageSize));
    stream.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    std::vector<sqlite3_int64> children;
    const size_t header = page == 1 ? 100 : 0;
    if (!stream || bytes[header] != 0x05)
        return children;
    const auto byte = [&bytes](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const auto number = [&byte](size_t at)
    { return sqlite3_int64((byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3)); };
    const size_t cells = (byte(header + 3) << 8) | byte(header + 4);
    for (size_t i = 0; i < cells; ++i)
        children.push_back(number((byte(header + 12 + 2 * i) << 8) | byte(header + 13 + 2 * i)));
    children.push_back(number(header + 8));
    return children;
}

/// Overwrites one page with a byte SQLite takes for no page kind. Connections that stay open
/// may keep the page's old content in their caches.
inline testing::AssertionResult OverwritePage(const wxString& file, sqlite3_int64 page, sqlite3_int64 pageSize)
{
    std::fstream stream(file.utf8_string(), std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
    const std::string noise(static_cast<size_t>(pageSize), '\x5A');
    stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    if (!stream.good())
        return testing::AssertionFailure() << "cannot write page " << page << " of " << file;
    return testing::AssertionSuccess();
}

/// Overwrites the middle one (by page number) of the leaf pages of a table or index
/// (`name`), so that the first and last entries of every table and index stay readable.
inline testing::AssertionResult OverwriteMiddleLeafPage(const wxString& file, const std::string& name)
{
    PageList leaves = PagesOf(file, name, "leaf");
    if (leaves.pages.size() < 3)
        return testing::AssertionFailure()
               << name << " has " << leaves.pages.size() << " leaf pages, too few for a middle one";
    std::sort(leaves.pages.begin(), leaves.pages.end());
    return OverwritePage(file, leaves.pages[leaves.pages.size() / 2], leaves.pageSize);
}

} // namespace Dravnel::Test
