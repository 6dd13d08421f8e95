/*
 * Runs the provider's counting, id list, path rewriting, maintenance and short list functions on a
 * fresh database in a temporary folder. SetUp creates the schema and fills in three offers and
 * three requests, and the tests check results mostly through the provider's own id query, so that
 * query underlies much of the rest. Failing statements are tried as well: they must return false
 * and leave usable results behind.
 */
#include "database/DataBaseProvider.h"

#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/ExchangeRateInfo.h"
#include "database/DataBaseSchema.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using Dravnel::Core::ArraySizeT;
using Dravnel::Core::DataBaseProvider;
using Dravnel::Core::DataBaseSchema;

namespace
{

class DataBaseProviderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_provider.Create(m_dir.Path()));
        ASSERT_TRUE(m_provider.CreateDB(DataBaseSchema::GetScript()));
        wxString offers;
        // The rows get catalogId 1 to 3 in a new table. The doubled quote stores O'Neil, a folder
        // name that breaks any SQL built without escaping, and the images column has its folder in
        // the middle of the text, after "0|".
        for (int i = 1; i <= 3; ++i)
            offers << wxString::Format("INSERT INTO CatalogItem(pageID, globalPageId, stateTypeId, progressStateId, "
                                       "dateCreated, currencyId, mark, model, modelVariant, image, images) VALUES(1, "
                                       "1, 0, 0, 0, 801, 'M', 'X', 'V', '/data/O''Neil/imgs/%d', '0|/data/O''Neil/"
                                       "imgs/|a;b');",
                                       i);
        // NULL lets the table number the requests. The middle one has parent 1, so only 'a' and
        // 'c' are top-level, the 2 that GetCriteriaCount is expected to return.
        ASSERT_TRUE(m_provider.CreateDB(offers + "INSERT INTO SearchCriteria VALUES(NULL, 0, 1, 'a', 1, 1, 1, 1, 1, "
                                                 "1, 1), (NULL, 1, 1, 'b', 1, 1, 1, 1, 1, 1, 1), (NULL, 0, 1, 'c', 1, "
                                                 "1, 1, 1, 1, 1, 1)"));
    }

    std::vector<size_t> Ids(const wxString& sql)
    {
        ArraySizeT ids;
        EXPECT_TRUE(m_provider.FillArrayCatalogIds(sql, ids));
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    // Has to stand before m_provider, whose initializer uses it. It is also destroyed later, so
    // the connection is gone before the folder is.
    Dravnel::Test::TempDir m_dir;
    DataBaseProvider m_provider{m_dir.File("dravnel.db")};
};

} // namespace

