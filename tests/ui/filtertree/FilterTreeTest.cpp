/*
 * Tests the filter tree, from the rows it builds out of sites, pages and requests to the offer
 * list that opening a row brings up. A test sets up nodes, counters or settings, calls MakeTree,
 * and then reads the rows back by name through the tree's store. Shares and counts are refreshed
 * apart, by FillPriority and FillStatistic. Counters, settings and exchange rates are reached
 * through GetInstance, so whether a test changes them before or after MakeTree decides which path
 * in the tree it exercises. Opening a row starts a read that ends later, so the offer list is
 * checked once WaitForRows or OpenRow has returned.
 */
#include "ui/filtertree/FilterTree.h"

#include "FilterTreeFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/ExchangeRateInfo.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "support/ModalAnswers.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Dravnel::Test
{
namespace
{

using Core::ArraySortedSizeT;

class FilterTreeTest : public FilterTreeFixture
{
protected:
    // The switch that hides all but the global site. Calling SetValue on it while a tree exists
    // changes the tree's rows and shares, as the hiding tests below rely on.
    Configuration::FieldInfo* HideField() const
    {
        return Configuration::Settings::GetInstance()->GetField("FilterTree", "HideLocalSites");
    }
    // Gives null when the row carries no data or data of another type. The tests that dereference
    // the result directly therefore need a row that exists.
    Core::CombinationCriteria* NodeOf(const wxDataViewItem& item) const
    {
        auto* data = dynamic_cast<UI::FilterTreeItemInfoData*>(m_tree->GetItemData(item));
        return data ? data->GetCombination() : nullptr;
    }
};

TEST_F(FilterTreeTest, FillingShowsSitesPagesAndRequestsWithTheGlobalSiteFirst)
{
    MakeTree();
    EXPECT_TRUE(m_tree->IsFilled());
    // The store keeps the sites in this order, with global second; only Compare moves it to the
    // front. The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<wxString>{"autoland", "global", "carmarket", "closed", "empty"}), TopNames());
    // Displayed first nonetheless.
    EXPECT_LT(m_tree->GetStore()->Compare(Row("global"), Row("autoland"), 0, true), 0);
    // The sign stays negative for the descending order too. A comparison that simply swapped its
    // result would send the global site to the bottom.
    EXPECT_LT(m_tree->GetStore()->Compare(Row("global"), Row("autoland"), 0, false), 0);

    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    // A site is a container even with nothing under it, unlike the page "Parts" below.
    EXPECT_TRUE(store->IsContainer(Row("empty")));
    EXPECT_EQ(0u, store->GetChildrenCount(Row("empty")));
    wxDataViewItemArray pages;
    store->GetChildren(Row("autoland"), pages);
    ASSERT_EQ(2u, pages.GetCount());
    EXPECT_EQ("Used", store->GetItemText(pages[0]));
    EXPECT_EQ("Parts", store->GetItemText(pages[1]));
    EXPECT_FALSE(store->IsContainer(pages[1]));
    EXPECT_EQ(3u, store->GetChildrenCount(Row("autoland", "Used")));

    // The row's data must be of this type, as NodeOf and the tree's other users get from a row to
    // its node through it.
    auto* pageData = dynamic_cast<UI::FilterTreeItemInfoData*>(m_tree->GetItemData(Row("autoland", "Used")));
    ASSERT_NE(nullptr, pageData);
    EXPECT_EQ(UI::FilterTree::ICON_FIRST_PAGE + 2, pageData->GetImageIndex());
    EXPECT_TRUE(NodeOf(Row("autoland", "Used", "audi"))->IsCriteria());
    // The row leads back to the very site object of the fixture, not to an equal one.
    EXPECT_EQ(m_closed, NodeOf(Row("closed"))->GetSite());
    EXPECT_FALSE(m_tree->IsReadOnly());
    Shoot(GetFrame());
}

TEST_F(FilterTreeTest, RowIconsFollowTheRequestAndSiteStates)
{
    MakeTree();
    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    // IsSameAs compares the shared data, and two invalid bitmaps share the same null. IsOk on both
    // sides keeps them from passing as equal.
    const auto sameBitmap = [](const wxBitmap& a, const wxBitmap& b) { return a.IsOk() && b.IsOk() && a.IsSameAs(b); };
    // The tree hands out copies of its image list's entries: equal bitmaps share their data.
    EXPECT_TRUE(sameBitmap(store->GetItemBitmap(Row("autoland", "Used", "audi")),
                           store->GetItemBitmap(Row("autoland", "Used", "bmw"))));
    // ford is the disabled request of the page, so it must not look like its enabled neighbours.
    EXPECT_FALSE(sameBitmap(store->GetItemBitmap(Row("autoland", "Used", "audi")),
                            store->GetItemBitmap(Row("autoland", "Used", "ford"))));
    EXPECT_TRUE(sameBitmap(store->GetItemBitmap(Row("autoland")), store->GetItemBitmap(Row("carmarket"))));
    EXPECT_FALSE(sameBitmap(store->GetItemBitmap(Row("autoland")), store->GetItemBitmap(Row("closed"))));
    EXPECT_FALSE(sameBitmap(store->GetItemBitmap(Row("autoland")), store->GetItemBitmap(Row("global"))));
}

TEST_F(FilterTreeTest, SharesSplitTheMonitoredSitesAndTheirEnabledRequests)
{
    MakeTree();
    // Monitored classifieds sites of powers 3, 1 and 0; the stopped one does not count.
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland")));
    // Power 1 of 3 + 1 + 0 gives 25, as power 3 gives autoland 75.
    EXPECT_DOUBLE_EQ(25.0, Share(Row("carmarket")));
    // The global site stands outside that division: it has its own 100 and takes nothing from the
    // others.
    EXPECT_DOUBLE_EQ(100.0, Share(Row("global")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("closed")));
    // A stopped site passes its 0 down to its page and request, whatever their own powers are.
    EXPECT_DOUBLE_EQ(0.0, Share(Row("closed", "Vans")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("closed", "Vans", "van")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("empty")));
    // Within autoland's 75%: powers 2 and 1 of the enabled requests, the disabled one none.
    EXPECT_DOUBLE_EQ(50.0, Share(Row("autoland", "Used", "audi")));
    // The site's 75 is split by 2 + 1: 75 * 2 / 3 is 50 for audi and 75 * 1 / 3 is 25 for bmw.
    EXPECT_DOUBLE_EQ(25.0, Share(Row("autoland", "Used", "bmw")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland", "Used", "ford")));
    // A page shows the sum of its requests, 50 + 25 + 0.
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland", "Used")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland", "Parts")));
    EXPECT_DOUBLE_EQ(100.0, Share(Row("global", "Cars", "all cars")));

    // One site's shares follow its request's new power.
    m_bmw->GetPriority()->SetPower(2);
    // Filling from one request's row must reach its siblings as well, since they divide the same
    // 75. With powers 2 and 2 each gets 75 * 2 / 4 = 37.5, so audi falls from 50 though only bmw
    // was changed.
    m_tree->FillPriority(Row("autoland", "Used", "bmw"));
    EXPECT_DOUBLE_EQ(37.5, Share(Row("autoland", "Used", "bmw")));
    EXPECT_DOUBLE_EQ(37.5, Share(Row("autoland", "Used", "audi")));
}

TEST_F(FilterTreeTest, WithEverySiteStoppedOnlyHiddenLocalSitesKeepTheGlobalShare)
{
    // Both sites are stopped before the tree is made. What is left is a monitored site of power 0
    // and a stopped one, so there is no power to divide by.
    m_autoland->SetEnabled(false);
    m_carmarket->SetEnabled(false);
    MakeTree();
    EXPECT_DOUBLE_EQ(0.0, Share(Row("global")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland")));

    ASSERT_TRUE(HideField()->SetValue(wxVariant(true)));
    // An invalid item stands for the root, so the shares of the whole tree are filled.
    m_tree->FillPriority(wxDataViewItem());
    EXPECT_DOUBLE_EQ(100.0, Share(Row("global")));
    EXPECT_DOUBLE_EQ(100.0, Share(Row("global", "Cars", "all cars")));

    // Turned off again: the shares are those of the switch being applied, not of the old value.
    ASSERT_TRUE(HideField()->SetValue(wxVariant(false)));
    // No FillPriority is called this time. The share can only have gone from 100 back to 0 through
    // what SetValue sets off in the tree.
    EXPECT_DOUBLE_EQ(0.0, Share(Row("global")));
}

TEST_F(FilterTreeTest, CountsComeFromTheCountersAndNewOffersMakeARowBold)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    // The first list holds the unread ids and the second all ids, so the page has 1 new offer of
    // 3.
    counters->InitCounts(m_used, Ids({7}), Ids({5, 6, 7}));
    counters->InitCounts(m_audi, Ids({}), Ids({5, 6}));
    MakeTree();
    // The counts of rows under a closed parent are not filled, so both levels are opened before
    // the refresh.
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    m_tree->FillStatistic(wxDataViewItem());

    // The site was given no ids of its own: it shows the 1 and 3 of its page. The ids 5 and 6,
    // held by the page and by audi, are counted once, or the total would be 5.
    EXPECT_EQ(1, New(Row("autoland")));
    EXPECT_EQ(3, Total(Row("autoland")));
    EXPECT_EQ(1, New(Row("autoland", "Used")));
    EXPECT_EQ(2, Total(Row("autoland", "Used", "audi")));
    // bmw has no record in the counters, which reads as 0 and not as an error.
    EXPECT_EQ(0, Total(Row("autoland", "Used", "bmw")));
    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    EXPECT_TRUE(store->GetBold(Row("autoland")));
    EXPECT_TRUE(store->GetBold(Row("autoland", "Used")));
    // Both of audi's offers, 5 and 6, are read already. Bold follows the row's own new count and
    // not that of its parent.
    EXPECT_FALSE(store->GetBold(Row("autoland", "Used", "audi")));

    // Only the id is given, with no node: the offer becomes read for the page and the site alike,
    // and both lose their bold at the next refresh.
    counters->ReadMessage(7);
    m_tree->FillStatistic(wxDataViewItem());
    EXPECT_FALSE(store->GetBold(Row("autoland")));
    EXPECT_FALSE(store->GetBold(Row("autoland", "Used")));
    Shoot(GetFrame());
}

TEST_F(FilterTreeTest, ExpandingASiteFillsOnlyTheRowsItShows)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    MakeTree();
    // The page's and the request's records are made after the tree, so the numbers seen later can
    // only come from the filling that an expansion starts.
    counters->InitCounts(m_used, Ids({7}), Ids({5, 6, 7}));
    counters->InitCounts(m_audi, Ids({}), Ids({5, 6}));
    EXPECT_EQ(0, Total(Row("autoland", "Used")));

    m_tree->Expand(Row("autoland"));
    // The filling does not happen inside Expand, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return Total(Row("autoland", "Used")) == 3; }));
    // The page stays collapsed: its requests are not counted yet.
    EXPECT_EQ(0, Total(Row("autoland", "Used", "audi")));

    m_tree->Expand(Row("autoland", "Used"));
    EXPECT_TRUE(WaitFor([&] { return Total(Row("autoland", "Used", "audi")) == 2; }));
}

/// What the changes below reach.
struct CountedNodes
{
    // The table of changes is built outside any test, where no fixture exists. Its functions
    // therefore get the nodes as arguments when the test runs. The pointers are borrowed from the
    // fixture.
    Core::WebSite* autoland;
    Core::WebPage* used;
    Core::SearchCriteria* audi;
    Core::SearchCriteria* bmw;
    Core::SearchCriteria* ford;
    /// A refresh of every shown row's counts, as a tick makes.
    std::function<void()> refresh;
};

/// A change of the counters between two refreshes of the tree's counts.
struct CountsChange
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // Runs on the state SetUp leaves, between the first filling of the counts and the last
    // refresh.
    std::function<void(const CountedNodes&, Core::CounterHash&)> change;
    /// A row the change reaches and what it shows afterwards: new and total.
    std::vector<wxString> row;
    long fresh;
    long total;
};

