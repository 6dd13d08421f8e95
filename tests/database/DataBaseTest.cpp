/*
 * Runs the database wrapper against a real SQLite file. Each test gets its own file with one empty
 * table, opened in SetUp, and writes batches of statements to it. The outcome is read back through
 * Names or by stepping a statement from SelectQuery, so a write is judged by what the file holds
 * as well as by its return value. Failure tests put a log capture around the calls and compare the
 * lines. A statement that SelectQuery hands out is closed with CloseRecordSet after reading. Later
 * tests cover the progress callback, the file's copy and two threads sharing one connection.
 */
#include "database/DataBase.h"

#include "core/ILoading.h"
#include "database/SqlText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>

using Dravnel::Core::DataBase;
using Dravnel::Core::wxColumnIndexHash;
using Dravnel::Test::LogLine;

namespace
{

class DataBaseTest : public testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests may rely on
    // an open connection and on the table being there. The id column is the row key, so a test
    // that reuses an id has to delete the old row first.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open());
        ASSERT_TRUE(m_db.ExecuteNonQuery("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, value REAL, n INTEGER)"));
    }

    // Collects the first column of the rows the query gives, as text. A query that fails and a
    // query without rows both give an empty list, so a caller that expects nothing cannot tell the
    // two apart by this result.
    std::vector<wxString> Names(const wxString& sql = "SELECT name FROM t ORDER BY id")
    {
        std::vector<wxString> names;
        sqlite3_stmt* stmt = nullptr;
        if (!m_db.SelectQuery(sql, &stmt))
            return names;
        // The reset puts the statement back before its first row, so the loop below starts at row
        // one whatever stepping was done before.
        sqlite3_reset(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names.push_back(DataBase::GetFieldString(0, stmt));
        m_db.CloseRecordSet(stmt);
        return names;
    }

    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, and the folder that holds its file goes after it.
    Dravnel::Test::TempDir m_dir;
    DataBase m_db{m_dir.File("dravnel.db")};
};

} // namespace

TEST_F(DataBaseTest, EmptyTextOrClosedConnectionFailsSilently)
{
    Dravnel::Test::LogCapture log;
    sqlite3_stmt* stmt = nullptr;
    // The empty texts are tried while the connection is still open, so their refusal comes from
    // the text and not from a closed connection.
    EXPECT_FALSE(m_db.ExecuteNonQuery(""));
    EXPECT_FALSE(m_db.SelectQuery("", &stmt));
    m_db.Close();
    EXPECT_FALSE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(1,'a',1,1)"));
    EXPECT_FALSE(m_db.SelectQuery("SELECT 1", &stmt));
    EXPECT_TRUE(log.Lines().empty());
}

// The first insert is valid by itself, so an empty table afterwards shows that the failure of the
// second one undid it. The logged head is that of the batch's first statement, although the second
// one failed.
TEST_F(DataBaseTest, FailingStatementInATransactionLeavesNothingAndLogsItsKind)
{
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(1,'a',1,1); INSERT INTO nowhere VALUES(2)"));
    EXPECT_EQ(log.Texts(),
              (std::vector<wxString>{"Failed: CDatabase::ExecuteNonQuery(INSERT INTO t ... (2 statements))",
                                     "code=[1], descr=[no such table: nowhere]"}));
    EXPECT_TRUE(Names().empty());
    // No transaction was left open: the next write commits on its own.
    EXPECT_TRUE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(2,'b',1,1);"));
    // Row b alone is present: the new write was kept and row a did not come back with it.
    EXPECT_EQ(Names(), std::vector<wxString>{"b"});
}

