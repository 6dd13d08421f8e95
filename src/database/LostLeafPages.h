#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace Dravnel::Core
{

/// One value of a row read from a page of the file, as the record format holds it.
struct PageValue
{
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    /// The bytes of a text or blob.
    std::string bytes;
};

/// The rows of table leaf pages that no b-tree of the file reaches any more: the leaves under
/// an interior page (or root) that cannot be read, whose own rows are intact. SQLite reaches
/// a leaf only through its parent, so its statements cannot read them.
///
/// The pages are read through the connection's own file handle (no second descriptor of the
/// file is opened, which would drop the process's locks on it when closed), after the
/// write-ahead log is folded into the file. Every tree named in the schema is walked from its
/// root through the interior pages that can be parsed, and the free list is followed; the
/// pages reached by neither that parse as table leaves are the lost leaves. Main thread, on a
/// connection no other thread uses meanwhile.
class LostLeafPages
{
public:
    explicit LostLeafPages(sqlite3* db);
    ~LostLeafPages();
    LostLeafPages(const LostLeafPages&) = delete;
    LostLeafPages& operator=(const LostLeafPages&) = delete;

    /// Calls `row` with each row of the lost leaves whose id `wanted` accepts and that has
    /// `columns` values, page by page; `page` is called before the rows of every page that
    /// gives one, with the lowest and highest id of that page's accepted rows. Cells that do
    /// not parse are passed over. The pages are found on the first call.
    void ReadRows(int columns, const std::function<bool(sqlite3_int64)>& wanted,
                  const std::function<void(sqlite3_int64, sqlite3_int64)>& page,
                  const std::function<void(sqlite3_int64, const std::vector<PageValue>&)>& row);

    /// The number of lost table leaves found (after the first `ReadRows`).
    size_t GetPageCount() const { return m_leaves.size(); }
    /// After rows of the table were read from lost leaves: false when no row of it can have
    /// been lost, i.e. every damaged page of its tree lies above its leaves and every page of
    /// the file no tree reaches is accounted for (a lost leaf, an overflow page of one, a page
    /// of an index or an empty page). Ids the reads did not reach are then ids no row had.
    bool MayHoldLostRows(const std::string& table) const;

private:
    bool ReadPage(uint32_t number, std::string& bytes) const;
    void FindLeaves();
    /// Marks the overflow pages of a table leaf's cells as reached.
    void MarkOverflow(const std::string& page, size_t start, std::vector<bool>& reached) const;
    /// The payload of one cell, its overflow pages followed; false when it does not parse.
    bool ReadPayload(const std::string& page, size_t at, size_t payloadSize, std::string& payload) const;

    sqlite3* m_db;                  // not owned
    sqlite3_file* m_file = nullptr; // the connection's
    uint32_t m_pageSize = 0;
    uint32_t m_usable = 0;
    uint32_t m_pageCount = 0;
    bool m_searched = false;
    std::vector<uint32_t> m_leaves;
    /// One b-tree of the file, as the walk from its root found it.
    struct Tree
    {
        /// How far below the root its leaves lie; -1 when no leaf was reached.
        int leafDepth = -1;
        /// How far below the root each page that could not be parsed lies.
        std::vector<int> damagedDepths;
    };
    std::map<uint32_t, Tree> m_trees;
    std::map<std::string, uint32_t> m_roots;
    /// Pages no tree reaches that are neither lost leaves nor their overflow pages, nor
    /// pages of an index, nor empty.
    size_t m_unexplained = 0;
};

} // namespace Dravnel::Core