/// Every site and page open, counts shown; then one change of the counters and a refresh tick:
/// every row shows what reading its counter record afresh gives, as when each refresh read
/// every row.
class FilterTreeCountsTest : public FilterTreeTest, public ::testing::WithParamInterface<CountsChange>
{
protected:
    // Fills the counters so that the ids 5, 6 and 7 belong to both the global page and autoland's
    // page; a change by id then has rows to reach in two sites. At the start audi shows 0 new of
    // 2, bmw 1 of 1, ford 0 of 0, and the page "Used" 1 of 3.
    void SetUp() override
    {
        Core::CounterHash* counters = Core::CounterHash::GetInstance();
        for (Core::WebSite* site : {m_autoland, m_global, m_carmarket})
            counters->InitCounts(site);
        counters->InitCounts(m_cars, Ids({7}), Ids({5, 6, 7}));
        counters->InitCounts(m_allCars, Ids({7}), Ids({5, 6, 7}));
        counters->InitCounts(m_used, Ids({7}), Ids({5, 6, 7}));
        counters->InitCounts(m_audi, Ids({}), Ids({5, 6}));
        counters->InitCounts(m_bmw, Ids({7}), Ids({7}));
        counters->InitCounts(m_ford, Ids({}), Ids({}));
        MakeTree();
        // The rows must be open before FillStatistic, which passes over those inside closed nodes.
        ExpandAll();
        m_tree->FillStatistic(wxDataViewItem());
    }

