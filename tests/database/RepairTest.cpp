#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "support/DamagedPages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/filename.h>

using Dravnel::Core::DataBase;
using Dravnel::Core::DataBaseSchema;

namespace
{

const std::vector<wxString> keptTables = {
    "OffLineSite",     "OffLinePage", "SearchCriteria", "SearchCriteriaParameters",
    "FavoriteFolders", "Contact",     "ExRateSource",   "ExRate"};
const std::vector<wxString> offerTables = {"CatalogItem", "ShortCatalogIndex", "CatalogIndex", "Contact_CatalogIndex",
                                           "FavoriteCatalogItem"};
constexpr int offerCount = 4000;
// Offers, their short and full index rows, and the favourite links of every tenth offer.
constexpr size_t offerRowsBefore = offerCount + offerCount + 3 * offerCount + offerCount / 10;

// Every call of the repair's progress function, in order.
std::vector<std::pair<int, int>> progressCalls;

bool RecordProgress(int position, int range)
{
    progressCalls.emplace_back(position, range);
    return true;
}

/// Every row of a table in the order of its ROWID, with the ROWID and its values, each value
/// with its type, reals to the last bit.
std::vector<std::pair<sqlite3_int64, std::string>> RowsWithIds(DataBase& db, const wxString& table)
{
    std::vector<std::pair<sqlite3_int64, std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (!db.SelectQuery("SELECT ROWID, * FROM " + table + " ORDER BY ROWID", &stmt))
        return rows;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        std::string row;
        for (int i = 1; i < sqlite3_column_count(stmt); ++i)
        {
            row += std::to_string(sqlite3_column_type(stmt, i)) + ":";
            if (sqlite3_column_type(stmt, i) == SQLITE_FLOAT)
                row += wxString::Format("%.17g", sqlite3_column_double(stmt, i)).utf8_string();
            else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)))
                row.append(text, sqlite3_column_bytes(stmt, i));
            row += "|";
        }
        rows.emplace_back(sqlite3_column_int64(stmt, 0), row);
    }
    db.CloseRecordSet(stmt);
    return rows;
}

/// Every row of a table with its ROWID, as `RowsWithIds`.
std::vector<std::string> Rows(DataBase& db, const wxString& table)
{
    std::vector<std::string> rows;
    for (const auto& [id, values] : RowsWithIds(db, table))
        rows.push_back("1:" + std::to_string(id) + "|" + values);
    return rows;
}

size_t Count(DataBase& db, const wxString& table)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db.SelectQuery("SELECT count(*) FROM " + table, &stmt))
        return 0;
    const size_t count = DataBase::GetId(0, stmt);
    db.CloseRecordSet(stmt);
    return count;
}

wxString IntegrityCheck(DataBase& db)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db.SelectQuery("PRAGMA integrity_check", &stmt))
        return "cannot run";
    const wxString result = DataBase::GetFieldString(0, stmt);
    db.CloseRecordSet(stmt);
    return result;
}

/// Files of the folder other than the database and its companions.
std::vector<wxString> StrayFiles(const wxString& folder)
{
    std::vector<wxString> stray;
    wxDir dir(folder);
    wxString name;
    for (bool found = dir.GetFirst(&name); found; found = dir.GetNext(&name))
        if (!name.StartsWith("dravnel.db"))
            stray.push_back(name);
    return stray;
}

