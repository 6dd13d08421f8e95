/*
 * Pins down the SQL text that the query builder produces and tries part of it on a real SQLite
 * file. Each node is a CombinationCriteria around a site, page or search request; a CatalogItems
 * list brings the filter, sort key and search text, and the builder turns the two into one
 * statement. Text comparisons are exact down to runs of blanks, so a change of spacing in the
 * builder shows up here. The last two tests create a database from the schema script, then insert
 * rows and read them back, or prepare statements for many combinations of node, filter and sort
 * key.
 */
#include "QueryTestSite.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "database/SqlQueryBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Dravnel::Core
{
namespace
{

using Dravnel::Test::QueryTestSite;

const char COLUMNS[] = "SELECT CatalogItem.catalogId, CatalogItem.dateCreated, CatalogItem.price, "
                       "CatalogItem.manufactureDate, CatalogItem.mileage, CatalogItem.mark, CatalogItem.model, "
                       "CatalogItem.zipCode, CatalogItem.category, CatalogItem.currencyId";

// GoogleTest builds a new fixture for each test, so filters and sort keys set on the list do not
// leak into the next test. The system currency is different: it sits in a process-wide instance,
// which is why the constructor sets it each time.
class SqlStatementsTest : public testing::Test
{
protected:
    SqlStatementsTest()
    {
        // The two parameters take different routes into the SQL. A condition on this one becomes
        // ShortCatalogIndex.indxMARK=7, with 7 being the value's id, while the colour below is
        // looked up as CatalogIndex.paramID=300.
        mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{7, new ClassValue(wxString("AUDI"))}});
        color = site.Add(300, 300, ParameterUI::UI_CHECKBOX, {{31, new ClassValue(wxString("red"))}});
        // The price sort test expects this 801 both in the CASE expression and as
        // ExRate.toCurrency.
        ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
    }

    /// A request on the page with a mark condition and, when full, a colour condition.
    std::unique_ptr<SearchCriteria> Request(bool full)
    {
        auto request = site.Request();
        QueryTestSite::Choose(*request, mark, 0);
        if (full)
            QueryTestSite::Choose(*request, color, 0);
        return request;
    }

    SqlQueryBuilder builder;
    QueryTestSite site;
    Parameter* mark;
    Parameter* color;
    // Settings stay on the list between builder calls, so a later call in the same test sees all
    // that was set before it.
    CatalogItems list;
};

TEST_F(SqlStatementsTest, PageNodeWithoutFilter)
{
    CombinationCriteria node(site.page);
    EXPECT_EQ(wxString(COLUMNS) + "/*PriceSort*/ FROM CatalogItem WHERE stateTypeId&2=0 AND pageID=200  ORDER BY "
                                  "dateCreated DESC, catalogId DESC ",
              builder.ShowCatalogItems(&node, &list));

    // The seller type is a column of ShortCatalogIndex, so this filter brings in the join. The
    // page condition then moves with it: pageID=200 leaves the outer WHERE and appears inside the
    // sub-select.
    list.GetFilter()->SetVendorId(CatalogFilter::VENDOR_DEALERS);
    EXPECT_EQ(wxString(COLUMNS) +
                  "/*PriceSort*/ FROM CatalogItem                    INNER JOIN (SELECT * FROM ShortCatalogIndex "
                  "WHERE 1 AND pageID=200 ) as shIndex ON shIndex.catalogItemID == CatalogItem.catalogId WHERE "
                  "stateTypeId&2=0 AND indxFILTER_SELLERE_TYPE=0 ORDER BY dateCreated DESC, catalogId DESC ",
              builder.ShowCatalogItems(&node, &list));
}