    // Opens each site before its pages. Pump then lets the work queued by the expansions run, so
    // that it can't fill counts in the middle of a later step.
    void ExpandAll()
    {
        wxDataViewItemArray sites;
        m_tree->GetStore()->GetChildren(wxDataViewItem(), sites);
        for (const wxDataViewItem& site : sites)
        {
            m_tree->Expand(site);
            wxDataViewItemArray pages;
            m_tree->GetStore()->GetChildren(site, pages);
            for (const wxDataViewItem& page : pages)
                m_tree->Expand(page);
        }
        Pump();
    }

    /// Each row a user can reach against a fresh read of its record.
    void ExpectEveryShownRowMatchesTheCounters()
    {
        const Core::CounterHash* counters = Core::CounterHash::GetInstance();
        const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
        // The lambda gets itself as an argument because it can't name itself in its own body. It
        // has to return void, since ASSERT_TRUE leaves it with a bare return. Such a failure ends
        // only the level it happened on, and the callers go on with their other rows.
        const auto visit = [&](const wxDataViewItem& parent, const auto& self) -> void
        {
            wxDataViewItemArray children;
            store->GetChildren(parent, children);
            for (const wxDataViewItem& item : children)
            {
                const Core::CombinationCriteria* node = NodeOf(item);
                ASSERT_TRUE(node);
                Core::CounterHash::Counts counts{0, 0};
                // Sites, pages and requests have separate records, so the node's kind picks the
                // overload that reads them.
                if (node->IsSite())
                    counts = counters->GetMessageCount(node->GetSite());
                else if (node->IsPage())
                    counts = counters->GetMessageCount(node->GetPage());
                else
                    counts = counters->GetMessageCount(node->GetCriteria());
                EXPECT_EQ(static_cast<long>(counts.first), New(item)) << node->GetName();
                EXPECT_EQ(static_cast<long>(counts.second), Total(item)) << node->GetName();
                // Bold is checked along with the numbers: a row could show the right count and
                // still keep the font of the old one.
                EXPECT_EQ(counts.first > 0, store->GetBold(item)) << node->GetName();
                // Rows inside a closed node may lag behind the counters until it is opened, so
                // they are left out.
                if (m_tree->IsExpanded(item))
                    self(item, self);
            }
        };
        visit(wxDataViewItem(), visit);
    }

    // Takes one to three names: site, page, request. An empty string stands for a level that is
    // not given, and the first name must be there.
    wxDataViewItem NamedRow(const std::vector<wxString>& names) const
    {
        return Row(names[0], names.size() > 1 ? names[1] : wxString(), names.size() > 2 ? names[2] : wxString());
    }
};

TEST_P(FilterTreeCountsTest, EveryShownRowMatchesItsCounterAfterTheNextTick)
{
    const CountsChange& change = GetParam();
    // Makes sure that the starting counts are on show. Without them a row that was never filled
    // could pass for one that a change has brought to 0.
    ASSERT_EQ(1, New(Row("autoland", "Used", "bmw")));
    // The refresh function is for changes that need a tick halfway through. It captures the test
    // itself and must not be kept beyond this call.
    change.change(
        CountedNodes{m_autoland, m_used, m_audi, m_bmw, m_ford, [this] { m_tree->FillStatistic(wxDataViewItem()); }},
        *Core::CounterHash::GetInstance());
    m_tree->FillStatistic(wxDataViewItem());

    // The fixed numbers guard against the counters and the tree being wrong together, which the
    // comparison with the counters can't notice.
    EXPECT_EQ(change.fresh, New(NamedRow(change.row)));
    EXPECT_EQ(change.total, Total(NamedRow(change.row)));
    ExpectEveryShownRowMatchesTheCounters();
}

// Lists for the calls that change the counters. The lists given to InitCounts come from Ids
// instead.
Core::ArraySizeT Plain(std::initializer_list<size_t> values)
{
    Core::ArraySizeT ids;
    for (size_t value : values)
        ids.Add(value);
    return ids;
}

