/*
 * Checks how a list of offers sorts its rows, puts them into groups under header rows, and finds
 * an offer by id. The tests describe offers as plain values, turn them into heap objects and hand
 * these to a list, which owns them from then on. The quicker ways to fill or reorder a list
 * (sorting by copied keys, in runs, on threads) are compared with a plain reference: a stable sort
 * with the list's own comparison, or a sort in place. Rates and "today" are shared by the whole
 * program, so a fixture sets them before a test and resets them after it. Order matters when
 * loading: the sort column and direction are set first, then the list is emptied, then offers go
 * in.
 */
#include "data/CatalogItems.h"

#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// A stored offer with the values the list sorts and groups by.
struct OfferValues
{
    // The id has no default and comes first, so a short list such as {3} names an offer by id
    // alone. Ids in these tests start at 1, apart from the probes used for lookups.
    size_t id;
    double price = 0;
    // 800 is the system currency the fixture sets, so a price without a currency is compared
    // unconverted.
    int currency = 800;
    uint64_t mileage = 0;
    // Packed as year * 16 + month, with month 0 for a year alone: January 2014 is 2014 * 16 + 1 =
    // 32225. 0 means no date.
    int manufactureDate = 0;
    const char* mark = "";
    // A default wxDateTime is invalid, which stands for an offer without a date.
    wxDateTime created = wxDateTime();
};

// The caller owns the result until it passes it to a list. Probes that never enter a list are kept
// in a unique_ptr instead.
CatalogItem* MakeOffer(const OfferValues& values)
{
    auto* offer = new CatalogItem();
    offer->SetId(values.id);
    offer->SetPrice(values.price);
    offer->SetCurrencyId(values.currency);
    offer->SetMileage(values.mileage);
    offer->SetManufactureDate(values.manufactureDate);
    offer->SetMark(values.mark);
    offer->SetDateCreated(values.created);
    return offer;
}

/// Every test starts with rates of 1 in US dollars and the clock's "today".
class OfferList : public testing::Test
{
protected:
    void SetUp() override { ExchangeRateInfo::GetInstance()->SetSystemCurrency(800); }
    void TearDown() override
    {
        // An invalid date drops the day a test has fixed. Without this, the date groups of later
        // tests would depend on which test ran before them.
        ItemsInGroupsBase::SetToday(wxDateTime());
        // Frees the shared instance together with the rates set in it, so a rate of 2 for currency
        // 801 does not reach the next test.
        ExchangeRateInfo::Free();
    }

    /// Sets the list's order and empties it, as its owner does before a load; the offers to load.
    static std::vector<CatalogItem*> Clear(CatalogItems& list, CatalogItems::SORT_BY column, bool ascending,
                                           const std::vector<OfferValues>& offers)
    {
        // Column and direction are set before the list is emptied, so that the rows added next
        // meet a list already in its new order.
        list.SetSortedBy(column);
        list.SetSortedAscending(ascending);
        list.ClearAll();
        // The returned pointers are not in the list yet. The caller has to add them, or nobody
        // frees them.
        std::vector<CatalogItem*> rows;
        for (const OfferValues& values : offers)
            rows.push_back(MakeOffer(values));
        return rows;
    }

    /// Loads the offers as the database layer does: sorted by the column in the chosen
    /// direction, then appended one by one.
    static void Load(CatalogItems& list, CatalogItems::SORT_BY column, bool ascending,
                     const std::vector<OfferValues>& offers)
    {
        std::vector<CatalogItem*> rows = Clear(list, column, ascending, offers);
        // CompareItems is positive when a belongs before b in ascending order, the reverse of the
        // strcmp habit, hence "> 0" here. Multiplying by -1 turns the direction and leaves ties at
        // 0, so the stable sort keeps equal offers in the order given, whichever the direction.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const CatalogItem* a, const CatalogItem* b)
                         { return (ascending ? 1 : -1) * list.CompareItems(a, b) > 0; });
        for (CatalogItem* row : rows)
            list.Add(row);
    }

    /// The groups as "title:count", in row order.
    static std::vector<wxString> Groups(const CatalogItems& list)
    {
        // The count is of the offers in the group, without its header: two offers of mark A give
        // "A:2", although they take three rows.
        std::vector<wxString> groups;
        for (size_t i = 0; i < list.GetGroups().GetCount(); ++i)
        {
            const GroupData* group = list.GetGroups()[i];
            groups.push_back(wxString::Format("%s:%zu", group->GetGroupInfo()->GetTitle(), group->GetItemsCount()));
        }
        return groups;
    }

    /// The title of the group a single offer falls in.
    static wxString GroupOf(CatalogItems::SORT_BY column, const OfferValues& offer)
    {
        // One offer must give exactly one group. Any other number gives "no group", which matches
        // no band title, so the comparison in the test fails instead of reading a missing group.
        CatalogItems list;
        Load(list, column, true, {offer});
        return list.GetGroups().GetCount() == 1 ? list.GetGroups()[0]->GetGroupInfo()->GetTitle() : "no group";
    }
};

