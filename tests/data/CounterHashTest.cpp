#include "data/CounterHash.h"

#include "SiteBuilder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using namespace Dravnel::Core;
using Dravnel::Test::TestSites;
using Counts = CounterHash::Counts;

ArraySizeT Ids(std::vector<size_t> values)
{
    ArraySizeT ids;
    for (size_t value : values)
        ids.Add(value);
    return ids;
}

ArraySortedSizeT Sorted(std::vector<size_t> values)
{
    ArraySortedSizeT ids(CompareIds);
    for (size_t value : values)
        ids.Add(value);
    return ids;
}

/// The test sites loaded into counters: a global request (1000) on the global page with a
/// child (1001) on the classifieds page, and two plain requests (1002, 1003) on that page.
class CounterHashTest : public ::testing::Test
{
protected:
    CounterHashTest()
        : global(1000, "global", SearchCriteria::SEARCH_CRITERIA_GLOBAL, sites.globalPage, 0),
          child(1001, "child", SearchCriteria::SEARCH_CRITERIA_LOCAL, sites.page, 1000),
          plain(1002, "plain", SearchCriteria::SEARCH_CRITERIA_LOCAL, sites.page, 0),
          other(1003, "other", SearchCriteria::SEARCH_CRITERIA_LOCAL, sites.page, 0)
    {
        child.SetParent(&global);
        counters.InitCounts(sites.global.Site());
        counters.InitCounts(sites.site.Site());
        for (WebPage* page : {sites.globalPage, sites.page})
        {
            counters.InitCounts(page, Sorted({}), Sorted({}));
            counters.InitDeletedCounts(page, Sorted({}), Sorted({}));
        }
        for (SearchCriteria* criteria : {&global, &child, &plain, &other})
        {
            counters.InitCounts(criteria, Sorted({}), Sorted({}));
            counters.InitDeletedCounts(criteria, Sorted({}), Sorted({}));
        }
    }

    std::vector<size_t> List(const SearchCriteria& criteria, ArraySortedSizeT& (MsgCounts::*list)())
    {
        std::optional<MsgCounts> record = counters.GetMessageCounts(&criteria);
        if (!record)
            return {};
        const ArraySortedSizeT& ids = ((*record).*list)();
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    TestSites sites;
    SearchCriteria global;
    SearchCriteria child;
    SearchCriteria plain;
    SearchCriteria other;
    CounterHash counters;
};

TEST_F(CounterHashTest, ChildOffersRaiseParentPageAndGlobalPage)
{
    counters.AddNewMessages(&child, Ids({5, 3}));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(sites.page));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(sites.globalPage));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(&global));
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(&child));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(sites.site.Site()));
    EXPECT_EQ((std::vector<size_t>{3, 5}), List(global, &MsgCounts::GetNewCatalogIds));
}

TEST_F(CounterHashTest, PlainRequestRaisesItsOwnRecordAndItsPages)
{
    counters.AddNewMessage(&plain, 7);
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(&plain));
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(sites.page));
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(sites.globalPage));
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(&other));
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(&global));
}

TEST_F(CounterHashTest, DeletingForOneRequestMovesEveryRequestOfItsPage)
{
    counters.InitCounts(&plain, Sorted({1, 2}), Sorted({1, 2, 3}));
    counters.InitCounts(&other, Sorted({2}), Sorted({2, 3}));
    counters.InitCounts(sites.page, Sorted({1, 2}), Sorted({1, 2, 3}));
    counters.DeleteMessage(&plain, Ids({2, 3, 99}));

    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(&plain));
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(&other));
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(sites.page));
    EXPECT_EQ(Counts(1, 2), counters.GetDeletedMessageCount(sites.site.Site()));
    EXPECT_EQ((std::vector<size_t>{2}), List(other, &MsgCounts::GetDeletedNewCatalogIds));
    EXPECT_EQ((std::vector<size_t>{2, 3}), List(other, &MsgCounts::GetDeletedAllCatalogIds));

    counters.RestoreMessage(Ids({2}));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(&plain));
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(&other));

    counters.DeleteDeletedMessage(Ids({3}));
    EXPECT_EQ(Counts(0, 0), counters.GetDeletedMessageCount(sites.site.Site()));
    EXPECT_TRUE(List(other, &MsgCounts::GetDeletedAllCatalogIds).empty());
}

TEST_F(CounterHashTest, GlobalBinCountsEachDeletedOfferOnce)
{
    EXPECT_EQ(Counts(0, 0), counters.GetDeletedMessageAllCount());
    counters.AddNewMessages(&child, Ids({1, 2}));
    counters.ReadMessage(1);
    counters.DeleteMessage(sites.page, Ids({1, 2}));
    EXPECT_EQ(Counts(1, 2), counters.GetDeletedMessageAllCount());
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(sites.globalPage));
}

TEST_F(CounterHashTest, ReadAndUnreadRules)
{
    counters.AddNewMessages(&plain, Ids({1, 2, 3}));
    counters.DeleteMessage(sites.page, Ids({3}));

    // Reading many leaves a deleted unread offer as it is; reading one takes it out.
    counters.ReadMessages(Ids({1, 3}));
    EXPECT_EQ(Counts(1, 2), counters.GetMessageCount(&plain));
    EXPECT_EQ(Counts(1, 1), counters.GetDeletedMessageCount(sites.site.Site()));
    counters.ReadMessage(3);
    EXPECT_EQ(Counts(0, 1), counters.GetDeletedMessageCount(sites.site.Site()));
    EXPECT_TRUE(List(plain, &MsgCounts::GetDeletedNewCatalogIds).empty());

    counters.UnReadMessages(Ids({1, 3}));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(&plain));
    EXPECT_EQ(Counts(2, 2), counters.GetMessageCount(sites.page));
    // The callers pass read offers only: an unread one is counted twice.
    counters.UnReadMessages(Ids({2}));
    EXPECT_EQ(Counts(3, 2), counters.GetMessageCount(&plain));
}

TEST_F(CounterHashTest, RemovedRequestHasNoRecordAndRecordsAreCopies)
{
    counters.AddNewMessage(&plain, 4);
    std::optional<MsgCounts> copy = counters.GetMessageCounts(&plain);
    ASSERT_TRUE(copy);
    copy->AddNewMessage(5);
    EXPECT_EQ(Counts(1, 1), counters.GetMessageCount(&plain));

    counters.RemoveCriteriaCounts(&plain);
    EXPECT_FALSE(counters.GetMessageCounts(&plain));
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(&plain));
    counters.ReadMessages(Ids({4}));
    counters.AddNewMessage(&plain, 6);
    EXPECT_EQ(Counts(1, 2), counters.GetMessageCount(sites.page));

    counters.Cliar();
    EXPECT_EQ(Counts(0, 0), counters.GetMessageCount(sites.page));
}

} // namespace