// Each entry starts from the state of SetUp and names one row with its expected counts. All the
// other open rows are compared with the counters too, so an entry picks the row that tells most
// about its change.
const std::vector<CountsChange> kCountsChanges{
    {"NewOffersOfARequest",
     [](const CountedNodes& f, Core::CounterHash& counters) {
         // audi had no new offers and a total of 2 (5 and 6); 8 and 9 make it 2 new of 4.
         counters.AddNewMessages(f.audi, Plain({8, 9}));
     },
     {"autoland", "Used", "audi"},
     2,
     4},
    {"NewOffersReachTheSiteAndTheGlobalPage",
     [](const CountedNodes& f, Core::CounterHash& counters) {
         // The same change seen from the other side: it is made on autoland's request, yet the
         // global page goes from 1 new of 3 to 3 new of 5.
         counters.AddNewMessages(f.audi, Plain({8, 9}));
     },
     {"global", "Cars"},
     3,
     5},
    {"ReadOne",
     [](const CountedNodes&, Core::CounterHash& counters) { counters.ReadMessage(7); },
     {"autoland", "Used", "bmw"},
     0,
     1},
    {"ReadMany",
     [](const CountedNodes&, Core::CounterHash& counters) {
         // 6 was read already, so only 7 changes. New falls from 1 to 0 and not below, and the
         // total stays 3.
         counters.ReadMessages(Plain({7, 6}));
     },
     {"autoland"},
     0,
     3},
    {"UnRead",
     [](const CountedNodes&, Core::CounterHash& counters) { counters.UnReadMessages(Plain({5})); },
     {"autoland", "Used", "audi"},
     1,
     2},
    {"DeleteFromThePage",
     [](const CountedNodes& f, Core::CounterHash& counters) { counters.DeleteMessage(f.used, Plain({7})); },
     {"autoland", "Used"},
     0,
     2},
    {"DeleteFromTheSite",
     [](const CountedNodes& f, Core::CounterHash& counters) {
         // The deletion names the site, but the request two levels down loses both of its offers,
         // 5 and 6.
         counters.DeleteMessage(f.autoland, Plain({5, 6}));
     },
     {"autoland", "Used", "audi"},
     0,
     0},
    {"RestoreDeleted",
     [](const CountedNodes& f, Core::CounterHash& counters)
     {
         // The offer is deleted through the page and restored by id alone. It has to return to the
         // request's row too, and still as unread, which gives bmw 1 new of 1 again.
         counters.DeleteMessage(f.used, Plain({7}));
         counters.RestoreMessage(Plain({7}));
     },
     {"autoland", "Used", "bmw"},
     1,
     1},
    {"RequestListsFollowTheLoadedOffers",
     [](const CountedNodes& f, Core::CounterHash& counters) { counters.InitCounts(f.audi, Ids({6}), Ids({6})); },
     {"autoland", "Used", "audi"},
     1,
     1},
    {"RemovedRequestCounter",
     [](const CountedNodes& f, Core::CounterHash& counters) { counters.RemoveCriteriaCounts(f.bmw); },
     {"autoland", "Used", "bmw"},
     0,
     0},
    {"EmptiedCounters",
     [](const CountedNodes& f, Core::CounterHash& counters)
     {
         // All records go and only the page gets a new one, so its row must drop from 1 of 3 to 0
         // of 1. The other rows have to notice that their records are gone.
         counters.Cliar();
         counters.InitCounts(f.used, Ids({}), Ids({1}));
     },
     {"autoland", "Used"},
     0,
     1},
    // A row whose request is stored under a new id reads that id's record from then on.
    {"RequestGivenAnotherId",
     [](const CountedNodes& f, Core::CounterHash& counters)
     {
         // The new id's record exists and the tree has looked since: only the id tells.
         const auto renumber = [&f](size_t id)
         {
             // Each renumbering makes both calls, SetNewId before SetId.
             f.ford->SetNewId();
             f.ford->SetId(id);
         };
         renumber(29);
         // This record is what the row must show in the end: 2 new of 3.
         counters.InitCounts(f.ford, Ids({1, 2}), Ids({1, 2, 3}));
         // Under id 23 the refresh takes in the changed counters. After the last renumbering no
         // counter changes any more, so a tree that only watched the counters would go on showing
         // the record of 23.
         renumber(23);
         f.refresh();
         renumber(29);
     },
     {"autoland", "Used", "ford"},
     2,
     3},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of CountsChange.
// Without it a failure would print the bytes of the struct.
void PrintTo(const CountsChange& param, std::ostream* out) { *out << param.name; }

// Replaces the running number in the test's name, so that a single change can be picked with a
// filter.
std::string CountsCaseName(const ::testing::TestParamInfo<CountsChange>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, FilterTreeCountsTest, ::testing::ValuesIn(kCountsChanges), CountsCaseName);

// A plain test on the parameterised fixture: it uses the state of SetUp but has no parameter, so
// it must not call GetParam.
TEST_F(FilterTreeCountsTest, RowsChangedWhileFoldedAreReadWhenShownAgain)
{
    m_tree->Collapse(Row("autoland", "Used"));
    Pump();
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    // Offer 8 takes the page from 3 to 4 and audi from 2 to 3. At this point only the page's row
    // is visible.
    counters->AddNewMessages(m_audi, Plain({8}));
    m_tree->FillStatistic(wxDataViewItem());
    EXPECT_EQ(4, Total(Row("autoland", "Used")));
    // A tick with nothing new, then the page opens: its requests show the offer.
    m_tree->FillStatistic(wxDataViewItem());
    // If a tick took the folded rows for up to date, audi would still show 2 here.
    m_tree->Expand(Row("autoland", "Used"));
    ASSERT_TRUE(WaitFor([&] { return Total(Row("autoland", "Used", "audi")) == 3; }));
    ExpectEveryShownRowMatchesTheCounters();
}

TEST_F(FilterTreeTest, HidingLocalSitesLeavesTheGlobalSiteAndShowingThemKeepsExpandedNodes)
{
    MakeTree();
    m_tree->Expand(Row("carmarket"));
    m_tree->Expand(Row("global"));
    Pump();
    // The active node lies in a site about to go.
    m_tree->ActivateItemByCriteria(std::make_unique<Core::CombinationCriteria>(m_autoland).get());
    EXPECT_TRUE(m_tree->GetActiveTreeItem().IsOk());

    ASSERT_TRUE(HideField()->SetValue(wxVariant(true)));
    EXPECT_EQ((std::vector<wxString>{"global"}), TopNames());
    // With its site gone the tree has no active row left, while GetActiveItem answers with the
    // global site, so its callers still get a node.
    EXPECT_FALSE(m_tree->GetActiveTreeItem().IsOk());
    EXPECT_EQ(Row("global"), m_tree->GetTopTreeItem());
    ASSERT_NE(nullptr, m_tree->GetActiveItem());
    EXPECT_EQ(m_global, m_tree->GetActiveItem()->GetSite());

    ASSERT_TRUE(HideField()->SetValue(wxVariant(false)));
    EXPECT_EQ((std::vector<wxString>{"autoland", "global", "carmarket", "closed", "empty"}), TopNames());
    // carmarket was removed together with its rows, so its open state has to be remembered apart
    // from them. autoland, never opened, must come back closed.
    EXPECT_TRUE(m_tree->IsExpanded(Row("carmarket")));
    EXPECT_TRUE(m_tree->IsExpanded(Row("global")));
    EXPECT_FALSE(m_tree->IsExpanded(Row("autoland")));
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland")));
    // The shares are filled again along with the rows. vw gets the whole 25 of its site.
    EXPECT_DOUBLE_EQ(25.0, Share(Row("carmarket", "Cars", "vw")));

    // Only a bool is a value of the switch.
    EXPECT_FALSE(m_tree->HideLocalSites(wxVariant("yes")));
    // The refused value leaves all five sites in place.
    EXPECT_EQ(5u, TopNames().size());
}

TEST_F(FilterTreeTest, HiddenLocalSitesAtFillingShowOnlyTheGlobalSiteAsTop)
{
    // Writes the value itself before there is a tree, so the switch is met at filling and not as a
    // change to existing rows.
    HideField()->GetValue() = wxVariant(true);
    MakeTree();
    EXPECT_EQ((std::vector<wxString>{"global"}), TopNames());
    EXPECT_EQ(Row("global"), m_tree->GetTopTreeItem());
    EXPECT_DOUBLE_EQ(100.0, Share(Row("global")));
}

TEST_F(FilterTreeTest, ActivatingAPageShowsItsOffersAndNamesItInTheCaption)
{
    // The first argument decides where the offer is listed: 200 puts it under autoland's page
    // "Used", 300 under carmarket.
    const size_t first = m_models.StoreOffer(200, 100, 0);
    const size_t second = m_models.StoreOffer(200, 100, 1);
    m_models.StoreOffer(300, 100, 0);
    MakeTree();
    // The focus brings the message screen into the container. Events and reads are then run to
    // their end, so that the page opened next starts from a quiet list.
    m_tree->SetFocus();
    Pump();
    WaitForRows();
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());

    m_tree->Expand(Row("autoland"));
    OpenRow(Row("autoland", "Used"));

    // This list object is refilled by later reads, so the pointer stays good for the checks after
    // the node is opened again.
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    ASSERT_NE(nullptr, items);
    EXPECT_NE(nullptr, items->Find(first));
    EXPECT_NE(nullptr, items->Find(second));
    EXPECT_EQ(items->GetGroupCount(), m_tree->GetMessageScreen()->GetItemsView(false)->GetItemCount());
    EXPECT_EQ("Used", m_tree->GetCaptionText());
    // The tree passes the caption on to the navigator besides keeping it for itself.
    EXPECT_EQ("Used", m_navigator->captions.back());
    EXPECT_EQ(Row("autoland", "Used"), m_tree->GetActiveTreeItem());

    // The same node again reads nothing: an offer stored meanwhile stays unseen.
    const size_t later = m_models.StoreOffer(200, 100, 0);
    OpenRow(Row("autoland", "Used"));
    EXPECT_EQ(nullptr, items->Find(later));
    Shoot(GetFrame());
}