// Regression: a failed batch was logged whole, with every seller's name, phone and text of
// the offers it stored.
TEST_F(DataBaseTest, FailedWriteLogsTheStatementsKindAndCountNeverTheirValues)
{
    struct Case
    {
        const char* sql;
        const char* logged;
    };
    // The counts show what separates statements. Semicolons inside quotes, comments or brackets do
    // not, and neither does a doubled quote end a text, so the first batch counts 3 although its
    // values hold two more semicolons. The closing ";;" of the third adds no empty statement. A
    // batch that starts with no keyword is logged as "?", and a bracketed table name is left out.
    const Case cases[] = {
        {"INSERT INTO t VALUES(1,'Ivan; +7 900 111-22-33',1,1);\nINSERT INTO t VALUES(2,'it''s; \"mine\"',1,1);\n"
         "INSERT INTO nowhere VALUES('Ivan')",
         "INSERT INTO t ... (3 statements)"},
        {"UPDATE nowhere SET name='Ivan -- /* ; */ +7 900'", "UPDATE nowhere SET ... (1 statement)"},
        {"-- a leading comment; with a semicolon\n/* and; another */ DELETE FROM nowhere WHERE name='Ivan';;",
         "DELETE FROM nowhere ... (1 statement)"},
        {"('Ivan'); INSERT INTO t VALUES(1)", "? ... (2 statements)"},
        {"INSERT INTO [no;where] VALUES('Ivan')", "INSERT INTO ... (1 statement)"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the expected number of lines at two, however many
        // cases ran before.
        Dravnel::Test::LogCapture log;
        EXPECT_FALSE(m_db.ExecuteNonQuery(c.sql)) << c.sql;
        const std::vector<wxString> lines = log.Texts();
        // Fatal, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2u) << c.sql;
        EXPECT_EQ(lines[0], wxString("Failed: CDatabase::ExecuteNonQuery(") + c.logged + ")") << c.sql;
        // Only the start is compared, since the description differs by case: a missing table in
        // most, a syntax error for the batch that opens with a bracket. The code is 1 for all of
        // them.
        EXPECT_TRUE(lines[1].StartsWith("code=[1], descr=[")) << lines[1];
        // Both lines are searched, as SQLite's own message could quote a part of the statement
        // too.
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains("Ivan")) << line.text;
    }
    EXPECT_TRUE(Names().empty());
}

// A query that finds no rows is still a success; false is for a statement that could not be
// prepared, such as one on a missing table.
TEST_F(DataBaseTest, SelectQueryOnNoRowsAndOnAMissingTable)
{
    sqlite3_stmt* stmt = nullptr;
    ASSERT_TRUE(m_db.SelectQuery("SELECT name FROM t", &stmt));
    sqlite3_reset(stmt);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    m_db.CloseRecordSet(stmt);

    Dravnel::Test::LogCapture log;
    // Cleared so that the null check below speaks about the failed call and not about the
    // statement closed above.
    stmt = nullptr;
    EXPECT_FALSE(m_db.SelectQuery("SELECT * FROM missing", &stmt));
    EXPECT_EQ(stmt, nullptr);
    // Unlike a write, a failed select is logged with its whole text.
    EXPECT_EQ(log.Texts(), (std::vector<wxString>{"Failed: CDatabase::SelectQuery(SELECT * FROM missing)",
                                                  "code=[1], descr=[no such table: missing]"}));
}

TEST_F(DataBaseTest, IsExistRunsAnyStatementOnce)
{
    ASSERT_TRUE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(1,'a',1,1)"));
    EXPECT_TRUE(m_db.IsExist("SELECT 1 FROM t WHERE id = 1"));
    EXPECT_FALSE(m_db.IsExist("SELECT 1 FROM t WHERE id = 2"));
    // An update gives no row, so the answer is false although the statement ran. The name "z" read
    // back below is the proof that it did.
    EXPECT_FALSE(m_db.IsExist("UPDATE t SET name = 'z'"));
    EXPECT_EQ(Names(), std::vector<wxString>{"z"});
}