TEST_F(SqlStatementsTest, FilterPartsFollowEachOther)
{
    CombinationCriteria node(site.page);
    // Each of the three settings adds its own condition: the status becomes stateTypeId 0 or 2,
    // the age a lower bound on dateCreated of now minus 600 seconds, and the vendor id contactId =
    // 5.
    list.GetFilter()->SetValue(CatalogFilter::STATUS_NEW);
    list.GetFilter()->SetValue(CatalogFilter::EGE_10_MINUTES);
    list.GetFilter()->SetVendorId(5);
    const wxString sql = builder.ShowCatalogItems(&node, &list);
    // The clock is read after the statement was built, so a second may have passed in between.
    // Built at 1000, the bound is 400; read at 1001, since is 401, and since - 1 still matches.
    const long long since = wxDateTime::Now().GetTicks() - 600;
    EXPECT_TRUE(sql.Contains("AND (stateTypeId = 0 OR stateTypeId = 2)AND dateCreated >= ")) << sql;
    EXPECT_TRUE(sql.Contains(wxString::Format("%lld AND contactId = 5 ", since)) ||
                sql.Contains(wxString::Format("%lld AND contactId = 5 ", since - 1)))
        << sql;
}

TEST_F(SqlStatementsTest, PriceSortConvertsIntoTheDisplayCurrency)
{
    CombinationCriteria node(site.page);
    list.SetSortedBy(CatalogItems::SORT_PRICE);
    // A price already in currency 801 is used as it is, others are multiplied by their rate to
    // 801. COALESCE turns a missing rate into 1: a price of 100 sorts as 50 with a rate of 0.5,
    // but as 100 with none.
    for (bool ascending : {false, true})
    {
        // The direction applies to PriceSort alone; catalogId, which orders equal prices, stays
        // ascending in both rounds.
        list.SetSortedAscending(ascending);
        EXPECT_EQ(wxString(COLUMNS) +
                      ", (CASE CatalogItem.currencyId WHEN 801 THEN Price ELSE COALESCE((SELECT ExRate.rate FROM "
                      "ExRate WHERE ExRate.fromCurrency=CatalogItem.currencyId and ExRate.toCurrency=801), 1) * "
                      "Price END) as PriceSort FROM CatalogItem WHERE stateTypeId&2=0 AND pageID=200  ORDER BY "
                      "PriceSort " +
                      (ascending ? "" : "DESC ") + ", catalogId ",
                  builder.ShowCatalogItems(&node, &list));
    }
}

TEST_F(SqlStatementsTest, RequestNodeAddsFullIndexSubSelectOnlyWithConditions)
{
    // The mark condition is answered by ShortCatalogIndex, so the statement must have no
    // sub-select on CatalogIndex.
    auto plain = Request(false);
    CombinationCriteria plainNode(plain.get());
    EXPECT_EQ(wxString(COLUMNS) +
                  "/*PriceSort*/ FROM CatalogItem                    INNER JOIN (SELECT * FROM ShortCatalogIndex "
                  "WHERE 1 AND pageID=200 AND  (ShortCatalogIndex.indxMARK=7)) as shIndex ON "
                  "shIndex.catalogItemID == CatalogItem.catalogId WHERE stateTypeId&2=0 ORDER BY dateCreated DESC, "
                  "catalogId DESC ",
              builder.ShowCatalogItems(&plainNode, &list));

    auto full = Request(true);
    CombinationCriteria fullNode(full.get());
    // The colour condition adds the sub-select on CatalogIndex. Its rows are grouped by offer, and
    // HAVING compares the number of matching rows with the number of such conditions, here 1.
    EXPECT_TRUE(builder.ShowCatalogItems(&fullNode, &list)
                    .Contains("WHERE stateTypeId&2=0 AND catalogId IN (SELECT CatalogIndex.catalogItemID FROM "
                              "CatalogIndex WHERE  (CatalogIndex.paramID=300)  GROUP BY "
                              "CatalogIndex.catalogItemID HAVING (COUNT(CatalogIndex.paramID)=1)) ORDER BY"));

    // Among a few offers: both index tables are read for those only.
    ArraySizeT among;
    among.Add(41);
    among.Add(42);
    const wxString some = builder.GetMessageIdsAndStateQuery(&fullNode, &among);
    EXPECT_TRUE(some.Contains("AND catalogItemID IN (41,42) ) as shIndex")) << some;
    // The condition gets a further pair of parentheses here, so that the id limit joined by AND
    // applies to the condition as a whole.
    EXPECT_TRUE(
        some.Contains("FROM CatalogIndex WHERE ( (CatalogIndex.paramID=300) ) AND CatalogIndex.catalogItemID IN "
                      "(41,42) GROUP BY"))
        << some;
}