/// The ids of the listed offers, in row order.
std::vector<size_t> ListedIds(const Core::CatalogItems& items)
{
    // GetCount includes the group rows, which hold no offer of their own and are left out here.
    std::vector<size_t> ids;
    for (size_t row = 0; row < items.GetCount(); ++row)
        if (!items[row]->IsGroup())
            ids.push_back(items[row]->GetItem()->GetId());
    return ids;
}

TEST_F(FilterTreeTest, OpeningANodeLeavesTheWindowFreeUntilItsRowsAreInAndTheNewestNodeWins)
{
    const size_t used = m_models.StoreOffer(200, 100, 0);
    const size_t market = m_models.StoreOffer(300, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("carmarket"));
    // Sends the activation by hand and returns without waiting for the rows, so the state during
    // the read can be looked at. OpenRow is for the steps that need the finished list.
    const auto activate = [this](const wxDataViewItem& item)
    {
        m_tree->Select(item);
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, item);
        m_tree->GetEventHandler()->ProcessEvent(event);
    };
    OpenRow(Row("autoland", "Used"));
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    ASSERT_EQ((std::vector<size_t>{used}), ListedIds(*items));

    // The click returns at once: the list keeps its rows and shows that it reads.
    UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
    activate(Row("carmarket"));
    EXPECT_TRUE(view->IsReadingRows());
    EXPECT_EQ((std::vector<size_t>{used}), ListedIds(*items));
    // A node opened before the first's rows came supersedes it.
    activate(Row("autoland", "Used"));
    WaitForRows();
    // carmarket was asked for first and "Used" after it, so only the rows of "Used" may be in the
    // list.
    EXPECT_EQ((std::vector<size_t>{used}), ListedIds(*items));
    EXPECT_EQ(Row("autoland", "Used"), m_tree->GetActiveTreeItem());
    // Gives the abandoned read of carmarket a chance to deliver. If it were taken, the list would
    // now hold the other offer.
    Pump();
    EXPECT_EQ((std::vector<size_t>{used}), ListedIds(*items)) << "the superseded read never lands";

    OpenRow(Row("carmarket"));
    EXPECT_EQ((std::vector<size_t>{market}), ListedIds(*items));
    EXPECT_EQ(items->GetGroupCount(), view->GetItemCount());
}

