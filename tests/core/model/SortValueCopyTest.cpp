#include "core/model/SortValueCopy.h"

#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// Offers of three slices and a few rows, in the statement's newest-first order: prices in
/// two currencies with many ties, and makes with equal texts, an empty one and letters
/// outside ASCII.
void Fill(CatalogItems& list, size_t count)
{
    list.SetSortedBy(CatalogItems::SORT_NONE);
    list.SetSortedAscending(false);
    list.ClearAll();
    const char* const makes[] = {"Audi", "audi", "", "\xC5\xA0koda", "Zastava", "BMW", "Audi A"};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> price(0, 400), make(0, 6), currency(800, 801);
    for (size_t id = count; id > 0; --id)
    {
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetPrice(price(random) * 50.0);
        offer->SetCurrencyId(currency(random));
        offer->SetMark(wxString::FromUTF8(makes[make(random)]));
        list.Add(offer);
    }
}

std::vector<size_t> RowIds(const CatalogItems& list)
{
    std::vector<size_t> ids;
    for (size_t row = 0; row < list.GetCount(); ++row)
        if (!list.Item(row)->IsGroup())
            ids.push_back(list.Item(row)->GetItem()->GetId());
    return ids;
}

std::vector<wxString> Groups(const CatalogItems& list)
{
    std::vector<wxString> groups;
    for (size_t i = 0; i < list.GetGroups().GetCount(); ++i)
        groups.push_back(wxString::Format("%s:%zu", list.GetGroups()[i]->GetGroupInfo()->GetTitle(),
                                          list.GetGroups()[i]->GetItemsCount()));
    return groups;
}

class SortValueCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
        rates->SetSystemCurrency(800);
        rates->SetRate(801, 800, 1.5);
    }
    void TearDown() override { ExchangeRateInfo::Free(); }
};

// The copy a header click makes, a slice at a time (each slice of numbers sorted on a thread of
// its own, a text column copied whole), gives the rows and groups of the sort in place.
TEST_F(SortValueCopyTest, SlicesCopiedInTurnGiveTheRowsAndGroupsOfTheSortInPlace)
{
    const size_t count = 2 * SortValueCopy::RowsPerSlice + 5;
    CatalogItems shown;
    Fill(shown, count);
    for (auto column : {CatalogItems::SORT_PRICE, CatalogItems::SORT_MARK})
        for (bool ascending : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "column " << column << (ascending ? " up" : " down"));
            CatalogItems expected;
            Fill(expected, count);
            expected.Resort(column, ascending);

            SortValueCopy copy(column, ascending, shown.GetCount());
            size_t slices = 1;
            while (!copy.CopySlice(shown))
                ++slices;
            EXPECT_EQ(3u, slices);
            CatalogItems sorted;
            sorted.SetSortedBy(column);
            sorted.SetSortedAscending(ascending);
            sorted.ClearAll();
            ASSERT_TRUE(sorted.AppendSorted(copy.TakeKeys()));
            EXPECT_EQ(RowIds(expected), RowIds(sorted));
            EXPECT_EQ(Groups(expected), Groups(sorted));
            // The offers stay the shown list's.
            EXPECT_EQ(count, sorted.TakeItems().size());
        }
}

TEST_F(SortValueCopyTest, AnEmptyListIsCopiedInOneSliceIntoAnEmptyListOfTheColumn)
{
    CatalogItems shown;
    Fill(shown, 0);
    for (auto column : {CatalogItems::SORT_PRICE, CatalogItems::SORT_MODEL})
    {
        SortValueCopy copy(column, true, 0);
        EXPECT_TRUE(copy.CopySlice(shown));
        CatalogItems::SortKeys keys = copy.TakeKeys();
        EXPECT_EQ(column, keys.sortBy);
        CatalogItems sorted;
        EXPECT_TRUE(sorted.AppendSorted(std::move(keys)));
        EXPECT_EQ(0u, sorted.GetCount());
        EXPECT_EQ(column, sorted.GetSortedBy());
    }
}

} // namespace