TEST_F(SqlStatementsTest, TimeWindowOfBinning)
{
    CombinationCriteria node(site.page);
    const wxDateTime to(static_cast<time_t>(1700000000));
    // An invalid start date leaves out the lower bound, so only dateCreated<= appears. The last
    // argument, false, excludes the favourites through NOT IN.
    EXPECT_EQ("SELECT catalogId FROM CatalogItem WHERE stateTypeId&2=0 AND catalogId NOT IN (SELECT catalogItemID "
              "FROM FavoriteCatalogItem) AND (dateCreated<=1700000000) AND pageID=200  ",
              builder.GetSelectCatalogIds(&node, wxDateTime(), to, false));
    // With both dates invalid and true as the last argument, neither the window nor the exclusion
    // of favourites remains.
    EXPECT_EQ("SELECT catalogId FROM CatalogItem WHERE stateTypeId&2=0 AND pageID=200  ",
              builder.GetSelectCatalogIds(&node, wxDateTime(), wxDateTime(), true));
}

TEST_F(SqlStatementsTest, BinnedFavourites)
{
    const wxString every = wxString(COLUMNS) +
                           " FROM CatalogItem             INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE "
                           "catalogItemID IN (SELECT catalogItemID FROM FavoriteCatalogItem)) as shIndex           "
                           "      ON shIndex.catalogItemID == CatalogItem.catalogId             WHERE stateTypeId&2=2 "
                           "ORDER BY CatalogItem.dateCreated DESC;";
    ArraySizeT none;
    // No array and an empty array both mean all pages, whatever the second argument says.
    EXPECT_EQ(every, builder.ShowBinFavoriteItemsByPages(nullptr, false));
    EXPECT_EQ(every, builder.ShowBinFavoriteItemsByPages(&none, true));
    // An empty id list gives no statement at all, unlike the empty page list above, which widens
    // the query to everything.
    EXPECT_EQ("", builder.ShowBinFavoriteItemsByIds(&none));
    ArraySizeT pages;
    pages.Add(3);
    pages.Add(17);
    EXPECT_TRUE(builder.ShowBinFavoriteItemsByPages(&pages, true)
                    .Contains("(SELECT * FROM ShortCatalogIndex WHERE globalPageId IN (3,17) AND catalogItemID IN"));
}

TEST_F(SqlStatementsTest, QuickSearchTemplateKeepsItsOwnText)
{
    CombinationCriteria node(site.page);
    // The search text is a template: %s becomes indxFullText and %% becomes a single %, while '%d'
    // has to come out unchanged. Handing the text to a printf-style function would treat %d as a
    // placeholder for a number. The doubled quote in o''k is SQL escaping and stays doubled.
    list.SetSearchRequest("%s LIKE '%%50%% o''k%%' AND %s NOT LIKE '%d'");
    EXPECT_TRUE(builder.ShowCatalogItems(&node, &list)
                    .Contains("WHERE 1 AND indxFullText LIKE '%50% o''k%' AND indxFullText NOT LIKE '%d'AND "
                              "pageID=200 ) as shIndex"));
}