// Opening another request's list kept the row number selected in the previous list: the offer
// in that row of the new list was shown and marked read 1.25 s later, though the user never
// chose it (3 of 5 read offers of one session). A re-read of the same list selected row 0 in
// place of the chosen offer, whose row it no longer found.
TEST_F(FilterTreeTest, RegressionOnlyOffersTheUserChoseAreSelectedAndMarkedRead)
{
    std::vector<size_t> used;
    std::vector<size_t> market;
    for (int i = 0; i < 4; ++i)
    {
        used.push_back(m_models.StoreOffer(200, 100, 0));
        // Each list gets four offers, so a row number left over from one list would also point to
        // an offer in the other.
        market.push_back(m_models.StoreOffer(300, 100, 0));
    }
    MakeTree();
    // The page in front places its offer screen.
    m_tree->SetFocus();
    Pump();
    WaitForRows();
    for (const wxDataViewItem& row :
         {Row("autoland"), Row("autoland", "Used"), Row("carmarket"), Row("carmarket", "Cars")})
        m_tree->Expand(row);
    UI::MessagesScreen* screen = m_tree->GetMessageScreen();
    UI::MessagesView* view = screen->GetItemsView(false);
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    // Asks the database and not the list, as the mark counts only once it is stored. An offer that
    // is not found counts as unread.
    const auto isRead = [this](size_t id)
    {
        const std::unique_ptr<Core::CatalogItem> stored = Model().GetDataBaseProvider()->GetCatalogItemById(id);
        return stored && (stored->GetStateTypeId() & Core::CatalogItem::STATE_READ) != 0;
    };
    // Keeps the order of the ids it is given, so the expected lists below follow that order and
    // not the order of reading.
    const auto readOnes = [&](const std::vector<size_t>& ids)
    {
        std::vector<size_t> read;
        for (size_t id : ids)
            if (isRead(id))
                read.push_back(id);
        return read;
    };
    // Clicks the offer's row as the user does.
    const auto click = [&](size_t id)
    {
        const size_t row = items->GetItemPosition(items->Find(id));
        // A row outside the visible part has no rectangle to click, so it is scrolled into view
        // first and the layout is left to settle.
        view->GetBody()->ScrollToRow(row);
        Settle(GetFrame());
        const wxRect shown = view->GetBody()->GetItemRect(row);
        ASSERT_FALSE(shown.IsEmpty()) << "offer " << id << " is not shown";
        // Aims near the top of the row: 12 pixels down, or half the height if that is less. A row
        // 16 high is hit at 8, one 60 high at 12.
        Click(view->GetBody(), wxPoint(shown.x + 120, shown.y + std::min(shown.height / 2, 12)));
        // The selection may arrive after the click. It is compared by id, since the row number
        // alone would not show that the right offer was taken. A failed check ends only this
        // lambda, not the test.
        ASSERT_TRUE(WaitFor([&] { return view->GetSelectedCatalog() && view->GetSelectedCatalog()->GetId() == id; }))
            << "offer " << id << " in row " << row << ", selected "
            << (view->GetSelectedCatalog() ? view->GetSelectedCatalog()->GetId() : 0);
    };
    // What the read timer does when it fires now.
    const auto fireReadTimer = [&]
    {
        // The event carries the screen's own timer and goes straight to the handler, so nothing
        // has to wait for the delay.
        wxTimerEvent event(screen->GetReadTimer());
        screen->OnTimer(event);
    };

    OpenRow(Row("autoland", "Used", "audi"));
    ASSERT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ASSERT_GE(view->GetItemCount(), 4u);
    // 0 stands for an offer missing from the list, which the next check stops on.
    const size_t chosen = items->Find(used[2]) ? used[2] : 0;
    ASSERT_NE(0u, chosen);
    click(chosen);
    // Nothing fires the timer by hand here: the mark must come from the selection and the screen's
    // own timer.
    ASSERT_TRUE(WaitFor([&] { return isRead(chosen); }, 5000)) << "the chosen offer is marked read";

    OpenRow(Row("carmarket", "Cars", "vw"));
    ASSERT_NE(nullptr, items->Find(market[0]));
    // Lets late selection events arrive before the list is checked for having none.
    Pump();
    EXPECT_EQ(0u, view->GetSelectedCount()) << "no offer of the new list is selected";
    EXPECT_EQ(nullptr, view->GetSelectedCatalog());
    EXPECT_EQ(0u, screen->GetShownId());
    EXPECT_FALSE(screen->GetReadTimer().IsRunning());
    // Even a timer that fires now must find nothing to mark. This covers an event that was already
    // queued when the list changed.
    fireReadTimer();
    EXPECT_EQ(std::vector<size_t>{}, readOnes(market));

    // The list read again (new offers of the node) keeps the offer the user chose, by its id.
    OpenRow(Row("autoland", "Used", "audi"));
    const size_t second = used[1];
    click(second);
    // A new offer can move the chosen one to another row, so the selection has to be found again
    // by id after the re-read.
    m_models.StoreOffer(200, 100, 0);
    m_tree->UpdateMessageView();
    WaitForRows();
    Pump();
    ASSERT_NE(nullptr, view->GetSelectedCatalog());
    EXPECT_EQ(second, view->GetSelectedCatalog()->GetId());
    EXPECT_EQ(1u, view->GetSelectedCount());
    ASSERT_TRUE(WaitFor([&] { return isRead(second); }, 5000));
    // One more firing must not mark a further offer: used[0] and used[3] stay unread.
    fireReadTimer();
    EXPECT_EQ((std::vector<size_t>{second, chosen}), readOnes({used[0], used[1], used[2], used[3]}));
    EXPECT_EQ(std::vector<size_t>{}, readOnes(market));
}

TEST_F(FilterTreeTest, ASortOfANodesWholeListIsMadeInMemoryInTheStatementsOrder)
{
    std::vector<size_t> ids;
    // Two equal prices show how the sort treats a tie.
    for (double price : {300.0, 100.0, 200.0, 100.0})
    {
        ids.push_back(m_models.StoreOffer(200, 100, 0));
        // The price is written by SQL, straight into the stored row, and must be there before the
        // list is opened.
        ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery(
            wxString::Format("UPDATE CatalogItem SET price=%g WHERE catalogId=%zu;", price, ids.back())));
    }
    MakeTree();
    m_tree->Expand(Row("autoland"));
    OpenRow(Row("autoland", "Used"));
    // Stored behind the list's back: a re-read would list it.
    const size_t unseen = m_models.StoreOffer(200, 100, 0);

    UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
    wxListEvent click(wxEVT_LIST_COL_CLICK, view->GetId());
    // The view's columns are numbered one higher than the sort keys.
    click.m_col = 1 + Core::CatalogItems::SORT_PRICE;
    click.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(click);
    // The click returns at once; the rows held are sorted off the main thread, not read again.
    EXPECT_TRUE(view->IsReadingRows());
    WaitForRows();
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    // The prices run 100, 100, 200, 300. The two offers at 100 keep the order in which they were
    // stored, ids[1] before ids[3].
    EXPECT_EQ((std::vector<size_t>{ids[1], ids[3], ids[2], ids[0]}), ListedIds(*items));
    EXPECT_EQ(nullptr, items->Find(unseen)) << "the rows held are sorted, not read again";
    EXPECT_EQ(items->GetGroupCount(), view->GetItemCount());

    // With a filter the statement decides: the list is read again.
    items->GetFilter()->SetValue(Core::CatalogFilter::STATUS_NEW);
    view->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(view->IsReadingRows());
    WaitForRows();
    // The offer stored behind the list's back now turns up, which proves that the database was
    // read.
    EXPECT_NE(nullptr, items->Find(unseen));
}