// A band includes its upper limit and excludes its lower one: 1500 is still Popular and 1500.01 is
// Middle. The price is converted before the band is chosen, so at a rate of 2 an offer of 1000 in
// currency 801 counts as 2000 and is Middle, while 750 counts as 1500 and stays Popular.
TEST_F(OfferList, PriceBandsInTheSystemCurrency)
{
    ExchangeRateInfo::GetInstance()->SetRate(801, 800, 2.0);
    const struct
    {
        double price;
        int currency;
        const char* band;
    } cases[] = {
        {0, 800, "Popular (Less 1500)"},        {1500, 800, "Popular (Less 1500)"},
        {1500.01, 800, "Middle (1500 - 5000)"}, {5000, 800, "Middle (1500 - 5000)"},
        {15000, 800, "(5000 - 15000)"},         {15000.5, 800, "(15000 - 25000)"},
        {50000, 800, "(25000 - 50000)"},        {50000.01, 800, "Expensive ( > 50000)"},
        {1000, 801, "Middle (1500 - 5000)"},    {750, 801, "Popular (Less 1500)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.band, GroupOf(CatalogItems::SORT_PRICE, {1, c.price, c.currency})) << c.price << " " << c.currency;
}

// The upper limit belongs to the band here too: 1000 is in the first band, 1001 in the second. The
// largest uint64_t value must land in the open last band, which it would miss if the mileage were
// narrowed or turned negative on the way.
TEST_F(OfferList, MileageBands)
{
    const struct
    {
        uint64_t mileage;
        const char* band;
    } cases[] = {
        {0, "( <= 1000)"},           {1000, "( <= 1000)"},          {1001, "(1000 - 30000)"},
        {70000, "(30000 - 70000)"},  {200000, "(100000 - 200000)"}, {200001, "( > 200000)"},
        {UINT64_MAX, "( > 200000)"},
    };
    for (const auto& c : cases)
    {
        OfferValues offer{1};
        offer.mileage = c.mileage;
        EXPECT_EQ(c.band, GroupOf(CatalogItems::SORT_MILEAGE, offer)) << c.mileage;
    }
}

TEST(OfferListYears, BandsOfAYear)
{
    ArrayGroupInfo bands(true);
    // A fixed year makes the limits predictable. For 2014 they lie 51, 21, 11, 6 and 1 years back:
    // 1963, 1993, 2003, 2008 and 2013.
    CatalogItems::CreateYearGroupInfo(bands, 2014);
    const struct
    {
        int year;
        int month;
        const char* band;
    } cases[] = {
        {0, 0, "( <= 1963)"},        {1963, 12, "( <= 1963)"},   {1964, 1, "(1964 - 1993)"},
        {1993, 12, "(1964 - 1993)"}, {1994, 0, "(1994 - 2003)"}, {2008, 12, "(2004 - 2008)"},
        {2013, 12, "(2009 - 2013)"}, {2014, 1, "2014"},          {2016, 3, "2014"},
    };
    for (const auto& c : cases)
    {
        // Stays "none" if no band accepts the date, so a gap between bands shows up as a failure.
        wxString found = "none";
        for (size_t i = 0; i < bands.GetCount(); ++i)
            if (bands[i]->Compare(c.year * 16 + c.month) == 0)
                found = bands[i]->GetTitle();
        EXPECT_EQ(c.band, found) << c.year << "/" << c.month;
    }
}

TEST_F(OfferList, YearBandsOfTheFirstListsYear)
{
    // Made before the bands are read, since the first list in the program fixes their year.
    CatalogItems list;
    // The shared bands keep the year of the first list made in the program.
    const ArrayGroupInfo& bands = CatalogItems::GetYearGroupInfo();
    ASSERT_EQ(6u, bands.GetCount());
    // The year is read from the last band's title, not from the clock, so the expectations hold
    // even if the bands were made in another year than the one the test runs in.
    long year = 0;
    ASSERT_TRUE(bands.Last()->GetTitle().ToLong(&year));
    // Offer 1 has no date (0) and offer 3 is from December of the last year in the oldest band, so
    // both fall in that band. Offer 2, from January of the bands' year, has the newest band to
    // itself and comes first, as the order is descending.
    Load(list, CatalogItems::SORT_YEAR, false,
         {{1, 0, 800, 0, 0}, {2, 0, 800, 0, int(year) * 16 + 1}, {3, 0, 800, 0, int(year - 51) * 16 + 12}});
    EXPECT_EQ((std::vector<wxString>{wxString::Format("%ld:1", year), wxString::Format("( <= %ld):2", year - 51)}),
              Groups(list));
}

TEST_F(OfferList, TextColumnGroupsPerValue)
{
    CatalogItems list;
    // An empty mark is a value like the others and gets a group with an empty title, hence ":1".
    // By character code "A" (65) and "B" (66) come before "a" (97), so "a" forms a group of its
    // own at the end.
    Load(list, CatalogItems::SORT_MARK, true,
         {{1, 0, 800, 0, 0, "B"},
          {2, 0, 800, 0, 0, "A"},
          {3, 0, 800, 0, 0, "A"},
          {4, 0, 800, 0, 0, ""},
          {5, 0, 800, 0, 0, "a"}});
    EXPECT_EQ((std::vector<wxString>{":1", "A:2", "B:1", "a:1"}), Groups(list)) << "case-sensitive, by character codes";
    EXPECT_EQ("Mark", list.GetCurrentColumnName());

    Load(list, CatalogItems::SORT_MARK, false,
         {{1, 0, 800, 0, 0, "A"}, {2, 0, 800, 0, 0, "B"}, {3, 0, 800, 0, 0, "A"}});
    EXPECT_EQ((std::vector<wxString>{"B:1", "A:2"}), Groups(list));
}

TEST_F(OfferList, PriceOrderUsesConvertedPrices)
{
    ExchangeRateInfo::GetInstance()->SetRate(801, 800, 2.0);
    CatalogItems list;
    Load(list, CatalogItems::SORT_PRICE, true, {{1, 1000, 801}, {2, 1600, 800}, {3, 900, 800}});
    // Three offers and two headers make five rows: header, offer 3, header, offer 2, offer 1. This
    // is an ASSERT because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(5u, list.GetCount());
    EXPECT_EQ((std::vector<wxString>{"Popular (Less 1500):1", "Middle (1500 - 5000):2"}), Groups(list));
    EXPECT_EQ(3u, list[1]->GetItem()->GetId());
    EXPECT_EQ(2u, list[3]->GetItem()->GetId());
    EXPECT_EQ(1u, list[4]->GetItem()->GetId()) << "1000 euro at 2 dollars each come after 1600 dollars";

    // A found offer waiting in the cache joins its band when the cache is moved in.
    list.AddToCache(MakeOffer({4, 60000, 800}));
    EXPECT_NE(nullptr, list.FindInCache(4));
    EXPECT_EQ(nullptr, list.Find(4));
    list.MoveCache();
    EXPECT_EQ(nullptr, list.FindInCache(4));
    ASSERT_NE(nullptr, list.Find(4));
    EXPECT_EQ((std::vector<wxString>{"Popular (Less 1500):1", "Middle (1500 - 5000):2", "Expensive ( > 50000):1"}),
              Groups(list));
}

/// The rows as ids, with 0 for a header, in list order.
std::vector<size_t> RowIds(const CatalogItems& list)
{
    // Offers compared this way have ids from 1 up, so 0 cannot be mistaken for an offer.
    std::vector<size_t> ids;
    for (size_t row = 0; row < list.GetCount(); ++row)
        ids.push_back(list[row]->IsGroup() ? 0 : list[row]->GetItem()->GetId());
    return ids;
}

/// 30 offers with equal and differing values in every column, two currencies (one at a rate
/// of 2), marks that differ in case only and offers without a date.
std::vector<OfferValues> MixedOffers()
{
    // The rate is set here, before a list converts a price, so the caller's lists all sort by the
    // same converted prices.
    ExchangeRateInfo::GetInstance()->SetRate(801, 800, 2.0);
    // Read once, so offers with the same age have exactly the same moment and count as ties.
    const wxDateTime now = wxDateTime::Now();
    std::vector<OfferValues> offers;
    const char* marks[] = {"B", "A", "", "a", "A", "~"};
    // The remainders make values repeat at different intervals. Offer 1 gets 977 % 9 = 5, a price
    // of 4500; currency 800; a mileage of 7919 % 5 * 60000 = 240000; the date 1970 * 16 + 1; mark
    // "A"; and an age of 9 days. Offer 10 has the same price of 4500, which makes a tie. Offers 7,
    // 14, 21 and 28 have no date.
    for (size_t id = 1; id <= 30; ++id)
        offers.push_back({id, static_cast<double>(id * 977 % 9) * 900.0, id % 3 ? 800 : 801, id * 7919 % 5 * 60000,
                          static_cast<int>(1950 + id % 4 * 20) * 16 + static_cast<int>(id % 13), marks[id % 6],
                          id % 7 ? now - wxTimeSpan::Days(static_cast<long>(id % 5 * 9)) : wxDateTime()});
    return offers;
}

// Sorting by values computed once per offer must give the rows and groups that sorting
// with the list's comparison gives, in both directions, equal values kept in their order.
TEST_F(OfferList, AddSortedMatchesSortingWithTheListsComparison)
{
    const std::vector<OfferValues> offers = MixedOffers();
    for (auto column : {CatalogItems::SORT_DATE, CatalogItems::SORT_MARK, CatalogItems::SORT_PRICE,
                        CatalogItems::SORT_YEAR, CatalogItems::SORT_MILEAGE})
        for (bool ascending : {true, false})
        {
            CatalogItems expected;
            Load(expected, column, ascending, offers);
            CatalogItems list;
            // Clear is evaluated as the argument, so the list already has its order and is empty
            // when AddSorted starts. The offers are new objects, separate from those that the
            // expected list owns.
            list.AddSorted(Clear(list, column, ascending, offers));
            EXPECT_EQ(RowIds(expected), RowIds(list)) << column << " " << ascending;
            EXPECT_EQ(Groups(expected), Groups(list)) << column << " " << ascending;
            // Rows in the right places are not enough: the lookup by id must know the offers added
            // in bulk as well.
            EXPECT_NE(nullptr, list.Find(30)) << column << " " << ascending;
        }
}

// A header click sorts copies of the values off the main thread into new rows over the same
// offers: the rows and groups a sort in place gives. Told to stop on the way (a newer read
// came), the new rows still hold every offer, for whoever frees them.
TEST_F(OfferList, RowsSortedFromCopiedValuesMatchTheSortInPlaceAndStopWithEveryOffer)
{
    const std::vector<OfferValues> offers = MixedOffers();
    CatalogItems shown;
    // Loaded without a sort column, so the rows hold no headers and the copied values start from
    // the order of loading.
    Load(shown, CatalogItems::SORT_NONE, false, offers);
    for (auto column : {CatalogItems::SORT_NONE, CatalogItems::SORT_DATE, CatalogItems::SORT_MARK,
                        CatalogItems::SORT_PRICE, CatalogItems::SORT_YEAR, CatalogItems::SORT_MILEAGE})
        for (bool ascending : {true, false})
        {
            CatalogItems expected;
            Load(expected, CatalogItems::SORT_NONE, false, offers);
            // The reference starts from the same unsorted rows as the shown list and is then
            // sorted in place, so ties are settled from the same starting point.
            expected.Resort(column, ascending);
            for (bool stop : {false, true})
            {
                CatalogItems sorted;
                sorted.SetSortedBy(column);
                sorted.SetSortedAscending(ascending);
                sorted.ClearAll();
                // AppendSorted returns false when the callback tells it to stop. The shown list is
                // only read for its keys and keeps its own order, so it serves every round of the
                // loops.
                EXPECT_EQ(!stop, sorted.AppendSorted(shown.GetSortKeys(column, ascending), [stop] { return stop; }))
                    << column << " " << ascending;
                // After a stop the order of the rows is not checked, just that each offer is still
                // there.
                if (!stop)
                {
                    EXPECT_EQ(RowIds(expected), RowIds(sorted)) << column << " " << ascending;
                    EXPECT_EQ(Groups(expected), Groups(sorted)) << column << " " << ascending;
                }
                // The new rows point to the same offers that the shown list owns. Taking them out
                // before the new list is destroyed keeps the two lists from freeing the same
                // objects.
                EXPECT_EQ(offers.size(), sorted.TakeItems().size()) << column << " " << ascending << " " << stop;
            }
        }
}

// A header click on a column of numbers sorts the values of each copied slice while the next
// one is copied, and merges the sorted runs: the rows and groups of the sort in place, equal
// values by ascending id across the runs too. A text column is ranked whole, not in runs.
TEST_F(OfferList, RowsSortedInRunsAndMergedMatchTheSortInPlace)
{
    const std::vector<OfferValues> offers = MixedOffers();
    CatalogItems shown;
    Load(shown, CatalogItems::SORT_NONE, false, offers);
    for (auto column : {CatalogItems::SORT_NONE, CatalogItems::SORT_DATE, CatalogItems::SORT_PRICE,
                        CatalogItems::SORT_YEAR, CatalogItems::SORT_MILEAGE})
        for (bool ascending : {true, false})
            for (size_t perRun : {size_t{1}, size_t{4}, size_t{7}, offers.size()})
            {
                CatalogItems expected;
                Load(expected, CatalogItems::SORT_NONE, false, offers);
                expected.Resort(column, ascending);
                CatalogItems::SortKeys keys;
                keys.sortBy = column;
                keys.ascending = ascending;
                ASSERT_TRUE(CatalogItems::SortsInRuns(keys)) << column;
                std::vector<CatalogItems::SortKeys> runs;
                for (size_t from = 0; from < shown.GetCount(); from += perRun)
                {
                    // The end of the last slice may lie past the last row: with four per run it
                    // asks for rows 28 to 32 of 30. AddSortKeys has to stop at the end of the
                    // list.
                    shown.AddSortKeys(keys, from, from + perRun);
                    CatalogItems::SortKeys run;
                    run.sortBy = column;
                    run.ascending = ascending;
                    // Swapping with the empty rows of the new run hands the slice over and leaves
                    // the keys empty for the next one, while their column and direction stay set.
                    run.rows.swap(keys.rows);
                    CatalogItems::SortRows(run);
                    runs.push_back(std::move(run));
                }
                CatalogItems sorted;
                sorted.SetSortedBy(column);
                sorted.SetSortedAscending(ascending);
                sorted.ClearAll();
                // JoinRuns takes the runs over, and the merge has to settle ties between runs by
                // id: the same price in two runs must come out as it does from one sort.
                EXPECT_TRUE(sorted.AppendSorted(CatalogItems::JoinRuns(std::move(runs))));
                EXPECT_EQ(RowIds(expected), RowIds(sorted)) << column << " " << ascending << " " << perRun;
                EXPECT_EQ(Groups(expected), Groups(sorted)) << column << " " << ascending << " " << perRun;
                EXPECT_EQ(offers.size(), sorted.TakeItems().size());
            }
    for (auto column :
         {CatalogItems::SORT_CATEGORY, CatalogItems::SORT_MARK, CatalogItems::SORT_MODEL, CatalogItems::SORT_ZIP_CODE})
    {
        CatalogItems::SortKeys keys;
        keys.sortBy = column;
        EXPECT_FALSE(CatalogItems::SortsInRuns(keys)) << column;
    }
}

// A list read in a saved order has its keys sorted in runs on threads of their own and merged:
// the rows and groups of the sort in place, ties by ascending id across the runs too.
TEST_F(OfferList, KeysSortedOnThreadsGiveTheRowsAndGroupsOfTheSortInPlace)
{
    // A fixed seed repeats the same offers in each run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> price(0, 300), year(1990, 2024), currency(800, 801);
    // At this rate 400 in currency 801 becomes exactly 500 and ties with 500 in currency 800, so
    // ties occur across currencies too.
    ExchangeRateInfo::GetInstance()->SetRate(801, 800, 1.25);
    const wxDateTime now = wxDateTime::Now();
    std::vector<OfferValues> offers;
    // 4 * 16384 + 7 = 65543 offers do not divide evenly by four, so the runs cannot all be of one
    // length. With 301 possible prices there are many ties for the merge to settle. The braces
    // evaluate their values from left to right, which keeps the order of the random draws fixed.
    for (size_t id = 1; id <= 4 * (1 << 14) + 7; ++id)
        offers.push_back({id, price(random) * 100.0, currency(random), static_cast<uint64_t>(price(random)) * 1000,
                          year(random) * 16, "", now - wxTimeSpan::Hours(price(random))});
    CatalogItems shown;
    Load(shown, CatalogItems::SORT_NONE, false, offers);
    for (auto column : {CatalogItems::SORT_NONE, CatalogItems::SORT_DATE, CatalogItems::SORT_PRICE,
                        CatalogItems::SORT_YEAR, CatalogItems::SORT_MILEAGE})
        for (bool ascending : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "column " << column << (ascending ? " up" : " down"));
            CatalogItems expected;
            Load(expected, CatalogItems::SORT_NONE, false, offers);
            expected.Resort(column, ascending);
            CatalogItems::SortKeys keys = CatalogItems::SortOnThreads(shown.GetSortKeys(column, ascending), 4);
            // Checks that the work really was split. With a single run the comparison below would
            // pass without testing the merge.
            EXPECT_EQ(4u, keys.runs.size());
            CatalogItems sorted;
            sorted.SetSortedBy(column);
            sorted.SetSortedAscending(ascending);
            sorted.ClearAll();
            EXPECT_TRUE(sorted.AppendSorted(std::move(keys)));
            EXPECT_EQ(RowIds(expected), RowIds(sorted));
            EXPECT_EQ(Groups(expected), Groups(sorted));
            // As above, the offers belong to the shown list and are taken out so that they are
            // freed once.
            EXPECT_EQ(offers.size(), sorted.TakeItems().size());
        }
}

TEST_F(OfferList, AddSortedIntoAFilledListInsertsAtTheSortedPlaces)
{
    CatalogItems list;
    Load(list, CatalogItems::SORT_PRICE, true, {{1, 100}, {2, 20000}});
    // Offer 4, at 200, joins the existing first band after offer 1 at 100. Offer 3, at 60000,
    // needs a new band at the end. The vector is not in price order, so AddSorted has to find the
    // places itself.
    list.AddSorted({MakeOffer({3, 60000}), MakeOffer({4, 200})});
    EXPECT_EQ((std::vector<size_t>{0, 1, 4, 0, 2, 0, 3}), RowIds(list));

    // Without a sort column the offers stay in the order they came, as a load appends them.
    for (auto column : {CatalogItems::SORT_NONE, static_cast<CatalogItems::SORT_BY>(8)})
    {
        list.SetSortedBy(column);
        list.ClearAll();
        list.AddSorted({MakeOffer({5, 10}), MakeOffer({6, 5}), MakeOffer({7, 20})});
        EXPECT_EQ((std::vector<size_t>{5, 6, 7}), RowIds(list)) << column;
    }
}

TEST_F(OfferList, UnsortedAndUnknownColumnsAreFlat)
{
    CatalogItems list;
    EXPECT_EQ(CatalogItems::SORT_NONE, list.GetSortedBy());
    // Without a sort column the list still reports a column name, that of the date.
    EXPECT_EQ("Date", list.GetCurrentColumnName());
    EXPECT_EQ(8u, CatalogItems::GetCountColumnName());
    EXPECT_EQ("Zip code", CatalogItems::GetColumnName(7));
    for (auto column : {CatalogItems::SORT_NONE, static_cast<CatalogItems::SORT_BY>(8)})
    {
        Load(list, column, true, {{1, 10}, {2, 5}, {3, 20}});
        EXPECT_EQ(3u, list.GetCount()) << column;
        EXPECT_TRUE(list.GetGroups().IsEmpty()) << column;
    }
}

TEST_F(OfferList, WithoutASortColumnNewOffersTakeTheirPlacesNewestFirstInEitherDirection)
{
    // Offers listed and found during the first walk of a site, whose later pages hold older
    // offers, and later ones: each takes its place by publication, those of one moment the
    // last stored first.
    const wxDateTime noon(14, wxDateTime::May, 2024, 12);
    // Minutes after noon, so a larger number is a newer offer.
    const auto at = [&](int minutes) { return noon + wxTimeSpan::Minutes(minutes); };
    for (const bool ascending : {false, true})
    {
        CatalogItems list;
        Load(list, CatalogItems::SORT_NONE, ascending,
             {{11, 0, 800, 0, 0, "", at(30)}, {12, 0, 800, 0, 0, "", at(20)}});
        ASSERT_EQ((std::vector<size_t>{11, 12}), RowIds(list)) << ascending;
        for (const OfferValues& found : std::vector<OfferValues>{{21, 0, 800, 0, 0, "", at(10)},
                                                                 {22, 0, 800, 0, 0, "", at(0)},
                                                                 {31, 0, 800, 0, 0, "", at(40)},
                                                                 {32, 0, 800, 0, 0, "", at(20)},
                                                                 {33, 0, 800, 0, 0, "", at(25)}})
            list.AddToCache(MakeOffer(found));
        // By minutes the result reads 40, 30, 25, 20, 20, 10, 0. Offers 32 and 12 share minute 20,
        // and 32, stored later, comes first. The ascending flag must make no difference, as there
        // is no column for it to apply to.
        list.MoveCache();
        EXPECT_EQ((std::vector<size_t>{31, 11, 33, 32, 12, 21, 22}), RowIds(list)) << ascending;
        EXPECT_TRUE(list.GetGroups().IsEmpty());
    }
}

TEST_F(OfferList, DateGroupsFollowTheDayOfLoading)
{
    const wxDateTime monday(13, wxDateTime::May, 2024), tuesday(14, wxDateTime::May, 2024);
    // Set before the list is made and loaded, because the groups take the day from the load.
    ItemsInGroupsBase::SetToday(monday);
    CatalogItems before;
    Load(before, CatalogItems::SORT_DATE, false, {{1, 0, 800, 0, 0, "", monday + wxTimeSpan::Hours(9)}});
    EXPECT_EQ((std::vector<wxString>{"Today:1"}), Groups(before));

    ItemsInGroupsBase::SetToday(tuesday);
    CatalogItems after;
    Load(after, CatalogItems::SORT_DATE, false,
         {{1, 0, 800, 0, 0, "", monday + wxTimeSpan::Hours(9)}, {2, 0, 800, 0, 0, "", tuesday + wxTimeSpan::Hours(1)}});
    EXPECT_EQ((std::vector<wxString>{"Today:1", "Yesterday:1"}), Groups(after));
    EXPECT_EQ((std::vector<wxString>{"Today:1"}), Groups(before)) << "a list loaded before midnight keeps its groups";
    // The left side of "Today" is still Monday's midnight: the groups of the older list are its
    // own and do not move when the day is set again for the second list.
    EXPECT_EQ(monday, before.GetGroups()[0]->GetGroupInfo()->GetLeftSideDateTime());

    Load(before, CatalogItems::SORT_DATE, false, {{1, 0, 800, 0, 0, "", monday + wxTimeSpan::Hours(9)}});
    EXPECT_EQ((std::vector<wxString>{"Yesterday:1"}), Groups(before)) << "reloading takes the new day";
}

TEST_F(OfferList, ItemPositionCountsVisibleRows)
{
    CatalogItems list;
    // Visible rows: header A is 0, offers 1 and 2 are 1 and 2, header B is 3, offer 3 is 4.
    Load(list, CatalogItems::SORT_MARK, true, {{1, 0, 800, 0, 0, "A"}, {2, 0, 800, 0, 0, "A"}, {3, 0, 800, 0, 0, "B"}});
    // The lookup goes by id, so a separate object with the right id will do. It never joins the
    // list and is freed here.
    std::unique_ptr<CatalogItem> probe(MakeOffer({3}));
    EXPECT_EQ(4u, list.GetItemPosition(probe.get()));
    probe->SetId(2);
    EXPECT_EQ(2u, list.GetItemPosition(probe.get()));

    // A closed group shows its header alone, so header A is 0, header B is 1 and offer 3 moves up
    // from 4 to 2.
    list.GetGroups()[0]->Close();
    probe->SetId(3);
    EXPECT_EQ(2u, list.GetItemPosition(probe.get()));
    // Offer 1 is listed but inside the closed group, and 9 is not listed. Both give 0 and one
    // warning. In a grouped list row 0 is a header, so 0 cannot be an offer's place there.
    for (size_t hidden : {1, 9})
    {
        // Made anew for each id, so exactly one warning is expected each time.
        Dravnel::Test::LogCapture log;
        probe->SetId(hidden);
        EXPECT_EQ(0u, list.GetItemPosition(probe.get())) << hidden;
        EXPECT_EQ(std::vector<wxString>{"Cannot find catalog item on the List."}, log.Texts(wxLOG_Warning)) << hidden;
    }
}

/// GetItemPosition as a walk over the visible rows: the first row with the id outside a
/// closed group, or 0.
size_t WalkedPosition(const CatalogItems& list, size_t id)
{
    // Counts what the user sees, while row counts what the list stores. They part at a closed
    // group: with two offers in it, row goes on by 3 and visible by 1. The loop header raises
    // visible, so this happens after continue as well.
    size_t visible = 0;
    for (size_t row = 0; row < list.GetCount(); ++visible)
    {
        if (list[row]->IsGroup())
        {
            const GroupData* group = list[row]->GetGroup();
            row += group->IsOpen() ? 1 : 1 + group->GetItemsCount();
            continue;
        }
        if (list[row]->GetItem() && list[row]->GetItem()->GetId() == id)
            return visible;
        ++row;
    }
    // In a flat list the first offer is at 0 too, so there the value alone does not tell "first"
    // from "not found".
    return 0;
}

// The lookup by the ids recorded beside the rows must give the walk's row after every kind
// of change: inserts at sorted places and on top, removals, the cache moved in, groups closed
// and opened, an id listed twice, and a listed offer given a new id (the rows do not change).
TEST_F(OfferList, ItemPositionFromTheRecordedIdsIsTheWalksAfterEveryChange)
{
    // The check below asks for ids that are not listed, and each such lookup logs a warning. The
    // capture receives them.
    Dravnel::Test::LogCapture log;
    std::mt19937 random(49);
    for (const CatalogItems::SORT_BY column :
         {CatalogItems::SORT_PRICE, CatalogItems::SORT_NONE, CatalogItems::SORT_MARK})
    {
        CatalogItems list;
        std::vector<OfferValues> offers;
        for (size_t id = 1; id <= 300; ++id)
            offers.push_back({id, static_cast<double>(random() % 70000), 800, 0, 0, id % 3 ? "A" : "B"});
        Load(list, column, column != CatalogItems::SORT_NONE, offers);
        std::unique_ptr<CatalogItem> probe(MakeOffer({0}));
        size_t nextId = 301;
        const auto expectWalk = [&](const char* step)
        {
            // Runs from 0, which no listed offer has, to nextId, which has not been given out yet,
            // so missing ids are compared as well. The ASSERT leaves just this lambda on failure;
            // the steps that follow still run.
            for (size_t id = 0; id <= nextId; ++id)
            {
                probe->SetId(id);
                ASSERT_EQ(WalkedPosition(list, id), list.GetItemPosition(probe.get()))
                    << step << ", column " << column << ", id " << id;
            }
        };
        expectWalk("loaded");
        for (int step = 0; step < 40; ++step)
        {
            switch (random() % 7)
            {
            case 0:
                list.Insert(MakeOffer({nextId++, static_cast<double>(random() % 70000), 800, 0, 0, "C"}));
                break;
            case 1:
                // A price of 10 and mark "A" both belong to the first group, so the top is a
                // fitting place in either order.
                list.AddOnTop(MakeOffer({nextId++, 10, 800, 0, 0, "A"}));
                break;
            case 2:
            {
                // At most 40 of the 300 offers can be removed, so the list is never empty and the
                // remainder is defined. If a header is drawn, nothing changes and the check simply
                // runs again.
                const size_t row = random() % list.GetCount();
                if (!list[row]->IsGroup())
                    list.RemoveItem(row);
                break;
            }
            case 3:
                for (int i = 0; i < 5; ++i)
                    list.AddToCache(MakeOffer({nextId++, static_cast<double>(random() % 70000), 800, 0, 0, "D"}));
                list.MoveCache();
                break;
            case 4:
                // A list without a sort column has no groups, and a remainder by 0 would be
                // undefined.
                if (list.GetGroups().GetCount() > 0)
                {
                    GroupData* group = list.GetGroups()[random() % list.GetGroups().GetCount()];
                    group->Open(!group->IsOpen());
                }
                break;
            case 5:
                // The same id listed twice, at the end.
                list.Insert(MakeOffer({1 + random() % 300, 1e9, 800, 0, 0, "Z"}), list.GetCount());
                break;
            case 6:
            {
                const size_t row = random() % list.GetCount();
                // The offer is changed behind the list's back, so the recorded id is out of date.
                // The lookup has to find the offer under its new id and no longer under the old
                // one.
                if (!list[row]->IsGroup() && list[row]->GetItem())
                    list[row]->GetItem()->SetId(nextId++);
                break;
            }
            }
            expectWalk("after a change");
        }
    }
}

TEST_F(OfferList, CacheLookupsGiveTheFirstCachedOfferOfAnId)
{
    CatalogItems list;
    Load(list, CatalogItems::SORT_PRICE, true, {{1, 100}});
    // Kept to compare addresses: the next offer has the same id 7, so the id alone could not show
    // which of the two was found.
    CatalogItem* first = MakeOffer({7, 200});
    list.AddToCache(first);
    list.AddToCache(MakeOffer({7, 300}));
    list.AddToCache(MakeOffer({8, 400}));
    EXPECT_EQ(first, list.FindInCache(7));
    EXPECT_EQ(400, list.FindInCache(8)->GetPrice());
    EXPECT_EQ(nullptr, list.FindInCache(1)) << "listed, not cached";
    EXPECT_EQ(nullptr, list.FindInCache(9));
    list.MoveCache();
    EXPECT_EQ(nullptr, list.FindInCache(7));
    EXPECT_EQ(nullptr, list.FindInCache(8));
    // The earlier offer 8, at 400, is now in the list. Finding 500 shows that the cache lookup was
    // emptied by the move and filled afresh.
    list.AddToCache(MakeOffer({8, 500}));
    EXPECT_EQ(500, list.FindInCache(8)->GetPrice());
    list.ClearAll();
    EXPECT_EQ(nullptr, list.FindInCache(8));
}

TEST(CatalogFilter, DefaultsAndCaptions)
{
    CatalogFilter filter;
    EXPECT_EQ(CatalogFilter::EGE_ALL, filter.GetAgeValue());
    EXPECT_EQ(CatalogFilter::STATUS_ALL, filter.GetStatusValue());
    EXPECT_EQ(-1, filter.GetVendorId());
    // SetValue is overloaded on the enum type, so age and status are set by the same call without
    // touching each other.
    filter.SetValue(CatalogFilter::EGE_4_HOURS);
    filter.SetValue(CatalogFilter::STATUS_READ);
    // Negative vendor ids are kept as given and not turned back into the default of -1.
    filter.SetVendorId(-3);
    EXPECT_EQ(3, filter.GetAgeValue());
    EXPECT_EQ(2, filter.GetStatusValue());
    EXPECT_EQ(-3, filter.GetVendorId());

    ASSERT_NE(nullptr, CatalogFilter::GetTextValues(CatalogFilter::TYPE_AGE));
    // The captions are indexed by the enum values, so their order must match: the value 3 set
    // above for four hours is the position of "4 hours".
    EXPECT_EQ((wxArrayString{5, std::vector<wxString>{"All", "10 minutes", "1 hour", "4 hours", "24 hours"}.data()}),
              *CatalogFilter::GetTextValues(CatalogFilter::TYPE_AGE));
    ASSERT_NE(nullptr, CatalogFilter::GetTextValues(CatalogFilter::TYPE_STATUS));
    EXPECT_EQ("Read", (*CatalogFilter::GetTextValues(CatalogFilter::TYPE_STATUS))[CatalogFilter::STATUS_READ]);
    // 2 is past the two known types and gives null instead of a list of captions.
    EXPECT_EQ(nullptr, CatalogFilter::GetTextValues(static_cast<CatalogFilter::TYPE>(2)));
}

} // namespace
