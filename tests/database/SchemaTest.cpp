/*
 * Runs the schema script against a new SQLite file for each test and checks what the database then
 * holds, accepts and refuses. The fixture opens the file and executes the script once, so a test
 * starts from exactly the state the script leaves. Contents are read back as text through Column
 * and compared as whole vectors, so row count and order matter as well as values.
 */
#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

using Dravnel::Core::DataBase;
using Dravnel::Core::DataBaseSchema;

namespace
{

// A failed query gives an empty vector. Each expected list here has at least one entry, so the
// failure shows up as a mismatch.
std::vector<wxString> Column(DataBase& db, const wxString& sql)
{
    std::vector<wxString> values;
    sqlite3_stmt* stmt = nullptr;
    if (!db.SelectQuery(sql, &stmt))
        return values;
    // Rewinds the statement, so reading starts at the first row even if SelectQuery has already
    // stepped it.
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values.push_back(DataBase::GetFieldString(0, stmt));
    db.CloseRecordSet(stmt);
    return values;
}

class SchemaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open());
        ASSERT_TRUE(m_db.ExecuteNonQuery(DataBaseSchema::GetScript()));
    }

    // Must stay above m_db: members are built in this order and the database path comes from
    // m_dir. They are destroyed in reverse, so the database goes before its directory.
    Dravnel::Test::TempDir m_dir;
    DataBase m_db{m_dir.File("dravnel.db")};
};

} // namespace

TEST_F(SchemaTest, NewFileHoldsExactlyTheTablesIndexesAndRootFolder)
{
    const std::vector<wxString> tables = {
        "OffLineSite",     "OffLinePage",          "CatalogItem",    "ShortCatalogIndex",
        "CatalogIndex",    "Contact_CatalogIndex", "SearchCriteria", "SearchCriteriaParameters",
        "FavoriteFolders", "FavoriteCatalogItem",  "Contact",        "ExRateSource",
        "ExRate"};
    EXPECT_EQ(Column(m_db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY rootpage"),
              tables);
    // SQLite stores no SQL text for the indexes it creates itself for UNIQUE and PRIMARY KEY
    // constraints, so this counts only explicit CREATE INDEX statements.
    EXPECT_EQ(Column(m_db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"),
              std::vector<wxString>{"36"});
    EXPECT_EQ(Column(m_db, "SELECT count(*) FROM sqlite_master WHERE type IN ('view','trigger')"),
              std::vector<wxString>{"0"});
    // Joining NULL with || makes the whole text NULL, so ifnull is needed to show the root's
    // missing parent.
    EXPECT_EQ(Column(m_db, "SELECT ROWID || '|' || ifnull(parentID,'NULL') || '|' || name || '|' || notes "
                           "FROM FavoriteFolders"),
              std::vector<wxString>{"1|NULL|All|All folders"});

    struct Table
    {
        const char* name;
        int columns;
    };
    for (const Table& table : {Table{"CatalogItem", 32}, Table{"ShortCatalogIndex", 45}, Table{"Contact", 23},
                               Table{"SearchCriteria", 11}, Table{"OffLinePage", 6}})
        EXPECT_EQ(Column(m_db, wxString("SELECT count(*) FROM pragma_table_info('") + table.name + "')"),
                  std::vector<wxString>{wxString::Format("%d", table.columns)})
            << table.name;
    EXPECT_EQ(Column(m_db, "PRAGMA journal_mode"), std::vector<wxString>{"wal"});
}

TEST_F(SchemaTest, ScriptRunsOnlyOnceAndASecondRunChangesNothing)
{
    Dravnel::Test::LogCapture log;
    // The run stops at the first CREATE TABLE, so the later insert of the root folder is not
    // repeated and the count below stays 1.
    EXPECT_FALSE(m_db.ExecuteNonQuery(DataBaseSchema::GetScript()));
    EXPECT_TRUE(log.Contains("Failed: CDatabase::ExecuteNonQuery(CREATE TABLE OffLineSite ... ("));
    EXPECT_TRUE(log.Contains("code=[1], descr=[table OffLineSite already exists]"));
    EXPECT_EQ(Column(m_db, "SELECT count(*) FROM FavoriteFolders"), std::vector<wxString>{"1"});
}

TEST_F(SchemaTest, PositionalInsertsFitAndNoCascadeActs)
{
    // NULL plus 31 ones fills the 32 columns. The index row gets 1, then 43 ones, then the offer's
    // id, which makes 45.
    wxString offer = "INSERT INTO CatalogItem VALUES(NULL";
    for (int i = 1; i < 32; ++i)
        offer << ",1";
    wxString index = "INSERT INTO ShortCatalogIndex VALUES(1";
    for (int i = 1; i < 44; ++i)
        index << ",1";
    ASSERT_TRUE(m_db.ExecuteNonQuery(offer + ")"));
    ASSERT_TRUE(m_db.ExecuteNonQuery(index + "," + wxString::Format("%lld", (long long)m_db.GetLastInsertId()) + ")"));
    ASSERT_TRUE(m_db.ExecuteNonQuery("INSERT INTO CatalogIndex VALUES(1,1,7,8,9.5,'x',1);"
                                     "INSERT INTO FavoriteCatalogItem VALUES(1,1);"
                                     "INSERT INTO SearchCriteria VALUES(NULL,0,1,'a',1,1,1,10,60,1.0,1);"
                                     "INSERT INTO SearchCriteriaParameters VALUES(1,2,0,'',0,1)"));
    // Only the parent rows are deleted; each dependent table must still hold its one row.
    ASSERT_TRUE(m_db.ExecuteNonQuery("DELETE FROM CatalogItem; DELETE FROM SearchCriteria"));
    for (const char* table : {"ShortCatalogIndex", "CatalogIndex", "FavoriteCatalogItem", "SearchCriteriaParameters"})
        EXPECT_EQ(Column(m_db, wxString("SELECT count(*) FROM ") + table), std::vector<wxString>{"1"}) << table;
}

TEST_F(SchemaTest, UniqueIndexesRejectDuplicates)
{
    Dravnel::Test::LogCapture log;
    EXPECT_TRUE(m_db.ExecuteNonQuery("INSERT INTO FavoriteCatalogItem VALUES(1,5)"));
    EXPECT_FALSE(m_db.ExecuteNonQuery("INSERT INTO FavoriteCatalogItem VALUES(1,5)"));
    EXPECT_TRUE(m_db.ExecuteNonQuery("INSERT INTO OffLineSite VALUES(3,2,'a')"));
    // Only the third value differs from the row before, so uniqueness must come from the first two
    // columns.
    EXPECT_FALSE(m_db.ExecuteNonQuery("INSERT INTO OffLineSite VALUES(3,2,'b')"));
}