TEST_F(SqlStatementsTest, OfferInsertWritesEveryColumn)
{
    CatalogItem item;
    item.SetPageID(200);
    item.SetGlobalPageId(100);
    item.SetProgressStateId(9);
    item.SetPrice(12500.5);
    item.SetPower(9999);
    // The quote would end an SQL literal early and the percent sign could be taken for a format
    // placeholder; reading the row back below shows that both survive.
    item.SetMark("O'Neil 100%");
    item.SetImages("a'b;c");
    item.SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
    const wxString sql = builder.GetInsertCatalogItem(&item);
    EXPECT_TRUE(sql.StartsWith("INSERT INTO CatalogItem VALUES (NULL, 200, 100, ")) << sql;
    EXPECT_TRUE(sql.Contains(", 1, 1700000000, ")) << "progress 9 is stored as 1: " << sql;
    EXPECT_TRUE(sql.Contains(", 12500.5, 9999, ")) << sql;
    EXPECT_TRUE(sql.EndsWith(");\n"));

    Dravnel::Test::TempDir dir;
    DataBase db(dir.File("dravnel.db"));
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.ExecuteNonQuery(DataBaseSchema::GetScript()));
    // The statement ends with ";\n", so two copies can simply be joined. The NULL in the first
    // column, in place of a fixed id, lets the same text go in twice.
    ASSERT_TRUE(db.ExecuteNonQuery(sql + sql));
    sqlite3_stmt* stmt = nullptr;
    ASSERT_TRUE(db.SelectQuery("SELECT mark, images, progressStateId, price, power FROM CatalogItem", &stmt));
    EXPECT_EQ("O'Neil 100%", DataBase::GetFieldString(0, stmt));
    EXPECT_EQ("a'b;c", DataBase::GetFieldString(1, stmt));
    EXPECT_EQ(1, DataBase::GetFieldInt(2, stmt));
    EXPECT_EQ(12500.5, DataBase::GetFieldDouble(3, stmt));
    EXPECT_EQ(9999.0, DataBase::GetFieldDouble(4, stmt));
    db.CloseRecordSet(stmt);

    auto request = site.Request();
    // Writing through the wxVariant base then puts free text into the chosen entry, again with a
    // quote and a percent sign to test the escaping.
    SearchCriteriaParameter* entry = QueryTestSite::Choose(*request, mark, 0);
    *static_cast<wxVariant*>(entry) = wxString("it's 5%");
    // The 3 is read back as criteriaID and the last argument as dateInsert; paramID 10 comes from
    // the entry's own parameter.
    ASSERT_TRUE(db.ExecuteNonQuery(builder.GetInsertCriteriaValue(entry, 7, 3, 1700000000)));
    ASSERT_TRUE(db.SelectQuery("SELECT paramID, valueID, number, textValue, dateInsert, criteriaID FROM "
                               "SearchCriteriaParameters",
                               &stmt));
    EXPECT_EQ(10, DataBase::GetFieldInt(0, stmt));
    EXPECT_EQ(7, DataBase::GetFieldInt(1, stmt));
    EXPECT_EQ("it's 5%", DataBase::GetFieldString(3, stmt));
    EXPECT_EQ(1700000000, DataBase::GetFieldInt64(4, stmt));
    EXPECT_EQ(3, DataBase::GetFieldInt(5, stmt));
    db.CloseRecordSet(stmt);
}