// Delete or restore pressed while the list reads other rows, or sorts its own, is refused with
// a word: the rows shown may be another node's, or about to be rebuilt. Once the rows are in,
// the same key deletes.
TEST_F(FilterTreeTest, DeletingWhileRowsAreReadIsRefusedWithAWord)
{
    const size_t offer = m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("carmarket"));
    OpenRow(Row("autoland", "Used"));
    UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    ASSERT_NE(nullptr, items->Find(offer));
    wxListEvent sortClick(wxEVT_LIST_COL_CLICK, view->GetId());
    sortClick.m_col = 1 + Core::CatalogItems::SORT_PRICE;
    sortClick.SetEventObject(view);

    // The two ways into a running read: one will replace the rows with another node's, the other
    // will only reorder them. Both must block a deletion.
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"another node opened",
         [&]
         {
             m_tree->Select(Row("carmarket"));
             wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, Row("carmarket"));
             m_tree->GetEventHandler()->ProcessEvent(event);
         }},
        {"a header click", [&] { view->GetEventHandler()->ProcessEvent(sortClick); }},
    };
    for (const auto& [what, read] : reads)
    {
        SCOPED_TRACE(what);
        read();
        // Without a read still running, the refusal below would not be tested at all.
        ASSERT_TRUE(view->IsReadingRows());
        // Made anew in each round, so the count of shown messages starts from zero. The answer is
        // queued before DeleteItems, which opens the message.
        ModalAnswers answers;
        answers.Answer(wxID_OK);
        Core::ArraySizeT ids;
        ids.Add(offer);
        Core::ArraySizeT rows;
        // The old rows are still held during the read, so the offer has a position to pass on.
        rows.Add(items->GetItemPosition(items->Find(offer)));
        view->DeleteItems(&ids, rows);
        ASSERT_EQ(1u, answers.GetShown().size()) << "the user is told";
        EXPECT_TRUE(answers.GetShown()[0].message.Contains("being read")) << answers.GetShown()[0].message;
        WaitForRows();
        // The first case leaves carmarket open, where the offer would be missing anyway. Going
        // back to "Used" makes the check mean something.
        OpenRow(Row("autoland", "Used"));
        EXPECT_NE(nullptr, items->Find(offer)) << "nothing is deleted";
    }

    Core::ArraySizeT ids;
    ids.Add(offer);
    Core::ArraySizeT rows;
    rows.Add(items->GetItemPosition(items->Find(offer)));
    // The same call with the same offer, and no read running: now it goes through.
    view->DeleteItems(&ids, rows);
    EXPECT_EQ(nullptr, items->Find(offer));
}

TEST_F(FilterTreeTest, ActivationByNodeFindsTheGlobalCounterpartFirst)
{
    MakeTree();
    Core::CombinationCriteria page(m_used);
    m_tree->ActivateItemByCriteria(&page);
    // The page belongs to autoland, yet the global site's page is chosen, because counterparts
    // there are looked up before the node's own row.
    EXPECT_EQ(Row("global", "Cars"), m_tree->GetActiveTreeItem());
    EXPECT_EQ("Cars", m_tree->GetCaptionText());

    // A classifieds site has no counterpart: its own row.
    Core::CombinationCriteria site(m_carmarket);
    EXPECT_FALSE(m_tree->FindTreeItemByCriteriaInGlobal(&site).IsOk());
    m_tree->ActivateItemByCriteria(&site);
    EXPECT_EQ(Row("carmarket"), m_tree->GetActiveTreeItem());
    // The row that was active before is kept when another one takes its place.
    EXPECT_EQ(Row("global", "Cars"), m_tree->GetPreviousTreeItem());
    EXPECT_EQ("carmarket", m_tree->GetCaptionText());

    // A hidden per-site request is found through its parent.
    auto* child = new Core::SearchCriteria(99, "child", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, m_used, 11);
    // The parent is the only link to a visible row: the child itself has none, so the search goes
    // up to m_allCars and finds "all cars".
    child->SetParent(m_allCars);
    // The test owns the child. The owner is declared before the criteria that points to it, so the
    // child outlives that pointer.
    std::unique_ptr<Core::SearchCriteria> owned(child);
    Core::CombinationCriteria request(child);
    EXPECT_EQ(Row("global", "Cars", "all cars"), m_tree->FindTreeItemByCriteriaInGlobal(&request));
    EXPECT_EQ(Row("autoland", "Used", "audi"),
              m_tree->FindTreeItemByCriteria(std::make_unique<Core::CombinationCriteria>(m_audi).get()));

    Core::SearchCriteria stranger(77, "stranger", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, m_used, 0);
    Core::CombinationCriteria missing(&stranger);
    m_tree->ActivateItemByCriteria(&missing);
    // A node that has no row in the tree leaves the active row as it was.
    EXPECT_EQ(Row("carmarket"), m_tree->GetActiveTreeItem());
}