// Reads one row full of values and one full of NULLs with the same getters. Ordering by id brings
// row 5 first, although it was inserted second.
TEST_F(DataBaseTest, GettersByIndexAndByName)
{
    // 4294967301 is 2^32 + 5. An id cut to 32 bits would come back as 5, the id of the other row,
    // so the two ids together reveal a narrowing.
    ASSERT_TRUE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(4294967301, NULL, NULL, -1);"
                                     "INSERT INTO t VALUES(5, '2015-03-01T10:20:30', 2.5, 7)"));
    sqlite3_stmt* stmt = nullptr;
    ASSERT_TRUE(m_db.SelectQuery("SELECT id, name, value, n FROM t ORDER BY id", &stmt));
    sqlite3_reset(stmt);
    const wxDateTime fallback(1, wxDateTime::Jan, 2000);

    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(DataBase::GetId(0, stmt), 5u);
    EXPECT_EQ(DataBase::GetFieldDateTime(1, stmt, fallback), wxDateTime(1, wxDateTime::Mar, 2015, 10, 20, 30));
    // The same text that reads as a date with time is no plain date: the time part makes the date
    // getter answer with the fallback.
    EXPECT_EQ(DataBase::GetFieldDate(1, stmt, fallback), fallback);
    EXPECT_DOUBLE_EQ(*DataBase::GetFieldDoubleOrNull(2, stmt), 2.5);
    EXPECT_EQ(*DataBase::GetFieldUIntOrNull(3, stmt), 7u);

    wxColumnIndexHash map;
    DataBase::InitColumnIndexHash(stmt, map);
    // The getters by name take an optional map of column positions. Both passes must give the same
    // answers, with the map and with a null pointer in its place.
    for (wxColumnIndexHash* used : {static_cast<wxColumnIndexHash*>(nullptr), &map})
    {
        EXPECT_EQ(DataBase::GetFieldInt("n", stmt, used), 7);
        // The type of the default decides what is read: 0.0 asks for a number, the fallback date
        // for a date.
        EXPECT_DOUBLE_EQ(DataBase::GetFieldVal("value", stmt, 0.0, used), 2.5);
        EXPECT_EQ(DataBase::GetFieldVal("name", stmt, fallback, used),
                  wxDateTime(1, wxDateTime::Mar, 2015, 10, 20, 30));
        EXPECT_EQ(DataBase::GetFieldInt("N", stmt, used), 0) << "names are case-sensitive";
        // A column that the query does not have reads as an empty text, just as the misspelt "N"
        // above reads as 0.
        EXPECT_EQ(DataBase::GetFieldText("nothing", stmt, used), "");
        EXPECT_TRUE(DataBase::GetFieldVal("n", stmt, used));
    }

    // The second row holds the NULLs. The plain getters turn them into an empty text or the
    // fallback, while the OrNull ones answer with a null pointer, which is how a caller tells NULL
    // from a stored empty value.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(DataBase::GetId(0, stmt), 4294967301u);
    EXPECT_EQ(DataBase::GetFieldString(1, stmt), "");
    EXPECT_EQ(DataBase::GetFieldStringOrNull(1, stmt), nullptr);
    EXPECT_EQ(DataBase::GetFieldDoubleOrNull(2, stmt), nullptr);
    EXPECT_EQ(DataBase::GetFieldDateTime(1, stmt, fallback), fallback);
    EXPECT_EQ(DataBase::GetFieldInt(3, stmt), -1);
    // The stored -1 read as an unsigned 32-bit number wraps to 2^32 - 1.
    EXPECT_EQ(DataBase::GetFieldUInt(3, stmt), 4294967295u);
    EXPECT_TRUE(DataBase::IsNullValue(1, stmt));
    m_db.CloseRecordSet(stmt);
}