/// Every statement for every node kind, filter and sort key prepares on a file built by the
/// schema; nothing is logged.
TEST_F(SqlStatementsTest, EveryNodeFilterAndSortPrepares)
{
    Dravnel::Test::TempDir dir;
    DataBase db(dir.File("dravnel.db"));
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.ExecuteNonQuery(DataBaseSchema::GetScript()));

    QueryTestSite global(WebSite::WEB_SITE_GLOBAL, 1, 100);
    // Despite its name this request carries both conditions, mark and colour.
    auto plain = Request(true);
    auto globalRequest =
        std::make_unique<SearchCriteria>(9, "all", SearchCriteria::SEARCH_CRITERIA_GLOBAL, global.page, 0);
    // release() gives up ownership, so nothing in this test deletes the two children. One has both
    // conditions and the other the mark alone, which puts different kinds of child under one
    // global request.
    globalRequest->GetChildren().Add(Request(true).release());
    globalRequest->GetChildren().Add(Request(false).release());
    // The nodes are built from plain pointers to the requests. Declared after them, the vector is
    // destroyed first.
    std::vector<std::unique_ptr<CombinationCriteria>> nodes;
    nodes.push_back(std::make_unique<CombinationCriteria>(site.Site()));
    nodes.push_back(std::make_unique<CombinationCriteria>(global.Site()));
    nodes.push_back(std::make_unique<CombinationCriteria>(site.page));
    nodes.push_back(std::make_unique<CombinationCriteria>(global.page));
    nodes.push_back(std::make_unique<CombinationCriteria>(plain.get()));
    nodes.push_back(std::make_unique<CombinationCriteria>(globalRequest.get()));

    // Capturing starts once the schema is in place, so what the log holds at the end comes from
    // the statements under test.
    Dravnel::Test::LogCapture log;
    const auto prepares = [&db](const wxString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        // No offers are inserted, so true means that the statement was accepted, not that it found
        // a row.
        const bool ok = db.SelectQuery(sql, &stmt);
        db.CloseRecordSet(stmt);
        return ok;
    };
    ArraySizeT pages;
    pages.Add(200);
    ArraySizeT among;
    among.Add(1);
    // Each entry is applied to a new list, so the filters do not add up. Quick search, status,
    // age, vendor id and vendor kind lead to different conditions and joins.
    const std::vector<std::function<void(CatalogItems&)>> filters = {
        [](CatalogItems&) {},
        [](CatalogItems& l) { l.SetSearchRequest("%s LIKE '%%a''b%%'"); },
        [](CatalogItems& l) { l.GetFilter()->SetValue(CatalogFilter::STATUS_NEW); },
        [](CatalogItems& l)
        {
            l.GetFilter()->SetValue(CatalogFilter::STATUS_READ);
            l.GetFilter()->SetValue(CatalogFilter::EGE_24_HOURS);
        },
        [](CatalogItems& l) { l.GetFilter()->SetVendorId(4); },
        [](CatalogItems& l) { l.GetFilter()->SetVendorId(CatalogFilter::VENDOR_PRIVATE); },
    };
    // Six nodes, six filters and nine sort values give 324 lists, each tried with five statements
    // in the innermost loop.
    for (const auto& node : nodes)
    {
        EXPECT_TRUE(prepares(builder.ShowCatalogItemsCount(node.get(), true)));
        EXPECT_TRUE(prepares(builder.GetMessageIdsAndStateQuery(node.get())));
        EXPECT_TRUE(prepares(builder.GetMessageIdsAndStateQuery(node.get(), &among)));
        EXPECT_TRUE(prepares(builder.GetMessageIdsQuery(node.get())));
        EXPECT_TRUE(prepares(builder.GetSelectCatalogIds(node.get(), wxDateTime::Now(), wxDateTime::Now(), false)));
        for (const auto& filter : filters)
            for (int sort = -1; sort <= 7; ++sort)
            {
                CatalogItems items;
                filter(items);
                items.SetSortedBy(static_cast<CatalogItems::SORT_BY>(sort));
                // Even sort values go ascending and odd ones descending; -1 % 2 is -1 in C++, so
                // -1 counts as odd. Each key is therefore tried in one direction.
                items.SetSortedAscending(sort % 2 == 0);
                const wxString sql = builder.ShowCatalogItems(node.get(), &items);
                EXPECT_TRUE(prepares(sql)) << sql;
                EXPECT_TRUE(prepares(builder.ShowFavoriteCatalogItem("1,2", &items)));
                EXPECT_TRUE(prepares(builder.ShowAllBinCatalogItem(&items)));
                EXPECT_TRUE(prepares(builder.ShowBinCatalogItem(&pages, &items)));
                EXPECT_TRUE(prepares(builder.ShowBinCatalogItem(nullptr, &items)));
            }
    }
    EXPECT_TRUE(prepares(builder.ShowBinFavoriteItemsByIds(&pages)));
    // GoogleTest evaluates the streamed message only when the check fails, so Texts()[0] is not
    // read from an empty log.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts()[0];
}

} // namespace
} // namespace Dravnel::Core