TEST_F(DataBaseProviderTest, CountsAndIdLists)
{
    // Starts at 99 so that a count left untouched would not pass for the 0 of an empty result.
    size_t count = 99;
    EXPECT_TRUE(m_provider.GetCount("SELECT count(*) FROM CatalogItem WHERE pageID = 7", count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(m_provider.GetCount("SELECT catalogId FROM CatalogItem ORDER BY catalogId", count));
    EXPECT_EQ(count, 3u) << "the last row wins";
    // A query without rows sets the count to 0; the 3 of the previous call must not survive.
    EXPECT_TRUE(m_provider.GetCount("SELECT 1 WHERE 0", count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_provider.GetCriteriaCount(), 2u);
    EXPECT_EQ(Ids("SELECT catalogId FROM CatalogItem ORDER BY catalogId DESC"), (std::vector<size_t>{3, 2, 1}));

    Dravnel::Test::LogCapture log;
    ArraySizeT ids;
    EXPECT_FALSE(m_provider.FillArrayCatalogIds("SELECT id FROM nowhere", ids));
    EXPECT_FALSE(m_provider.GetCount("SELECT id FROM nowhere", count));
    EXPECT_EQ(ids.GetCount(), 0u);
}

TEST_F(DataBaseProviderTest, UpdatePathsRewritesBothPictureColumns)
{
    // No path starts with this folder, so nothing may change; the query after it confirms all
    // three rows.
    m_provider.UpdatePaths("/nowhere/", "/x/");
    EXPECT_EQ(Ids("SELECT catalogId FROM CatalogItem WHERE image LIKE '/data/O''Neil/imgs/%'").size(), 3u);
    // Both the old and the new folder contain a quote. For offer 2 the image goes from
    // /data/O'Neil/imgs/2 to /home/it's/imgs/2, and in images only the folder part changes while
    // "0|" and "|a;b" stay.
    m_provider.UpdatePaths("/data/O'Neil/", "/home/it's/");
    EXPECT_EQ(Ids("SELECT catalogId FROM CatalogItem WHERE image = '/home/it''s/imgs/' || catalogId AND images = "
                  "'0|/home/it''s/imgs/|a;b'")
                  .size(),
              3u);
}

TEST_F(DataBaseProviderTest, MaintenanceForwardsToTheConnection)
{
    EXPECT_TRUE(m_provider.CheckDB());
    m_provider.OptimizeDataBase();
    // A recovery of an undamaged file must succeed too and keep all three offers.
    EXPECT_TRUE(m_provider.RecoveryDataBase(true, nullptr));
    EXPECT_EQ(Ids("SELECT catalogId FROM CatalogItem").size(), 3u);
    EXPECT_EQ(m_provider.GetExceptionInfo(), "");
}

TEST(DataBaseProviderOpenTest, FailedCreateKeepsTheReasonUntilRead)
{
    Dravnel::Test::TempDir dir;
    Dravnel::Test::LogCapture log;
    // SQLite creates a missing file but not a missing folder, so opening fails here.
    DataBaseProvider provider(dir.File("missing/dravnel.db"));
    EXPECT_FALSE(provider.Create(dir.Path()));
    // With false the message is only looked at. The next call, with the default, returns it once
    // more and clears it, so the third gets an empty string.
    EXPECT_TRUE(provider.GetExceptionInfo(false).Contains("missing/dravnel.db"));
    EXPECT_TRUE(provider.GetExceptionInfo().Contains("missing/dravnel.db"));
    EXPECT_EQ(provider.GetExceptionInfo(), "");
    // The provider has no open database now; its functions must answer with 0 or false instead of
    // failing hard.
    EXPECT_EQ(provider.GetCriteriaCount(), 0u);
    EXPECT_FALSE(provider.CheckDB());
}

TEST_F(DataBaseProviderTest, ListRowsBecomeShortOffersInTheList)
{
    // Every number is derived from the catalogId, so a mix-up of rows or columns shows. Offer 2
    // gets price 1000.5 * 2 = 2001, year 2002, mileage 20 and zip code Z'2.
    ASSERT_TRUE(m_provider.CreateDB("UPDATE CatalogItem SET dateCreated = 1700000000 + catalogId, price = 1000.5 * "
                                    "catalogId, manufactureDate = 2000 + catalogId, mileage = 10 * catalogId, zipCode "
                                    "= 'Z''' || catalogId, category = 'cat';"));
    {
        // The block destroys the offers before the exchange rates are freed at the end of the
        // test.
        Dravnel::Core::CatalogItems items;
        // The eleventh column, sortValue, belongs to no field checked below. The query for the
        // empty list leaves it out, so the function has to cope with both forms.
        ASSERT_TRUE(m_provider.GetCatalogItemsShort(
            "SELECT catalogId, dateCreated, price, manufactureDate, mileage, mark, model, zipCode, category, "
            "currencyId, price AS sortValue FROM CatalogItem ORDER BY catalogId",
            &items));
        ASSERT_EQ(items.GetCount(), 3u);
        const Dravnel::Core::CatalogItem* offer = items.Find(2);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->GetDateCreated().GetTicks(), 1700000002);
        EXPECT_DOUBLE_EQ(offer->GetPrice(), 2001.0);
        EXPECT_EQ(offer->GetManufactureDate(), 2002);
        EXPECT_EQ(offer->GetMileage(), 20u);
        EXPECT_EQ(offer->GetMark(), "M");
        EXPECT_EQ(offer->GetModel(), "X");
        EXPECT_EQ(offer->GetZipCode(), "Z'2");
        EXPECT_EQ(offer->GetCategory(), "cat");
        EXPECT_EQ(offer->GetCurrencyId(), 801);
        // A list row fills only the fields of the list, so the offer must not claim to be
        // completely loaded.
        EXPECT_FALSE(offer->IsLoaded());

        Dravnel::Core::CatalogItems empty;
        EXPECT_TRUE(m_provider.GetCatalogItemsShort("SELECT catalogId, dateCreated, price, manufactureDate, mileage, "
                                                    "mark, model, zipCode, category, currencyId FROM CatalogItem "
                                                    "WHERE 0",
                                                    &empty));
        // An empty result is a success with no offers, unlike the failing statement below, which
        // returns false.
        EXPECT_EQ(empty.GetCount(), 0u);
        Dravnel::Test::LogCapture log;
        EXPECT_FALSE(m_provider.GetCatalogItemsShort("SELECT nothing FROM nowhere", &empty));
    }
    Dravnel::Core::ExchangeRateInfo::Free();
}