TEST_F(FilterTreeTest, ActivatingARequestWhoseListDiffersReadsItsCountersFromTheDatabaseNotFromRowsWithoutReadMarks)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    counters->InitCounts(m_used, Ids({}), Ids({}));
    // The record claims 3 offers, none of them new, with ids that are not taken from the stored
    // offers. Anything right in it later must have been read anew.
    counters->InitCounts(m_audi, Ids({}), Ids({1, 2, 3}));
    // The request's page holds an unread offer, a read one and an unread one in the bin.
    const size_t unread = m_models.StoreOffer(200, 100, 0);
    const size_t read = m_models.StoreOffer(200, 100, 1);
    const size_t binned = m_models.StoreOffer(200, 100, 2);
    MakeTree();
    // The list as a re-read leaves it: the list columns only, the read marks not yet loaded.
    Core::CombinationCriteria node(m_audi);
    ASSERT_TRUE(Model().RereadCatalogItems(&node, Core::CatalogItems::SORT_NONE, false));
    // The offer in the bin is left out of the list, so it holds 2 where the record says 3. That
    // difference is what makes UpdateStatistic read the record again.
    ASSERT_EQ(2u, Model().GetStorageData()->GetItems().GetCount());
    m_tree->UpdateStatistic(Row("autoland", "Used", "audi"));
    // One new of two, though the loaded rows carry no read marks. Counting those rows would have
    // made the read offer new as well.
    EXPECT_EQ(Core::CounterHash::Counts(1, 2), counters->GetMessageCount(m_audi));
    const std::optional<Core::MsgCounts> record = counters->GetMessageCounts(m_audi);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::vector<size_t>({unread}),
              std::vector<size_t>(record->GetNewCatalogIds().begin(), record->GetNewCatalogIds().end()));
    EXPECT_EQ(std::vector<size_t>({binned}),
              std::vector<size_t>(record->GetDeletedAllCatalogIds().begin(), record->GetDeletedAllCatalogIds().end()));
    // The read offer is in the full list and, by the check above, not among the new ones. Index
    // gives -1 for an id it can't find.
    EXPECT_NE(record->GetAllCatalogIds().Index(read), -1);
    EXPECT_EQ(1, New(Row("autoland", "Used", "audi")));
    EXPECT_EQ(2, Total(Row("autoland", "Used", "audi")));
    EXPECT_TRUE(m_tree->GetStore()->GetBold(Row("autoland", "Used", "audi")));

    // As many offers as counted: the lists stay.
    counters->InitCounts(m_audi, Ids({8}), Ids({8, 9}));
    // Only the numbers are compared, 2 held and 2 recorded. The ids 8 and 9 stay, although the
    // list holds other offers.
    m_tree->UpdateStatistic(Row("autoland", "Used", "audi"));
    EXPECT_EQ(Core::CounterHash::Counts(1, 2), counters->GetMessageCount(m_audi));
    EXPECT_EQ(1u, counters->GetMessageCounts(m_audi)->GetNewCatalogIds().GetCount());
    EXPECT_EQ(8u, counters->GetMessageCounts(m_audi)->GetNewCatalogIds()[0]);

    LogCapture log;
    // An item without data is only logged, and the call returns. The capture has to exist before
    // the call to see the message.
    m_tree->UpdateStatistic(wxDataViewItem());
    EXPECT_TRUE(log.Contains("FilterTree::UpdateStatistic data is null."));
}

TEST_F(FilterTreeTest, NewRatesReadTheActiveNodeAgainWhenTheTreeGetsTheFocus)
{
    const size_t first = m_models.StoreOffer(200, 100, 0);
    MakeTree();
    Core::CombinationCriteria page(m_used);
    m_tree->ActivateItemByCriteria(&page);
    WaitForRows();
    Core::CatalogItems* items = m_tree->GetControler()->GetItemsView();
    ASSERT_NE(nullptr, items->Find(first));
    const size_t later = m_models.StoreOffer(200, 100, 0);

    m_tree->SetFocus();
    WaitForRows();
    // The focus alone reads nothing, so the offer stored meanwhile stays out.
    EXPECT_EQ(nullptr, items->Find(later));
    Core::ExchangeRateInfo::GetInstance()->SetUpdated(true);
    m_tree->SetFocus();
    WaitForRows();
    EXPECT_NE(nullptr, items->Find(later));
    // The read uses up the flag, so the next focus does not read the same node again.
    EXPECT_FALSE(Core::ExchangeRateInfo::GetInstance()->WasUpdated());
    EXPECT_EQ(Row("global", "Cars"), m_tree->GetActiveTreeItem());
}

TEST_F(FilterTreeTest, DeletingOffersMovesThemToTheActiveNodesDeletedCounts)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    const size_t first = m_models.StoreOffer(200, 100, 0);
    const size_t second = m_models.StoreOffer(200, 100, 1);
    // One unread offer and one read one. Deleting the unread one has to change both the new count
    // and the total.
    counters->InitCounts(m_used, Ids({first}), Ids({first, second}));
    MakeTree();
    m_tree->Expand(Row("autoland"));
    OpenRow(Row("autoland", "Used"));

    Core::ArraySizeT ids;
    ids.Add(first);
    Core::ArraySizeT rows;
    rows.Add(0);
    // The ids say which offers to delete, and the rows say where they stand in the list.
    ASSERT_TRUE(m_tree->GetControler()->DeleteItems(ids, rows));
    EXPECT_EQ(Core::CounterHash::Counts(0, 1), counters->GetMessageCount(m_used));
    // The offer is still unread in the deleted counts, and it shows up at the site although it was
    // deleted in the page.
    EXPECT_EQ(Core::CounterHash::Counts(1, 1), counters->GetDeletedMessageCount(m_autoland));
    // No FillStatistic is called: the deletion itself brings the tree's row up to date.
    EXPECT_EQ(1, Total(Row("autoland", "Used")));
    EXPECT_FALSE(m_tree->GetStore()->GetBold(Row("autoland", "Used")));
}

TEST_F(FilterTreeTest, ColumnWidthsSortAndExpandedNodesSurviveARestart)
{
    MakeTree();
    m_tree->Expand(Row("carmarket"));
    m_tree->Expand(Row("carmarket", "Cars"));
    Pump();
    m_tree->GetColumn(1)->SetWidth(70);
    Settle(GetFrame());
    // Ends the first tree completely, so the second can only know what was stored outside it.
    DestroyTree();

    MakeTree();
    Pump();
    // Both levels must be open again. Opening the page alone would not show it under a closed
    // site.
    EXPECT_TRUE(m_tree->IsExpanded(Row("carmarket")));
    EXPECT_TRUE(m_tree->IsExpanded(Row("carmarket", "Cars")));
    EXPECT_FALSE(m_tree->IsExpanded(Row("autoland")));
    EXPECT_EQ(70, m_tree->GetColumn(1)->GetWidth());
}

} // namespace
} // namespace Dravnel::Test