class RepairTest : public testing::Test
{
protected:
    void SetUp() override
    {
        progressCalls.clear();
        ASSERT_TRUE(m_db.Open());
        ASSERT_TRUE(m_db.ExecuteNonQuery(DataBaseSchema::GetScript()));
        // What a fast repair keeps, written first so that its pages lie at the start of the file.
        ASSERT_TRUE(m_db.ExecuteNonQuery(wxString::FromUTF8(
            "INSERT INTO OffLineSite VALUES(1, 2, 'Global ''site''');"
            "INSERT INTO OffLinePage VALUES(10, 2, 1, 1, 0, 'Cars'), (11, 2, 2, 1, 1, 'Old'),"
            "  (12, 2, 3, 2, 0, 'O''Brien trucks');"
            "INSERT INTO SearchCriteria VALUES(NULL, 0, 10, 'Mine', 1, 1, 0, 100, 600, 1.5, 1),"
            "  (NULL, 1, 10, 'Child', 1, 1, 1, 100, 600, 0.1, 2);"
            "INSERT INTO SearchCriteriaParameters VALUES(5, 6, 0, 'x', 1420070400, 1), (7, 8, 1, NULL, 1420070400, 2);"
            "INSERT INTO FavoriteFolders(parentID, name, notes) VALUES(1, 'a', ''), (1, 'b', NULL), (2, 'c', 'n'),"
            "  (2, 'd', 'O''Brien');"
            "DELETE FROM FavoriteFolders WHERE ROWID IN (3, 4);"
            "INSERT INTO Contact(contact_typeID, dateInsert, name, phone1) VALUES"
            "  (0, '2015-03-01T10:20:30', 'O''Brien', '+49 1'), (1, '2015-03-02T10:20:30', 'B', '2'),"
            "  (1, '2015-03-03T10:20:30', 'C', '3'), (0, '2015-03-04T10:20:30', 'D', '4'),"
            "  (1, '2015-03-05T10:20:30', 'Grüße', '5');"
            "DELETE FROM Contact WHERE ROWID IN (3, 4);"
            "INSERT INTO ExRateSource VALUES('ecb', 'http://127.0.0.1/rates', 'Bank'), ('', '', 'Set up manually');"
            "INSERT INTO ExRate VALUES(800, 801, 1.0 / 3), (801, 800, 0.1 + 0.2), (802, 800, 1e-7)")));
        // A few MB of offers with their index rows and favourite links.
        ASSERT_TRUE(m_db.ExecuteNonQuery(wxString::Format(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d)"
            " INSERT INTO CatalogItem SELECT NULL, 10 + i %% 3, 10, 2, i %% 5, i %% 4, 0, 1420070400 + i, 2001, 2014,"
            " i * 10.25, 75.5, i * 1000, 801, 'Mark' || i, 'Model', 'Variant', 'Diesel', 1, 'red', 0, '10115',"
            " '+49 30 ' || i, 'Car', 'Berlin', 'VIN' || i, 0, 'img' || i, 'a|b', hex(randomblob(150)), 'http://x/'"
            " || i, NULL FROM n;"
            "INSERT INTO ShortCatalogIndex SELECT pageID, globalPageId, 1, 2, 'v', 3, 2001, mileage, 75, price,"
            " NULL, NULL, NULL, 1998, 801, 1, 2, 3, 1, 1, 'DE', '10115', vinCode, 1, 4, 5, 6, 7, 8, 9, NULL,"
            " NULL, NULL, NULL, NULL, NULL, NULL, NULL, phone, NULL, NULL, NULL, 5, mark || ' ' || model,"
            " catalogId FROM CatalogItem;"
            "INSERT INTO CatalogIndex SELECT pageID, globalPageId, p.i, p.i * 7, p.i * 1.5, 'text', catalogId"
            " FROM CatalogItem, (SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3) AS p;"
            "INSERT INTO FavoriteCatalogItem SELECT 2, catalogId FROM CatalogItem WHERE catalogId %% 10 = 0",
            offerCount)));
        for (const wxString& table : keptTables)
            m_kept.push_back(Rows(m_db, table));
        m_db.Close();
    }

    void ExpectKeptTablesUnchanged()
    {
        for (size_t i = 0; i < keptTables.size(); ++i)
            EXPECT_EQ(Rows(m_db, keptTables[i]), m_kept[i]) << keptTables[i];
    }

    void ExpectRepairedFile()
    {
        EXPECT_TRUE(m_db.CheckDB());
        EXPECT_EQ(IntegrityCheck(m_db), "ok");
        EXPECT_EQ(StrayFiles(m_dir.Path()), std::vector<wxString>{});
        ExpectKeptTablesUnchanged();
    }

    /// The progress calls of a repair that got through: (0, range), then 1, 2, 3, ... with
    /// range 0, then (range - 2, 0) and (range, 0).
    void ExpectProgress(int range, int minimumSteps)
    {
        ASSERT_GE(progressCalls.size(), 3u);
        EXPECT_EQ(progressCalls.front(), std::make_pair(0, range));
        const size_t steps = progressCalls.size() - 3;
        EXPECT_GE(steps, static_cast<size_t>(minimumSteps));
        for (size_t i = 1; i <= steps; ++i)
            EXPECT_EQ(progressCalls[i], std::make_pair(static_cast<int>(i), 0));
        EXPECT_EQ(progressCalls[progressCalls.size() - 2], std::make_pair(range - 2, 0));
        EXPECT_EQ(progressCalls.back(), std::make_pair(range, 0));
    }

    int FullRange() const { return 32 + static_cast<int>(wxFileName::GetSize(m_file).GetValue() / 1000512); }

    Dravnel::Test::TempDir m_dir;
    wxString m_file = m_dir.File("dravnel.db");
    DataBase m_db{m_file};
    std::vector<std::vector<std::string>> m_kept;
};

} // namespace