// Texts are read as wxString::FromUTF8 reads the stored bytes: every character kept, a
// stored NUL too, and bytes that are no UTF-8 give an empty text.
TEST_F(DataBaseTest, TextsReadAsTheirUtf8Bytes)
{
    // The second literal is split because a hex escape takes in all hex digits that follow, and
    // the letter e would become part of \x9F. The third needs its explicit length, or it would end
    // at the NUL.
    const std::vector<std::string> stored = {"plain",
                                             "Gr\xC3\xBC\xC3\x9F"
                                             "e \xD0\x9F\xF0\x9F\x9A\x97",
                                             std::string("a\0b", 3),
                                             "bad \xFF\xFE",
                                             "cut \xC3",
                                             ""};
    for (size_t i = 0; i < stored.size(); ++i)
    {
        // The bytes go in as a hex literal, "plain" as 706C61696E, because a NUL or invalid UTF-8
        // could not pass through the statement's text unchanged. The cast makes the column hold
        // them as text and not as a blob.
        wxString hex;
        for (unsigned char byte : stored[i])
            hex << wxString::Format("%02X", byte);
        ASSERT_TRUE(
            m_db.ExecuteNonQuery(wxString::Format("INSERT INTO t(id, name) VALUES(%zu, CAST(X'%s' AS TEXT))", i, hex)))
            << i;
    }
    // The ids are the positions in the list, so ordering by id keeps both lists in step.
    const std::vector<wxString> names = Names();
    ASSERT_EQ(stored.size(), names.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(wxString::FromUTF8(stored[i].data(), stored[i].size()), names[i]) << i;
    EXPECT_EQ(3u, names[2].length());
    EXPECT_EQ("", names[3]);
}

TEST_F(DataBaseTest, QuotedOutsideTextCannotChangeAStatement)
{
    const std::vector<wxString> texts = {"O'Brien", "'); DROP TABLE t; --", wxString("nul\0inside", 10), "''",
                                         wxString::FromUTF8("Grüße, Привет")};
    // Each text goes into row 2i with a plain row 2i + 1 behind it in the same batch. The second
    // row arrives only if the quoted text ended exactly where it should: text 1 fills rows 2 and
    // 3.
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(m_db.ExecuteNonQuery(wxString::Format("INSERT INTO t VALUES(%zu, %s, 0, 0); INSERT INTO t "
                                                          "VALUES(%zu, 'after', 0, 0)",
                                                          2 * i, DataBase::QuoteText(texts[i]), 2 * i + 1)));
    // Each quote inside is doubled and one is put at either end, so the text of two quotes becomes
    // six.
    EXPECT_EQ(DataBase::QuoteText("O'Brien"), "'O''Brien'");
    const std::vector<wxString> names = Names();
    ASSERT_EQ(names.size(), 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        wxString expected = texts[i];
        // Quoting drops a NUL, so "nul\0inside" is expected back as "nulinside".
        expected.Replace(wxString(1, wxUniChar(0)), "");
        EXPECT_EQ(names[2 * i], expected);
        EXPECT_EQ(names[2 * i + 1], "after");
    }
}

TEST_F(DataBaseTest, CodePointsWithoutUtf8FormAreStoredAsReplacementsNeverAsInvalidBytes)
{
    // Texts a page's entities made: above U+10FFFF, a surrogate (which the converter would
    // write as the bytes ED A0 80), each after some other text. Quoted both ways, each in a
    // batch with another row: every row is stored, as valid UTF-8, with U+FFFD in their place.
    wxString beyond = wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f") + "e ";
    // 0x110000 is one past the last code point. It is added as a raw string unit, as is the
    // surrogate below.
    beyond += static_cast<wxStringCharType>(0x110000);
    wxString surrogate = wxString::FromUTF8("\xd0\x9f ");
    surrogate += static_cast<wxStringCharType>(0xD800);
    const std::string fffd = "EFBFBD";
    const std::vector<std::pair<wxString, std::string>> texts = {{beyond, "4772C3BCC39F6520" + fffd},
                                                                 {surrogate, "D09F20" + fffd}};
    int id = 0;
    for (const auto& [text, hex] : texts)
    {
        // The ids run on across both texts: 1 and 2 for the first, 3 and 4 for the second. The odd
        // one is written as UTF-8 bytes through SqlText, the even one through QuoteText.
        std::string bytes = "INSERT INTO t(id, name) VALUES(" + std::to_string(++id) + ", ";
        Dravnel::Core::SqlText(bytes).Quoted(text) << ");";
        int64_t ignored = 0;
        ASSERT_TRUE(m_db.ExecuteNonQueryUtf8(bytes + "INSERT INTO t(id, name) VALUES(100, 'other');", ignored));
        ASSERT_TRUE(m_db.ExecuteNonQuery(wxString::Format("INSERT INTO t(id, name) VALUES(%d, %s); INSERT INTO t(id, "
                                                          "name) VALUES(200, 'other')",
                                                          ++id, DataBase::QuoteText(text))));
        // hex() shows the stored bytes themselves; reading the name as text would hide invalid
        // ones behind the conversion.
        std::vector<wxString> stored =
            Names(wxString::Format("SELECT hex(name) FROM t WHERE id IN (%d, %d)", id - 1, id));
        EXPECT_EQ((std::vector<wxString>{hex, hex}), stored);
        EXPECT_EQ(2u, Names("SELECT name FROM t WHERE name = 'other'").size());
        // The companion rows use the fixed ids 100 and 200, so they have to go before the next
        // text inserts them again.
        ASSERT_TRUE(m_db.ExecuteNonQuery("DELETE FROM t WHERE name = 'other'"));
    }
}

TEST_F(DataBaseTest, NulInARawStatementNeitherCutsItNorLeavesATransactionOpen)
{
    // The length 26 covers the text up to the letter a, and the NUL follows inside the quoted
    // value. Cut there, the statement would end in an open quote and fail.
    const wxString sql = wxString("INSERT INTO t VALUES(1, 'a", 26) + wxString(1, wxUniChar(0)) + "b', 0, 0)";
    EXPECT_TRUE(m_db.ExecuteNonQuery(sql));
    EXPECT_TRUE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(2, 'c', 0, 0)"));
    EXPECT_EQ(Names(), (std::vector<wxString>{"ab", "c"}));
}

TEST_F(DataBaseTest, OpenInAMissingFolderFailsWithBothLines)
{
    Dravnel::Test::LogCapture log;
    const wxString file = m_dir.File("missing/dravnel.db");
    // Constructing the object does not open the file, so the failure and its two log lines belong
    // to Open.
    DataBase db(file);
    EXPECT_FALSE(db.Open());
    EXPECT_FALSE(db.IsOpened());
    const std::vector<wxString> lines = log.Texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Failed: CDatabase::Open(). m_DataBaseName=[" + file + "]");
    EXPECT_TRUE(lines[1].StartsWith("code=[14], descr=[")) << lines[1];
}

namespace
{

// Counts the calls of the progress handler. Handler has the plain function form that SQLite calls,
// and gets the object back through the untyped pointer given at registration.
class CountingLoading : public Dravnel::Core::ILoading
{
public:
    int GetProgressWeight() override { return 0; }
    int GetStep() override { return m_steps; }
    void DoProgress(int n) override { m_steps += n; }
    void SetStatusText(const wxString&) override {}
    void Update() override {}

    static int Handler(void* loading)
    {
        // The pointer must have been registered as a CountingLoading, since a cast from void*
        // cannot check or adjust it. Returning 0 lets the statement go on.
        static_cast<CountingLoading*>(loading)->DoProgress(1);
        return 0;
    }

private:
    int m_steps = 0;
};

} // namespace

TEST_F(DataBaseTest, ProgressHandlerRunsUntilReset)
{
    // Counting 20000 generated rows keeps SQLite busy long enough for the handler to be called
    // many times, without any stored data.
    const wxString longQuery = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                               "SELECT count(*) FROM c";
    CountingLoading loading;
    // The connection keeps a pointer to this local object, so the handler must be reset before the
    // test ends.
    m_db.SetProgressCallBack(&CountingLoading::Handler, &loading);
    EXPECT_TRUE(m_db.IsExist(longQuery));
    const int steps = loading.GetStep();
    EXPECT_GT(steps, 100);
    m_db.ResetProgressCallBack();
    EXPECT_TRUE(m_db.IsExist(longQuery));
    // The same query ran again, but the count stayed as it was, so the handler is really detached.
    EXPECT_EQ(loading.GetStep(), steps);
}

TEST_F(DataBaseTest, ProgressHandlerAnsweringNonZeroInterruptsTheStatement)
{
    const auto interrupt = [](void*) { return 1; };
    m_db.SetProgressCallBack(interrupt, nullptr);
    // This query gives one row when it runs to its end, as in the test before, so false means that
    // it was stopped.
    EXPECT_FALSE(m_db.IsExist("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                              "SELECT count(*) FROM c"));
    m_db.ResetProgressCallBack();
    EXPECT_TRUE(m_db.IsExist("SELECT 1"));
}

TEST_F(DataBaseTest, BackUpAndVacuum)
{
    ASSERT_TRUE(m_db.ExecuteNonQuery("INSERT INTO t VALUES(1, 'kept', 0, 0)"));
    EXPECT_TRUE(m_db.OptimizationDataBase());
    // The copy goes beside the database, wherever the program was started from.
    Dravnel::Test::TempDir elsewhere;
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Path()));
    // The result is kept, and the working directory put back, before anything is asserted. The
    // directory belongs to the whole process, and a fatal check in between would leave later tests
    // in a folder that is about to be deleted.
    const bool copied = m_db.DoBackUp();
    wxSetWorkingDirectory(previous);
    ASSERT_TRUE(copied);
    EXPECT_FALSE(wxFileExists(elsewhere.File("testback.db")));
    DataBase copy(m_dir.File("testback.db"));
    ASSERT_TRUE(copy.Open());
    EXPECT_TRUE(copy.IsExist("SELECT 1 FROM t WHERE name = 'kept'"));
}

TEST_F(DataBaseTest, ConcurrentFailingAndGoodWritesDoNotMix)
{
    // A failing batch's rollback must not undo another thread's statements, nor may another
    // thread's statement slip into the failing batch's open transaction.
    Dravnel::Test::LogCapture log;
    // The good rows use ids 0 to 199 and the bad ones 100000 to 100199, so no write fails over a
    // clash of keys.
    constexpr int rounds = 200;
    std::thread bad(
        [this]
        {
            for (int i = 0; i < rounds; ++i)
                m_db.ExecuteNonQuery(wxString::Format("INSERT INTO t VALUES(%d, 'bad', 0, 0); INSERT INTO nowhere "
                                                      "VALUES(1)",
                                                      100000 + i));
        });
    for (int i = 0; i < rounds; ++i)
        EXPECT_TRUE(m_db.ExecuteNonQuery(wxString::Format("INSERT INTO t VALUES(%d, 'good', 0, 0)", i)));
    // Both threads must be done before the counts are read. Then all 200 good rows have to be
    // there, and no bad one.
    bad.join();
    EXPECT_EQ(Names("SELECT count(*) FROM t WHERE name = 'good'"), std::vector<wxString>{"200"});
    EXPECT_EQ(Names("SELECT count(*) FROM t WHERE name = 'bad'"), std::vector<wxString>{"0"});
}
