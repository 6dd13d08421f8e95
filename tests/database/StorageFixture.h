#pragma once

// A provider over a fresh database file, with plain SQL access for setting rows up and
// reading them back.

#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

class StorageFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_provider.Create(m_dir.Path()));
        ASSERT_TRUE(m_provider.CreateDB(Core::DataBaseSchema::GetScript()));
    }

    /// Runs statements as one transaction through the provider's connection.
    void Exec(const wxString& sql) { ASSERT_TRUE(m_provider.CreateDB(sql)) << sql; }

    /// Every row of the query, each column as text ("NULL" for a null), read over a second
    /// connection so that the provider's own reading is not what is tested.
    std::vector<std::vector<wxString>> Query(const wxString& sql)
    {
        std::vector<std::vector<wxString>> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(m_queryFile.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.utf8_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        {
            std::vector<wxString> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.push_back(text ? wxString::FromUTF8(text) : wxString("NULL"));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    /// The first column of the first row, or "" when there is none.
    wxString Value(const wxString& sql)
    {
        const auto rows = Query(sql);
        return rows.empty() ? wxString() : rows[0][0];
    }

    TempDir m_dir;
    Core::DataBaseProvider m_provider{m_dir.File("dravnel.db")};
    /// The file `Query` reads: the provider's unless a test points it elsewhere.
    wxString m_queryFile = m_dir.File("dravnel.db");
};

} // namespace Dravnel::Test
