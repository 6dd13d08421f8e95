/*
 * Recovers table rows from leaf pages of a SQLite file that its damaged trees no longer lead to.
 * The first request for rows starts a single search of the file: it marks the pages that the
 * trees, the free list and the overflow chains of table leaves account for, and keeps what is left
 * and looks like a table leaf. Rows are then decoded straight from those pages and passed to the
 * caller's callbacks. Whether a table may still have lost rows is judged from the results of that
 * search, so ask only afterwards.
 */
#include "database/LostLeafPages.h"

#include <algorithm>
#include <cstring>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr unsigned char interiorIndex = 0x02;
constexpr unsigned char interiorTable = 0x05;
constexpr unsigned char leafIndex = 0x0A;
constexpr unsigned char leafTable = 0x0D;

// Numbers in the file have their highest byte first, whatever the machine's own order. Nothing is
// checked here: the caller makes sure that at + 4 stays inside the bytes.
uint32_t Read32(const std::string& bytes, size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

uint32_t Read16(const std::string& bytes, size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return (uint32_t(b[0]) << 8) | uint32_t(b[1]);
}

/// A varint of the file format at `at`, which moves past it; false when it runs past `end`.
bool ReadVarint(const std::string& bytes, size_t& at, size_t end, uint64_t& value)
{
    value = 0;
    // Each byte adds seven bits and its top bit announces another: 0x81 0x48 gives 1 * 128 + 72 =
    // 200. The ninth byte adds all its eight bits, which makes 64.
    for (int i = 0; i < 9; ++i)
    {
        if (at >= end)
            return false;
        const auto b = static_cast<unsigned char>(bytes[at++]);
        if (i == 8)
        {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

/// The values of one record; false when the record is not well formed.
bool DecodeRecord(const std::string& payload, std::vector<PageValue>& values)
{
    values.clear();
    size_t at = 0;
    uint64_t headerSize = 0;
    // The header size counts its own varint, so a value below the bytes just read is invalid.
    if (!ReadVarint(payload, at, payload.size(), headerSize) || headerSize < at || headerSize > payload.size())
        return false;
    // Two positions advance together: at through the types in the header, data through the values
    // behind it. The record 03 01 0F 05 41 has a three-byte header, type 1 for the one-byte
    // integer 5 and type 15 for the one-byte text "A".
    size_t data = static_cast<size_t>(headerSize);
    while (at < headerSize)
    {
        uint64_t serial = 0;
        if (!ReadVarint(payload, at, static_cast<size_t>(headerSize), serial))
            return false;
        PageValue value;
        size_t length = 0;
        if (serial >= 1 && serial <= 6)
        {
            static const size_t widths[] = {0, 1, 2, 3, 4, 6, 8};
            length = widths[serial];
            if (data + length > payload.size())
                return false;
            // Big-endian two's complement, sign-extended from the first byte.
            int64_t number = static_cast<signed char>(payload[data]);
            for (size_t i = 1; i < length; ++i)
                number = static_cast<int64_t>((static_cast<uint64_t>(number) << 8) |
                                              static_cast<unsigned char>(payload[data + i]));
            value.type = SQLITE_INTEGER;
            value.integer = number;
        }
        else if (serial == 7)
        {
            length = 8;
            if (data + length > payload.size())
                return false;
            uint64_t bits = 0;
            for (size_t i = 0; i < 8; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(payload[data + i]);
            value.type = SQLITE_FLOAT;
            std::memcpy(&value.real, &bits, sizeof(bits));
        }
        else if (serial == 8 || serial == 9)
        {
            value.type = SQLITE_INTEGER;
            value.integer = serial == 9 ? 1 : 0;
        }
        else if (serial >= 12)
        {
            // Type 17 is a text of (17 - 12) / 2 = 2 bytes, type 16 a blob of 2. Types 10 and 11
            // match no branch and fail the record; type 0, a null, leaves the value as
            // constructed.
            length = static_cast<size_t>((serial - 12) / 2);
            if (data + length > payload.size())
                return false;
            value.type = serial % 2 == 0 ? SQLITE_BLOB : SQLITE_TEXT;
            value.bytes.assign(payload, data, length);
        }
        else if (serial != 0)
            return false;
        data += length;
        values.push_back(std::move(value));
    }
    // Every byte of the record belongs to a value: a page of noise rarely adds up so.
    return data == payload.size();
}

} // namespace

// Only stores the connection; reading starts with the first ReadRows. The connection must stay
// open as long as this object is used, since the file handle fetched later belongs to it.
LostLeafPages::LostLeafPages(sqlite3* db) : m_db(db) {}

LostLeafPages::~LostLeafPages() = default;

bool LostLeafPages::ReadPage(uint32_t number, std::string& bytes) const
{
    if (!m_file || !m_file->pMethods || number == 0 || number > m_pageCount)
        return false;
    bytes.assign(m_pageSize, '\0');
    // Pages count from 1, so page 3 of 4096 bytes starts at 8192. The cast comes before the
    // multiplication to keep offsets beyond 4 GB from wrapping.
    const sqlite3_int64 offset = static_cast<sqlite3_int64>(number - 1) * m_pageSize;
    const int rc = m_file->pMethods->xRead(m_file, &bytes[0], static_cast<int>(m_pageSize), offset);
    return rc == SQLITE_OK;
}

void LostLeafPages::FindLeaves()
{
    // Set before anything can fail, so an unreadable file is not searched again. An early return
    // leaves no leaves and no roots: ReadRows then delivers nothing and MayHoldLostRows answers
    // true.
    m_searched = true;
    // Pages still in the log would be read in their old form from the file.
    sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
        !m_file->pMethods)
    {
        m_file = nullptr;
        return;
    }
    sqlite3_int64 fileSize = 0;
    if (m_file->pMethods->xFileSize(m_file, &fileSize) != SQLITE_OK || fileSize < 512)
        return;
    std::string header(100, '\0');
    if (m_file->pMethods->xRead(m_file, &header[0], 100, 0) != SQLITE_OK ||
        header.compare(0, 16, "SQLite format 3", 16) != 0)
        return;
    const uint32_t size = Read16(header, 16);
    m_pageSize = size == 1 ? 65536 : size;
    if (m_pageSize < 512 || (m_pageSize & (m_pageSize - 1)) != 0)
        return;
    const auto reserved = static_cast<unsigned char>(header[20]);
    m_usable = m_pageSize - reserved;
    // Texts are read as UTF-8, the only encoding the program's files have.
    if (Read32(header, 56) > 1 || m_usable < 480)
        return;
    // A partial page at the end is not counted. The cap stays below the largest 32-bit number, so
    // the loops up to the last page can end.
    m_pageCount = static_cast<uint32_t>(std::min<sqlite3_int64>(fileSize / m_pageSize, UINT32_MAX - 1));
    // SQLite keeps the page holding the byte at 1 GiB free of data for its locks; with 4096-byte
    // pages that is page 262145. Marked as reached, it is not taken for a lost page.
    const uint32_t lockPage = static_cast<uint32_t>(1073741824 / m_pageSize + 1);

    std::vector<bool> reached(static_cast<size_t>(m_pageCount) + 1, false);
    reached[0] = true;
    if (lockPage <= m_pageCount)
        reached[lockPage] = true;
    // Pages to read: number, depth below the root, and the tree's root.
    struct Pending
    {
        uint32_t number;
        int depth;
        uint32_t root;
    };
    // Page 1 is the root of the schema table, which does not list itself, so it is put in by hand.
    std::vector<Pending> pending{{1, 0, 1}};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0", -1, &stmt, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            const auto root = static_cast<uint32_t>(sqlite3_column_int64(stmt, 1));
            if (const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                m_roots[name] = root;
            pending.push_back({root, 0, root});
        }
    sqlite3_finalize(stmt);

    // The free list: trunk pages name their leaves.
    std::string page;
    uint32_t trunk = Read32(header, 32);
    // A trunk page holds the next trunk, a count and that many page numbers. Stopping at a reached
    // trunk ends a list that loops. The count is capped, at 1022 for 4096 usable bytes, so that a
    // damaged one cannot lead past the page.
    while (trunk > 0 && trunk <= m_pageCount && !reached[trunk] && ReadPage(trunk, page))
    {
        reached[trunk] = true;
        const uint32_t count = std::min<uint32_t>(Read32(page, 4), (m_usable - 8) / 4);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t leaf = Read32(page, 8 + 4 * i);
            if (leaf > 0 && leaf <= m_pageCount)
                reached[leaf] = true;
        }
        trunk = Read32(page, 0);
    }

    // The trees, through the interior pages that parse. A page that parses as none is
    // damaged; its depth against that of the tree's leaves tells whether rows lay on it.
    while (!pending.empty())
    {
        const Pending next = pending.back();
        pending.pop_back();
        if (next.number == 0 || next.number > m_pageCount || reached[next.number])
            continue;
        reached[next.number] = true;
        Tree& tree = m_trees[next.root];
        const size_t start = next.number == 1 ? 100 : 0;
        if (!ReadPage(next.number, page))
        {
            tree.damagedDepths.push_back(next.depth);
            continue;
        }
        const auto kind = static_cast<unsigned char>(page[start]);
        const uint32_t cells = Read16(page, start + 3);
        const bool interior = kind == interiorTable || kind == interiorIndex;
        // An interior page has a 12-byte header, four bytes more than a leaf for its last child,
        // then two bytes per cell; a count that would not fit in the page means damage.
        if ((!interior && kind != leafTable && kind != leafIndex) ||
            start + (interior ? 12 : 8) + 2 * static_cast<size_t>(cells) > m_usable)
        {
            tree.damagedDepths.push_back(next.depth);
            continue;
        }
        if (!interior)
        {
            tree.leafDepth = next.depth;
            if (kind == leafTable)
                MarkOverflow(page, start, reached);
            continue;
        }
        const auto child = [&](uint32_t number)
        {
            // A page can be pushed twice before it is visited, so the check is repeated when it is
            // taken off the stack.
            if (number > 0 && number <= m_pageCount && !reached[number])
                pending.push_back({number, next.depth + 1, next.root});
        };
        for (uint32_t i = 0; i < cells; ++i)
        {
            const uint32_t cell = Read16(page, start + 12 + 2 * i);
            if (cell + 4 <= m_usable)
                child(Read32(page, cell));
        }
        child(Read32(page, start + 8));
    }

    // What is left and parses as a table leaf lost its parent; its overflow pages are its own.
    for (uint32_t number = 2; number <= m_pageCount; ++number)
    {
        if (reached[number] || !ReadPage(number, page))
            continue;
        if (static_cast<unsigned char>(page[0]) == leafTable && Read16(page, 3) > 0)
        {
            m_leaves.push_back(number);
            reached[number] = true;
            MarkOverflow(page, 0, reached);
        }
    }
    // Any other page no tree reaches may be a damaged leaf whose parent was damaged too:
    // pages of another kind of b-tree and empty pages hold no row of a table.
    for (uint32_t number = 2; number <= m_pageCount; ++number)
    {
        // This needs a loop of its own: a leaf on page 9 may have its overflow on page 4, which is
        // marked only once the first loop has come to 9.
        if (reached[number] || !ReadPage(number, page))
            continue;
        const auto kind = static_cast<unsigned char>(page[0]);
        if (kind == interiorTable || kind == interiorIndex || kind == leafIndex ||
            page.find_first_not_of('\0') == std::string::npos)
            continue;
        ++m_unexplained;
    }
    if (!m_leaves.empty())
        wxLogWarning("%zu leaf pages of the database file cannot be reached from their tables; their rows are read "
                     "from the pages themselves.",
                     m_leaves.size());
}

void LostLeafPages::MarkOverflow(const std::string& page, size_t start, std::vector<bool>& reached) const
{
    const uint32_t cells = Read16(page, start + 3);
    // With 4096 usable bytes, most is 4061 and least 489. A payload of 10000 keeps 489 + 9511 %
    // 4092 = 1816 bytes on the leaf, and the other 8184 fill two overflow pages of 4092. For 4500
    // the sum is 4500, above most, so 489 bytes stay.
    const size_t most = m_usable - 35;
    const size_t least = ((m_usable - 12) * 32 / 255) - 23;
    std::string overflow;
    for (uint32_t i = 0; i < cells; ++i)
    {
        size_t at = Read16(page, start + 8 + 2 * i);
        uint64_t payloadSize = 0;
        uint64_t id = 0;
        if (!ReadVarint(page, at, m_usable, payloadSize) || !ReadVarint(page, at, m_usable, id) || payloadSize <= most)
            continue;
        size_t local = least + (payloadSize - least) % (m_usable - 4);
        if (local > most)
            local = least;
        if (at + local + 4 > m_usable)
            continue;
        uint32_t next = Read32(page, at + local);
        for (uint32_t hops = 0; next > 0 && next <= m_pageCount && !reached[next] && hops < m_pageCount; ++hops)
        {
            reached[next] = true;
            if (!ReadPage(next, overflow))
                break;
            next = Read32(overflow, 0);
        }
    }
}

// Answers true for a name with no known root or no visited tree. With leaves at depth 2, a damaged
// page at depth 1 was only a parent, whose leaves the scan could still find, while one at depth 2
// may have taken rows with it.
bool LostLeafPages::MayHoldLostRows(const std::string& table) const
{
    // An unexplained page cannot be tied to a table, so a single one puts every table in doubt.
    if (m_unexplained > 0)
        return true;
    const auto root = m_roots.find(table);
    if (root == m_roots.end())
        return true;
    const auto tree = m_trees.find(root->second);
    if (tree == m_trees.end())
        return true;
    for (int depth : tree->second.damagedDepths)
        // With no leaf reached, the damaged page is the root, over the leaves read from the
        // pages (the caller knows some were).
        if (tree->second.leafDepth >= 0 && depth >= tree->second.leafDepth)
            return true;
    return false;
}

// Expects at behind the two varints of the cell. The split must be computed as in MarkOverflow, or
// the number of the first overflow page would be read from the wrong place.
bool LostLeafPages::ReadPayload(const std::string& page, size_t at, size_t payloadSize, std::string& payload) const
{
    const size_t most = m_usable - 35;
    if (payloadSize <= most)
    {
        if (at + payloadSize > m_usable)
            return false;
        payload.assign(page, at, payloadSize);
        return true;
    }
    const size_t least = ((m_usable - 12) * 32 / 255) - 23;
    size_t local = least + (payloadSize - least) % (m_usable - 4);
    if (local > most)
        local = least;
    if (at + local + 4 > m_usable)
        return false;
    payload.assign(page, at, local);
    uint32_t next = Read32(page, at + local);
    std::string overflow;
    // A chain never has more pages than the file: a loop ends there.
    for (uint32_t hops = 0; payload.size() < payloadSize; ++hops)
    {
        if (next == 0 || hops > m_pageCount || !ReadPage(next, overflow))
            return false;
        const size_t take = std::min<size_t>(payloadSize - payload.size(), m_usable - 4);
        payload.append(overflow, 4, take);
        next = Read32(overflow, 0);
    }
    return true;
}

// Works page by page: wanted is asked about the ids, then page gets the first and last id kept,
// then row gets the rows. Since these are delivered before the next page is examined, wanted can
// turn down an id an earlier page supplied; no duplicates are removed here.
void LostLeafPages::ReadRows(int columns, const std::function<bool(sqlite3_int64)>& wanted,
                             const std::function<void(sqlite3_int64, sqlite3_int64)>& page,
                             const std::function<void(sqlite3_int64, const std::vector<PageValue>&)>& row)
{
    if (!m_searched)
        FindLeaves();
    std::string bytes;
    std::string payload;
    std::vector<PageValue> values;
    std::vector<std::pair<sqlite3_int64, std::vector<PageValue>>> rows;
    // The pages in the order of their first ids, so that rows go in the order they had.
    std::vector<std::pair<sqlite3_int64, uint32_t>> order;
    for (uint32_t number : m_leaves)
    {
        size_t at = 0;
        uint64_t payloadSize = 0;
        uint64_t id = 0;
        if (ReadPage(number, bytes) && (at = Read16(bytes, 8)) < m_usable &&
            ReadVarint(bytes, at, m_usable, payloadSize) && ReadVarint(bytes, at, m_usable, id))
            order.emplace_back(static_cast<sqlite3_int64>(id), number);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [first, number] : order)
    {
        if (!ReadPage(number, bytes))
            continue;
        const uint32_t cells = Read16(bytes, 3);
        if (8 + 2 * static_cast<size_t>(cells) > m_usable)
            continue;
        rows.clear();
        for (uint32_t i = 0; i < cells; ++i)
        {
            size_t at = Read16(bytes, 8 + 2 * i);
            uint64_t payloadSize = 0;
            uint64_t id = 0;
            // The cheap checks and wanted come before the payload is put together. A record must
            // have exactly as many values as columns, which turns away rows of tables of another
            // width.
            if (at < 8 + 2 * static_cast<size_t>(cells) || !ReadVarint(bytes, at, m_usable, payloadSize) ||
                !ReadVarint(bytes, at, m_usable, id) || payloadSize > 1000000000 ||
                !wanted(static_cast<sqlite3_int64>(id)) ||
                !ReadPayload(bytes, at, static_cast<size_t>(payloadSize), payload) || !DecodeRecord(payload, values) ||
                static_cast<int>(values.size()) != columns)
                continue;
            rows.emplace_back(static_cast<sqlite3_int64>(id), std::move(values));
            values = {};
        }
        if (rows.empty())
            continue;
        page(rows.front().first, rows.back().first);
        for (const auto& [id, found] : rows)
            row(id, found);
    }
}

} // namespace Dravnel::Core
