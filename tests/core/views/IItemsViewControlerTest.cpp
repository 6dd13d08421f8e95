/*
 * Checks the behaviour a page controller inherits from its base class, through a small subclass
 * whose re-read does nothing but switch the reading flag on and off. The base class keeps the sort
 * field, its direction and two flags: one is true while a re-read runs, the other stays set
 * afterwards until it is cleared.
 */
#include "core/views/IItemsViewControler.h"

#include "data/ArraySizeT.h"

#include <gtest/gtest.h>

namespace Dravnel::Test
{
namespace
{

using Core::ArraySizeT;
using Core::CatalogItems;

/// A page's controller that records what it saw while re-reading.
class RecordingControler : public Core::IItemsViewControler
{
public:
    bool IsSupportFavorite() const override { return false; }
    CatalogItems* GetItemsView() const override { return nullptr; }
    bool ReadStoredItems() override
    {
        SetReading(true);
        // Sampled between the two calls, because the flag is false again by the time
        // ReadStoredItems returns.
        readingDuringRead = IsReading();
        SetReading(false);
        return true;
    }
    bool DeleteItems(ArraySizeT&, ArraySizeT&) override { return false; }

    bool readingDuringRead = false;
};

TEST(IItemsViewControlerTest, NewControlerSortsNewestFirstWithClearFlags)
{
    RecordingControler controler;
    EXPECT_EQ(CatalogItems::SORT_NONE, controler.GetSortedField());
    EXPECT_FALSE(controler.IsAscending());
    EXPECT_FALSE(controler.IsReading());
    EXPECT_FALSE(controler.IsWasReading());
}

TEST(IItemsViewControlerTest, DefaultRestoreKeepsArraysAndDefaultReadCatalogIsNull)
{
    RecordingControler controler;
    ArraySizeT ids;
    ArraySizeT positions;
    ids.Add(11);
    ids.Add(12);
    positions.Add(0);
    positions.Add(3);

    // The inherited RestoreItems answers true without touching either array: two entries go in and
    // the same two come out.
    EXPECT_TRUE(controler.RestoreItems(ids, positions));
    ASSERT_EQ(2u, ids.GetCount());
    ASSERT_EQ(2u, positions.GetCount());
    EXPECT_EQ(12u, ids[1]);
    EXPECT_EQ(3u, positions[1]);
    EXPECT_EQ(nullptr, controler.ReadCatalog(11));
}

TEST(IItemsViewControlerTest, ReReadSetsReadingWhileRunningAndWasReadingUntilCleared)
{
    RecordingControler controler;
    controler.SetSortedField(CatalogItems::SORT_PRICE, true);
    EXPECT_EQ(CatalogItems::SORT_PRICE, controler.GetSortedField());
    EXPECT_TRUE(controler.IsAscending());

    ASSERT_TRUE(controler.ReadStoredItems());
    EXPECT_TRUE(controler.readingDuringRead);
    EXPECT_FALSE(controler.IsReading());
    EXPECT_TRUE(controler.IsWasReading());

    // Finishing a read leaves this flag set, so it has to be cleared before a second read can be
    // told from the first.
    controler.SetOffWasReading();
    EXPECT_FALSE(controler.IsWasReading());
    ASSERT_TRUE(controler.ReadStoredItems());
    EXPECT_TRUE(controler.IsWasReading());
}

} // namespace
} // namespace Dravnel::Test