TEST_F(RepairTest, FreshFilePassesTheCheckAndAFileWithoutATableFailsIt)
{
    ASSERT_TRUE(m_db.Open());
    EXPECT_TRUE(m_db.CheckDB());
    ASSERT_TRUE(m_db.ExecuteNonQuery("DROP TABLE CatalogIndex"));
    EXPECT_FALSE(m_db.CheckDB());
    // No probe's transaction is left open: the next write stands on its own.
    EXPECT_TRUE(m_db.ExecuteNonQuery("DELETE FROM ExRate"));
    EXPECT_EQ(Count(m_db, "ExRate"), 0u);
}

namespace
{

/// What is done to the file before both checks look at it.
struct CheckCase
{
    const char* name;
    std::function<void(const wxString& file)> damage;
    bool sound;
};

void RunOnFile(const wxString& file, const char* sql)
{
    DataBase db(file);
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.ExecuteNonQuery(sql));
}

void Overwrite(const wxString& file, long long offset, size_t bytes)
{
    std::fstream stream(file.utf8_string(), std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(offset < 0 ? static_cast<std::streamoff>(wxFileName::GetSize(file).GetValue()) + offset : offset);
    const std::string noise(bytes, '\x5A');
    stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    ASSERT_TRUE(stream.good());
}

const CheckCase checkCases[] = {
    {"Fresh", [](const wxString&) {}, true},
    {"MissingTable", [](const wxString& file) { RunOnFile(file, "DROP TABLE CatalogIndex"); }, false},
    {"MissingLastTable", [](const wxString& file) { RunOnFile(file, "DROP TABLE Contact"); }, false},
    {"MalformedSchema",
     [](const wxString& file)
     {
         RunOnFile(file, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Contact(' WHERE "
                         "name = 'Contact'");
     },
     false},
    {"Truncated",
     [](const wxString& file)
     { ASSERT_EQ(truncate(file.fn_str(), static_cast<off_t>(wxFileName::GetSize(file).GetValue() * 6 / 10)), 0); },
     false},
    {"HeaderOverwritten", [](const wxString& file) { Overwrite(file, 0, 100); }, false},
    {"TailOverwritten", [](const wxString& file) { Overwrite(file, -65536, 65536); }, false},
    // One page in the middle of the offers: neither end of any table or index touches it.
    {"PageInTheMiddleOfATableOverwritten",
     [](const wxString& file) { ASSERT_TRUE(Dravnel::Test::OverwriteMiddleLeafPage(file, "CatalogItem")); }, false},
};

void PrintTo(const CheckCase& param, std::ostream* out) { *out << param.name; }

class CheckAgreementTest : public RepairTest, public testing::WithParamInterface<CheckCase>
{
};

} // namespace

// The start-up check reads the file on a worker of its own, yet finds what the full check
// finds in the damages a crash, a full disk, a cut copy or a bad sector leave, wherever they
// lie, and leaves no transaction open.
TEST_P(CheckAgreementTest, StartupCheckAnswersAsTheFullCheck)
{
    GetParam().damage(m_file);
    Dravnel::Test::LogCapture log;
    ASSERT_TRUE(m_db.Open());
    EXPECT_EQ(GetParam().sound, m_db.StartupCheckDB());
    const Dravnel::Core::DataBaseState quick = m_db.GetState();
    EXPECT_EQ(GetParam().sound, m_db.CheckDB());
    EXPECT_EQ(m_db.GetState(), quick);
    EXPECT_EQ(GetParam().sound ? Dravnel::Core::DataBaseState::Sound : Dravnel::Core::DataBaseState::Damaged, quick);
    if (GetParam().sound)
    {
        EXPECT_TRUE(m_db.ExecuteNonQuery("DELETE FROM ExRate"));
        EXPECT_EQ(Count(m_db, "ExRate"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CheckAgreementTest, testing::ValuesIn(checkCases),
                         [](const testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

TEST_F(RepairTest, StartupCheckLeavesNoTransactionOpenAfterAMissingTable)
{
    ASSERT_TRUE(m_db.Open());
    EXPECT_TRUE(m_db.StartupCheckDB());
    ASSERT_TRUE(m_db.ExecuteNonQuery("DROP TABLE CatalogIndex"));
    EXPECT_FALSE(m_db.StartupCheckDB());
    EXPECT_TRUE(m_db.GetStateText().Contains("CatalogIndex")) << m_db.GetStateText();
    EXPECT_TRUE(m_db.ExecuteNonQuery("DELETE FROM ExRate"));
    EXPECT_EQ(Count(m_db, "ExRate"), 0u);
}

TEST_F(RepairTest, FullRepairKeepsEveryRowAndId)
{
    std::vector<std::vector<std::string>> offers;
    ASSERT_TRUE(m_db.Open());
    for (const wxString& table : offerTables)
        offers.push_back(Rows(m_db, table));
    m_db.Close();
    const int range = FullRange();
    ASSERT_GE(range, 34) << "the sample should span a few chunks";

    ASSERT_TRUE(m_db.Open());
    ASSERT_TRUE(m_db.RecoveryDB(true, &RecordProgress));
    ExpectRepairedFile();
    for (size_t i = 0; i < offerTables.size(); ++i)
        EXPECT_EQ(Rows(m_db, offerTables[i]), offers[i]) << offerTables[i];
    EXPECT_EQ(m_db.GetRepairLosses(), wxString()) << "nothing to tell of";
    EXPECT_EQ(Count(m_db, "sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), 36u);
    // One step after the pragmas, 21 for the tables, one for the indexes, one per full chunk.
    ExpectProgress(range, 23 + 2);
}

TEST_F(RepairTest, EachRepairKeepsTheOldFileBesideTheNewOneAsABackup)
{
    for (const wxString& backup : {m_file + ".bak", m_file + ".bak2"})
    {
        ASSERT_TRUE(m_db.Open());
        ASSERT_TRUE(m_db.RecoveryDB(false, nullptr));
        EXPECT_EQ(backup, m_db.GetRepairBackup());
        EXPECT_EQ(Count(m_db, "CatalogItem"), 0u);
        ExpectKeptTablesUnchanged();
        m_db.Close();
        DataBase old(backup);
        ASSERT_TRUE(old.Open());
        EXPECT_EQ(Count(old, "CatalogItem"), backup.EndsWith("2") ? 0u : static_cast<size_t>(offerCount));
    }
}

TEST_F(RepairTest, FastRepairDropsOnlyTheOffers)
{
    ASSERT_TRUE(m_db.Open());
    ASSERT_TRUE(m_db.RecoveryDB(false, &RecordProgress));
    ExpectRepairedFile();
    for (const wxString& table : offerTables)
        EXPECT_EQ(Count(m_db, table), 0u) << table;
    ExpectProgress(32, 23);
    EXPECT_EQ(progressCalls.size(), 23u + 3u) << "the kept rows fit in one chunk";
}

TEST_F(RepairTest, FailingChunkLeavesTheFileAsItWas)
{
    // A row the rebuilt table refuses: the chunk holding it fails.
    ASSERT_TRUE(m_db.Open());
    ASSERT_TRUE(m_db.ExecuteNonQuery("DROP TABLE ExRate;"
                                     "CREATE TABLE ExRate (fromCurrency INTEGER, toCurrency INTEGER, rate REAL "
                                     "CHECK (rate > 0));"
                                     "PRAGMA ignore_check_constraints = ON;"
                                     "INSERT INTO ExRate VALUES(800, 802, -1.0);"
                                     "PRAGMA ignore_check_constraints = OFF"));
    const std::vector<std::string> rates = Rows(m_db, "ExRate");
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_db.RecoveryDB(true, &RecordProgress));
    EXPECT_TRUE(log.Contains("Dump fail code=[19], descr=[CHECK constraint failed"));
    EXPECT_TRUE(log.Contains("Problem here: \nBEGIN TRANSACTION;\n"));
    EXPECT_TRUE(m_db.IsOpened());
    EXPECT_TRUE(m_db.CheckDB());
    EXPECT_EQ(Rows(m_db, "ExRate"), rates);
    EXPECT_EQ(Count(m_db, "CatalogItem"), static_cast<size_t>(offerCount));
    EXPECT_EQ(StrayFiles(m_dir.Path()), std::vector<wxString>{});
    EXPECT_NE(progressCalls.back(), std::make_pair(FullRange(), 0));
}

TEST_F(RepairTest, MissingTableIsRebuiltFromTheSchema)
{
    ASSERT_TRUE(m_db.Open());
    ASSERT_TRUE(m_db.ExecuteNonQuery("DROP TABLE CatalogIndex; DELETE FROM FavoriteFolders WHERE ROWID = 1"));
    ASSERT_FALSE(m_db.CheckDB());
    Dravnel::Test::LogCapture log;
    ASSERT_TRUE(m_db.RecoveryDB(true, nullptr));
    EXPECT_TRUE(m_db.CheckDB());
    EXPECT_EQ(Count(m_db, "sqlite_master WHERE type = 'index' AND tbl_name = 'CatalogIndex'"), 9u);
    EXPECT_EQ(Count(m_db, "FavoriteFolders WHERE ROWID = 1 AND name = 'All'"), 1u);
    EXPECT_EQ(Count(m_db, "CatalogItem"), static_cast<size_t>(offerCount));
}

namespace
{

enum class Damage
{
    Truncated,
    RandomBytes
};

struct DamageCase
{
    Damage damage;
    bool full;
};

class DamagedRepairTest : public RepairTest, public testing::WithParamInterface<DamageCase>
{
protected:
    void Damage(Damage damage)
    {
        const wxULongLong size = wxFileName::GetSize(m_file);
        ASSERT_GT(size, 2000000u);
        if (damage == Damage::Truncated)
        {
            ASSERT_EQ(truncate(m_file.fn_str(), static_cast<off_t>(size.GetValue() * 6 / 10)), 0);
            return;
        }
        std::mt19937 random(42);
        std::string noise(65536, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random());
        std::fstream file(m_file.utf8_string(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size.GetValue() / 2));
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
        ASSERT_TRUE(file.good());
    }
};

} // namespace

TEST_P(DamagedRepairTest, CheckFindsTheDamageAndRepairKeepsWhatItShould)
{
    Damage(GetParam().damage);
    Dravnel::Test::LogCapture log;
    ASSERT_TRUE(m_db.Open());
    ASSERT_FALSE(m_db.CheckDB());
    const int range = GetParam().full ? FullRange() : 32;

    ASSERT_TRUE(m_db.RecoveryDB(GetParam().full, &RecordProgress));
    ExpectRepairedFile();
    ExpectProgress(range, 23);
    const size_t offers = Count(m_db, "CatalogItem");
    if (!GetParam().full)
    {
        for (const wxString& table : offerTables)
            EXPECT_EQ(Count(m_db, table), 0u) << table;
        return;
    }
    // Everything up to the damage is kept: here the offers themselves, written first.
    EXPECT_GT(offers, 0u);
    size_t offerRows = 0;
    for (const wxString& table : offerTables)
        offerRows += Count(m_db, table);
    EXPECT_LT(offerRows, offerRowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRepairTest,
                         testing::Values(DamageCase{Damage::Truncated, true}, DamageCase{Damage::Truncated, false},
                                         DamageCase{Damage::RandomBytes, true}, DamageCase{Damage::RandomBytes, false}),
                         [](const testing::TestParamInfo<DamageCase>& param)
                         {
                             return std::string(param.param.damage == Damage::Truncated ? "Truncated" : "RandomBytes") +
                                    (param.param.full ? "Full" : "Fast");
                         });

namespace
{

/// Pages of one table damaged in place, and the rows that go with them.
struct PageDamageCase
{
    const char* name;
    const char* table;
    /// Run on the file before its rows are taken down: what the case needs beyond the common
    /// offers.
    const char* prepare;
    /// The kind of page damaged, as SQLite's page statistics name it.
    const char* kind;
    /// Which pages of that kind, in the order of their keys: 0 the first, 1 the last.
    std::vector<double> where;
    /// For damaged overflow pages, the one row whose text runs over them (their ids are not
    /// in the pages); else 0: the rows on the damaged pages are read from the file.
    sqlite3_int64 textRow;
    /// Also damaged: the middle leaf under each damaged interior page.
    bool leafBelow = false;
};

void PrintTo(const PageDamageCase& param, std::ostream* out) { *out << param.name; }

const char* const threeTimesTheOffers =
    "CREATE TEMP TABLE copied AS SELECT * FROM CatalogItem; UPDATE copied SET catalogId = catalogId + 4000;"
    "INSERT INTO CatalogItem SELECT * FROM copied; UPDATE copied SET catalogId = catalogId + 4000;"
    "INSERT INTO CatalogItem SELECT * FROM copied; DROP TABLE copied";

const std::string someDeleted =
    std::string(threeTimesTheOffers) + "; DELETE FROM CatalogItem WHERE catalogId % 40 BETWEEN 1 AND 12";
const char* const threeTimesTheOffersSomeDeleted = someDeleted.c_str();

const PageDamageCase pageDamageCases[] = {
    {"OfferLeafInTheMiddle", "CatalogItem", "", "leaf", {0.5}, 0},
    {"TwoOfferLeaves", "CatalogItem", "", "leaf", {0.25, 0.75}, 0},
    {"FirstOfferLeaf", "CatalogItem", "", "leaf", {0.0}, 0},
    {"LastOfferLeaf", "CatalogItem", "", "leaf", {1.0}, 0},
    // Three times the offers give the offer table a level of interior pages below its root;
    // the rows lie on the leaves below it, which are intact.
    {"OfferInteriorPageInTheMiddle", "CatalogItem", threeTimesTheOffers, "internal", {0.5}, 0},
    {"OfferInteriorPageAndALeafBelowIt", "CatalogItem", threeTimesTheOffers, "internal", {0.5}, 0, true},
    {"TwoOfferInteriorPages", "CatalogItem", threeTimesTheOffers, "internal", {0.0, 1.0}, 0},
    // Ids of deleted offers between two leaves read from the pages are no lost rows.
    {"OfferInteriorPageOverDeletedOffers", "CatalogItem", threeTimesTheOffersSomeDeleted, "internal", {0.5}, 0},
    {"OfferTextRunningOverPages",
     "CatalogItem",
     "UPDATE CatalogItem SET fullInfo = hex(randomblob(8000)) WHERE catalogId = 2345",
     "overflow",
     {0.5},
     2345},
    {"IndexRowsLeafInTheMiddle", "CatalogIndex", "", "leaf", {0.5}, 0},
    {"OfferTableRoot", "CatalogItem", "", "root", {0.0}, 0},
    {"IndexRowsTableRoot", "CatalogIndex", "", "root", {0.0}, 0},
    {"ShortIndexRowsLeaf", "ShortCatalogIndex", "", "leaf", {0.5}, 0},
};

class PageDamageRepairTest : public RepairTest, public testing::WithParamInterface<PageDamageCase>
{
};

/// What the user is told of one run of ids that could not be read.
wxString ToldOfRun(sqlite3_int64 first, sqlite3_int64 last, sqlite3_int64 tableFirst, sqlite3_int64 tableLast)
{
    if (first == tableFirst && last == tableLast)
        return "every row";
    if (first == tableFirst)
        return wxString::Format("the rows before id %lld", static_cast<long long>(last + 1));
    if (last == tableLast)
        return wxString::Format("the rows after id %lld", static_cast<long long>(first - 1));
    if (first == last)
        return wxString::Format("the row with id %lld", static_cast<long long>(first));
    return wxString::Format("up to %lld rows with ids %lld to %lld", static_cast<long long>(last - first + 1),
                            static_cast<long long>(first), static_cast<long long>(last));
}

} // namespace

// The dump read each table with one statement and stopped at its first error: one damaged
// page in the middle of 300 000 offers lost every offer after it, and nobody was told. Then
// one damaged interior page lost every row of the leaves below it, though they were intact.
// Only the rows on damaged leaves go, and they are named to the user.
TEST_P(PageDamageRepairTest, RepairKeepsEveryRowOfAnIntactLeafAndTellsWhichWereLost)
{
    const PageDamageCase& c = GetParam();
    if (*c.prepare)
        RunOnFile(m_file, c.prepare);
    std::vector<std::vector<std::pair<sqlite3_int64, std::string>>> before;
    ASSERT_TRUE(m_db.Open());
    for (const wxString& table : offerTables)
        before.push_back(RowsWithIds(m_db, table));
    m_db.Close();

    const Dravnel::Test::PageList pages = Dravnel::Test::PagesOf(m_file, c.table, c.kind);
    ASSERT_GE(pages.pages.size(), c.kind == std::string("root") ? 1u : 3u);
    std::set<sqlite3_int64> lost;
    const bool interior = c.kind != std::string("leaf") && c.kind != std::string("overflow");
    std::vector<sqlite3_int64> damaged;
    for (double where : c.where)
    {
        const sqlite3_int64 page = pages.pages[static_cast<size_t>(where * (pages.pages.size() - 1))];
        damaged.push_back(page);
        if (c.textRow)
            lost.insert(c.textRow);
        else if (!interior)
            for (sqlite3_int64 id : Dravnel::Test::RowIdsUnder(m_file, page, pages.pageSize))
                lost.insert(id);
        if (c.leafBelow)
        {
            const std::vector<sqlite3_int64> children = Dravnel::Test::ChildPages(m_file, page, pages.pageSize);
            ASSERT_GE(children.size(), 3u);
            const sqlite3_int64 leaf = children[children.size() / 2];
            for (sqlite3_int64 id : Dravnel::Test::RowIdsUnder(m_file, leaf, pages.pageSize))
                lost.insert(id);
            damaged.push_back(leaf);
        }
    }
    for (sqlite3_int64 page : damaged)
        ASSERT_TRUE(Dravnel::Test::OverwritePage(m_file, page, pages.pageSize));
    ASSERT_TRUE(interior || !lost.empty());

    Dravnel::Test::LogCapture log;
    ASSERT_TRUE(m_db.Open());
    ASSERT_FALSE(m_db.CheckDB());
    ASSERT_TRUE(m_db.RecoveryDB(true, nullptr));
    ExpectRepairedFile();
    for (size_t t = 0; t < offerTables.size(); ++t)
    {
        std::vector<std::string> expected;
        for (const auto& [id, values] : before[t])
            if (offerTables[t] != c.table || !lost.count(id))
                expected.push_back(values);
        // Tables whose ids the repair does not keep number their rows anew, in the same order.
        std::vector<std::string> after;
        for (const auto& [id, values] : RowsWithIds(m_db, offerTables[t]))
            after.push_back(values);
        EXPECT_EQ(after.size(), expected.size()) << offerTables[t];
        EXPECT_TRUE(after == expected) << offerTables[t];
    }

    // Each run of lost ids is named, with the table; nothing when no row was lost.
    const wxString told = m_db.GetRepairLosses();
    if (lost.empty())
    {
        EXPECT_EQ(told.utf8_string(), "");
        EXPECT_TRUE(
            log.Contains(wxString::Format(" of the table %s were read from leaf pages ", c.table), wxLOG_Warning));
        return;
    }
    EXPECT_TRUE(told.Contains(wxString(c.table) + ": ")) << told;
    EXPECT_TRUE(told.Contains(m_file + ".bak")) << told;
    const size_t t = std::find(offerTables.begin(), offerTables.end(), wxString(c.table)) - offerTables.begin();
    const sqlite3_int64 tableFirst = before[t].front().first;
    const sqlite3_int64 tableLast = before[t].back().first;
    for (auto run = lost.begin(); run != lost.end();)
    {
        auto end = std::next(run);
        while (end != lost.end() && *end == *std::prev(end) + 1)
            ++end;
        EXPECT_TRUE(told.Contains(ToldOfRun(*run, *std::prev(end), tableFirst, tableLast))) << told;
        EXPECT_TRUE(log.Contains(wxString::Format(" of the table %s cannot be read: ", c.table), wxLOG_Warning));
        run = end;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageDamageRepairTest, testing::ValuesIn(pageDamageCases),
                         [](const testing::TestParamInfo<PageDamageCase>& param)
                         { return std::string(param.param.name); });
