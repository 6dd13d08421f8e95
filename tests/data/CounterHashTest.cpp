#include "data/CounterHash.h"

#include "SiteBuilder.h"
#include "data/CombinationCriteria.h"
#include "data/CounterKey.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>
#include <string>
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
public:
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

/// A change made to the counters below, and the records whose counts it can change: the
/// rows of the search tree that must be read again.
struct ChangeCase
{
    const char* name;
    std::function<void(CounterHashTest&)> change;
    std::set<std::string> touched;
};

/// Before each change: unread offers 1 and 2 of the plain request (on its page and the global
/// page), offer 3 of the child request (counted on the global request), then 3 read and 2
/// deleted. Every record then gets compared against what GetChangesSince names.
class CounterChangesTest : public CounterHashTest, public ::testing::WithParamInterface<ChangeCase>
{
protected:
    CounterChangesTest()
    {
        counters.AddNewMessages(&plain, Ids({1, 2}));
        counters.AddNewMessages(&child, Ids({3}));
        counters.ReadMessages(Ids({3}));
        counters.DeleteMessage(sites.page, Ids({2}));
    }

    /// Every row a tree would show over these counters, with its key.
    std::vector<std::pair<std::string, CounterKey>> Rows()
    {
        const auto key = [](auto* object)
        {
            CombinationCriteria node(object);
            return CounterKey::Of(&node);
        };
        return {{"global site", key(sites.global.Site())},
                {"site", key(sites.site.Site())},
                {"global page", key(sites.globalPage)},
                {"page", key(sites.page)},
                {"global", key(&global)},
                {"child", key(&child)},
                {"plain", key(&plain)},
                {"other", key(&other)}};
    }

    std::set<std::string> Touched(const CounterChanges& changes)
    {
        std::set<std::string> touched;
        for (const auto& [name, key] : Rows())
            if (changes.Touches(key))
                touched.insert(name);
        return touched;
    }
};

TEST_P(CounterChangesTest, NamesExactlyTheRecordsTheChangeReached)
{
    const uint64_t before = counters.GetRevision();
    GetParam().change(*this);
    const CounterChanges changes = counters.GetChangesSince(before);
    EXPECT_FALSE(changes.IsEverything());
    EXPECT_EQ(GetParam().touched, Touched(changes));
    EXPECT_EQ(counters.GetRevision(), changes.GetRevision());
    // Looking again from the revision just read finds nothing more.
    EXPECT_TRUE(Touched(counters.GetChangesSince(changes.GetRevision())).empty());
}

const std::set<std::string> kPlainAndPages{"plain", "page", "site", "global page", "global site"};

const std::vector<ChangeCase> kChangeCases{

    ChangeCase{"Nothing", [](CounterHashTest&) {}, {}},
    ChangeCase{"AddToPlain", [](CounterHashTest& t) { t.counters.AddNewMessage(&t.plain, 7); }, kPlainAndPages},
    ChangeCase{"AddToChildCountsOnItsParent",
               [](CounterHashTest& t) {
                   t.counters.AddNewMessages(&t.child, Ids({8, 9}));
               },
               {"global", "page", "site", "global page", "global site"}},
    ChangeCase{"AddNothing", [](CounterHashTest& t) { t.counters.AddNewMessages(&t.plain, Ids({})); }, {}},
    ChangeCase{"ReadOne", [](CounterHashTest& t) { t.counters.ReadMessage(1); }, kPlainAndPages},
    ChangeCase{"ReadUnknown", [](CounterHashTest& t) { t.counters.ReadMessages(Ids({99})); }, {}},
    ChangeCase{"ReadAlreadyRead", [](CounterHashTest& t) { t.counters.ReadMessages(Ids({3})); }, {}},
    ChangeCase{"UnRead",
               [](CounterHashTest& t) { t.counters.UnReadMessages(Ids({3})); },
               {"global", "page", "site", "global page", "global site"}},
    ChangeCase{"DeleteFromPage", [](CounterHashTest& t) { t.counters.DeleteMessage(t.sites.page, Ids({1})); },
               kPlainAndPages},
    ChangeCase{"DeleteFromSite",
               [](CounterHashTest& t) { t.counters.DeleteMessage(t.sites.site.Site(), Ids({3})); },
               {"global", "page", "site", "global page", "global site"}},
    ChangeCase{"DeleteUnknown", [](CounterHashTest& t) { t.counters.DeleteMessage(&t.plain, Ids({99})); }, {}},
    ChangeCase{"Restore", [](CounterHashTest& t) { t.counters.RestoreMessage(Ids({2})); }, kPlainAndPages},
    ChangeCase{"ForgetDeleted", [](CounterHashTest& t) { t.counters.DeleteDeletedMessage(Ids({2})); }, kPlainAndPages},
    ChangeCase{"RebuildOneRequest",
               [](CounterHashTest& t) { t.counters.InitCounts(&t.other, Sorted({4}), Sorted({4})); },
               {"other"}},
    ChangeCase{"RebuildOnePage",
               [](CounterHashTest& t) { t.counters.InitCounts(t.sites.page, Sorted({}), Sorted({1})); },
               {"page", "site"}},
    // A removed record counts (0, 0) from then on: every request of its page is read again.
    ChangeCase{"RemoveRequest",
               [](CounterHashTest& t) { t.counters.RemoveCriteriaCounts(&t.other); },
               {"child", "plain", "other"}}};

void PrintTo(const ChangeCase& param, std::ostream* out) { *out << param.name; }

std::string CaseName(const ::testing::TestParamInfo<ChangeCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, CounterChangesTest, ::testing::ValuesIn(kChangeCases), CaseName);

TEST_F(CounterHashTest, EverythingChangedAfterEmptyingOrForAnotherCountersObject)
{
    const uint64_t before = counters.GetRevision();
    EXPECT_FALSE(counters.GetChangesSince(before).IsEverything());
    EXPECT_TRUE(counters.GetChangesSince(0).IsEverything());

    // A revision of an earlier counters object names no state of a new one.
    CounterHash later;
    EXPECT_TRUE(later.GetChangesSince(before).IsEverything());
    EXPECT_FALSE(later.GetChangesSince(later.GetRevision()).IsEverything());

    counters.Cliar();
    const CounterChanges changes = counters.GetChangesSince(before);
    EXPECT_TRUE(changes.IsEverything());
    CombinationCriteria node(&plain);
    EXPECT_TRUE(changes.Touches(CounterKey::Of(&node)));
}

TEST_F(CounterHashTest, ChangesOlderThanTheKeptLogMeanEverything)
{
    const uint64_t before = counters.GetRevision();
    // Far more single changes than the log keeps.
    for (size_t id = 1; id <= 70000; ++id)
        counters.AddNewMessage(&plain, id);
    EXPECT_TRUE(counters.GetChangesSince(before).IsEverything());
    const uint64_t recent = counters.GetRevision();
    counters.AddNewMessage(&other, 70001);
    const CounterChanges changes = counters.GetChangesSince(recent);
    EXPECT_FALSE(changes.IsEverything());
    CombinationCriteria otherNode(&other);
    CombinationCriteria plainNode(&plain);
    EXPECT_TRUE(changes.Touches(CounterKey::Of(&otherNode)));
    EXPECT_FALSE(changes.Touches(CounterKey::Of(&plainNode)));
}

} // namespace
