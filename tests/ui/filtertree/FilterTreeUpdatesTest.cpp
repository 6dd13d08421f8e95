/*
 * Follows offers on their way from the raising thread into the filter tree's list.
 * UpdateTreeAndScreen takes a batch and UpdateItemOnScreen a change to one offer; both only hand
 * their entry over. The event loop or a direct ProcessHandOver then applies the entries in arrival
 * order, parking offers of the active node in the cache of the item list, and a refresh tick moves
 * the parked ones into the list itself. The tests check each stage separately, so the order of
 * raising, waiting and ticking in them matters. They also cover request counters, slicing of large
 * bursts and raising from several threads.
 */
#include "FilterTreeFixture.h"
#include "core/model/StorageData.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItems.h"
#include "data/CatalogItemsInformation.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/IInformer.h"
#include "data/Inform.h"
#include "data/WebSite.h"
#include "support/LogCapture.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <thread>
#include <wx/eventfilter.h>

namespace Dravnel::Test
{
namespace
{

/// The notifier as the sink sees it: counts its wake-ups (on the adding thread).
class CountingInformer : public Core::IInformer
{
public:
    // The count is atomic because worker threads raise batches too, and it is held by reference so
    // that the fixture can read it without keeping a pointer to the informer.
    explicit CountingInformer(std::atomic<int>& count) : m_count(count) {}
    void ShowInformer() override { ++m_count; }

private:
    std::atomic<int>& m_count;
};

// Returns a heap object that the caller must place: Batch puts it in an array, the update tests
// hold it in a unique_ptr and only lend it to the tree.
CatalogItem* Offer(size_t id, const wxString& mark = "mark")
{
    auto* offer = new CatalogItem();
    offer->SetId(id);
    offer->SetMark(mark);
    offer->SetCurrencyId(801);
    return offer;
}

// An empty id list gives an empty array, not a null one; the two are raised as separate cases in
// ABatchWithoutOffersRaisesNoEventButReachesTheNotifier.
CatalogItemsInformation Batch(SearchCriteria* criteria, std::vector<size_t> ids)
{
    auto* items = new ArrayCatalogs();
    for (size_t id : ids)
        items->Add(Offer(id));
    return CatalogItemsInformation(criteria, items);
}

class FilterTreeUpdatesTest : public FilterTreeFixture
{
protected:
    // The constructor body runs after m_informed is initialised, so the informer never refers to a
    // counter that does not exist yet.
    FilterTreeUpdatesTest() { Core::Inform::GetInstance()->SetInformer(new CountingInformer(m_informed)); }
    ~FilterTreeUpdatesTest() override
    {
        // Inform is one shared instance, so batches left queued here would be counted by Queued()
        // in the next test.
        Core::Inform::GetInstance()->ClearCatalogInformation(Core::Inform::CLEAR_ALL, nullptr);
        // Detaches the informer while m_informed is still alive: members are destroyed only after
        // this body has run.
        Core::Inform::GetInstance()->SetInformer(nullptr);
    }

    // Selecting a row from code does not activate it, so the activation event is sent by hand.
    // ProcessEvent is synchronous: the handlers have run when this returns.
    void Activate(const wxDataViewItem& item)
    {
        m_tree->Select(item);
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, item);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    Core::CatalogItems& Items() { return Model().GetStorageData()->GetItems(); }
    // Counts batches, not offers: a batch of two and a batch of one give 2. The lock is needed
    // because worker threads can add while the test reads.
    size_t Queued()
    {
        wxCriticalSectionLocker lock(Core::Inform::GetInstance()->GetLock());
        return Core::Inform::GetInstance()->GetCatalogInformation().GetCount();
    }

    std::atomic<int> m_informed{0};
};

TEST_F(FilterTreeUpdatesTest, OffersOfTheActiveNodeAppearAfterTheNextTickAndOthersAreFreed)
{
    MakeTree();
    Activate(Row("autoland", "Used"));
    Tick();
    // Taken after the tick, so that a reload caused by the activation is not mistaken for one
    // caused by the batches.
    const size_t reloads = m_tree->GetReloadCount();

    CatalogItemsInformation own = Batch(m_audi, {501, 502});
    m_tree->UpdateTreeAndScreen(own);
    CatalogItemsInformation other = Batch(m_vw, {601});
    m_tree->UpdateTreeAndScreen(other);
    EXPECT_TRUE(m_tree->IsDirty());
    // The notifier is told of both batches, including the one for m_vw that the active page does
    // not show.
    EXPECT_EQ(2, m_informed.load());
    EXPECT_EQ(2u, Queued());
    // Nothing reached the list or a window on the raising thread.
    EXPECT_EQ(0, m_navigator->newOfferEvents.load());
    EXPECT_EQ(nullptr, Items().FindInCache(501));

    // One event comes per batch, also for the one whose offer is freed, hence 2. At this stage 501
    // is parked in the cache but is not yet in the list.
    ASSERT_TRUE(WaitFor([&] { return m_navigator->newOfferEvents.load() == 2; }));
    EXPECT_NE(nullptr, Items().FindInCache(501));
    EXPECT_EQ(nullptr, Items().FindInCache(601));
    EXPECT_EQ(nullptr, Items().Find(501));

    Tick();
    // Both offers of the batch arrive with a single reload, and the dirty flag is cleared by the
    // same tick.
    EXPECT_EQ(reloads + 1, m_tree->GetReloadCount());
    EXPECT_NE(nullptr, Items().Find(501));
    EXPECT_NE(nullptr, Items().Find(502));
    EXPECT_EQ(nullptr, Items().Find(601));
    EXPECT_FALSE(m_tree->IsDirty());
    EXPECT_EQ(0, m_navigator->offThreadEvents.load());

    // Nothing new: no reload.
    Tick();
    Tick();
    EXPECT_EQ(reloads + 1, m_tree->GetReloadCount());
}

TEST_F(FilterTreeUpdatesTest, OffersOneRequestFoundCountForTheOtherRequestsOfThePageThatTakeThem)
{
    // Stored by a run of "audi"; "bmw" and the disabled "ford" take every offer of the page
    // too, and so does a global request over every site's cars; "vw" searches another page.
    const size_t first = m_models.StoreOffer(200, 100, 0);
    const size_t second = m_models.StoreOffer(200, 100, 0);
    auto* everyCar = new Core::SearchCriteria(12, "every car", Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL, m_cars, 0);
    m_cars->GetCriterias().Add(everyCar);
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    for (Core::WebSite* site : {m_global, m_autoland, m_carmarket})
        counters->InitCounts(site);
    // The page, its "Used" node and "audi" start out already holding both ids, whereas the
    // requests below start empty. Any count those show later must therefore come from the batch.
    counters->InitCounts(m_cars, Ids({first, second}), Ids({first, second}));
    counters->InitCounts(m_used, Ids({first, second}), Ids({first, second}));
    counters->InitCounts(m_marketCars, Ids({}), Ids({}));
    counters->InitCounts(m_audi, Ids({first, second}), Ids({first, second}));
    for (Core::SearchCriteria* other : {m_bmw, m_ford, m_vw, everyCar})
        counters->InitCounts(other, Ids({}), Ids({}));
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Tick();
    EXPECT_EQ(0, Total(Row("autoland", "Used", "bmw")));

    CatalogItemsInformation batch = Batch(m_audi, {first, second});
    m_tree->UpdateTreeAndScreen(batch);
    ASSERT_TRUE(WaitFor([&] { return m_navigator->newOfferEvents.load() == 1; }));
    // "bmw" goes from (0, 0) to (2, 2) through a batch raised for "audi", while "audi" stays at
    // (2, 2) because it already held both ids.
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(m_bmw));
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(m_ford));
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(everyCar));
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(m_audi));
    EXPECT_EQ(Core::CounterHash::Counts(0, 0), counters->GetMessageCount(m_vw));
    EXPECT_EQ(Core::CounterHash::Counts(0, 0), counters->GetMessageCount(m_allCars))
        << "a local request of the global page";
    Tick();
    EXPECT_EQ(2, New(Row("autoland", "Used", "bmw")));
    EXPECT_EQ(2, Total(Row("autoland", "Used", "bmw")));

    // The same offers again (a later batch of another request): counted once.
    CatalogItemsInformation again = Batch(m_bmw, {first});
    m_tree->UpdateTreeAndScreen(again);
    // The event count is cumulative, so waiting for 2 makes sure the repeated batch has been
    // applied; checked earlier, the unchanged counts would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return m_navigator->newOfferEvents.load() == 2; }));
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(m_audi));
    EXPECT_EQ(Core::CounterHash::Counts(2, 2), counters->GetMessageCount(m_ford));
}

TEST_F(FilterTreeUpdatesTest, ABatchWithoutOffersRaisesNoEventButReachesTheNotifier)
{
    MakeTree();
    CatalogItemsInformation empty(m_audi, new ArrayCatalogs());
    m_tree->UpdateTreeAndScreen(empty);
    CatalogItemsInformation none(m_audi, nullptr);
    m_tree->UpdateTreeAndScreen(none);
    EXPECT_EQ(2, m_informed.load());
    EXPECT_TRUE(m_tree->IsDirty());
    // Gives a pending wake-up the chance to run first; without it the check for zero events would
    // pass simply because nothing had been processed.
    Pump();
    EXPECT_EQ(0, m_navigator->newOfferEvents.load());
    const size_t reloads = m_tree->GetReloadCount();
    Tick();
    // The tree was marked dirty by the batches even though they held no offers, so the tick still
    // reloads once.
    EXPECT_EQ(reloads + 1, m_tree->GetReloadCount());
}

TEST_F(FilterTreeUpdatesTest, BatchesFallUnderTheGlobalSiteTheGlobalPageAndTheParentRequest)
{
    MakeTree();
    // The test owns this request, since it is not added to the page's criteria. It is tied to the
    // global request by its parent alone, and the table below keeps only a raw pointer to it.
    auto child =
        std::make_unique<Core::SearchCriteria>(99, "child", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, m_used, 11);
    child->SetParent(m_allCars);
    struct Case
    {
        wxDataViewItem active;
        Core::SearchCriteria* criteria;
        // True when a batch for the criteria belongs to the active row. The loop checks it twice:
        // by where the offer ends up and by what IsActive answers.
        bool parked;
    };
    const std::vector<Case> cases = {
        {Row("global"), m_audi, true},                          // a classifieds request under the global site
        {Row("global", "Cars"), m_vw, true},                    // a request on the page's local counterpart
        {Row("global", "Cars", "all cars"), child.get(), true}, // the hidden per-site child
        {Row("global", "Cars", "all cars"), m_audi, false},
        {Row("autoland"), m_vw, false},
        {Row("carmarket", "Cars"), m_vw, true},
        {Row("autoland", "Used", "audi"), m_bmw, false},
    };
    size_t id = 700;
    for (const Case& test : cases)
    {
        Activate(test.active);
        // Each case gets an id of its own, 701 to 707, so an offer parked by an earlier case
        // cannot satisfy a later one.
        ++id;
        CatalogItemsInformation batch = Batch(test.criteria, {id});
        m_tree->UpdateTreeAndScreen(batch);
        // Applies the entry at once, without the event loop. No tick follows, so an accepted offer
        // is looked for in the cache.
        m_tree->ProcessHandOver();
        EXPECT_EQ(test.parked, Items().FindInCache(id) != nullptr)
            << m_tree->GetStore()->GetItemText(test.active) << " " << test.criteria->GetName();
        EXPECT_EQ(test.parked, m_tree->IsActive(test.criteria));
    }
}

TEST_F(FilterTreeUpdatesTest, UpdatesChangeTheListedOfferOrTheCachedOneInArrivalOrder)
{
    const size_t listed = m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->SetFocus();
    Settle(GetFrame());
    Activate(Row("autoland", "Used"));
    UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
    CatalogItem* shown = Items().Find(listed);
    ASSERT_NE(nullptr, shown);
    view->SetSelection(static_cast<int>(Items().GetItemPosition(shown)));
    std::vector<long> selects;
    // Records the code that each detail update carries. Skip lets the view's own handlers still
    // receive the event.
    view->Bind(wxEVT_LISTBOX,
               [&](wxCommandEvent& event)
               {
                   if (event.GetString() == "UpdateDetails")
                       selects.push_back(event.GetExtraLong());
                   event.Skip();
               });

    // Photos of the selected offer: the detail panes reload them (2).
    std::unique_ptr<CatalogItem> update(Offer(listed));
    update->SetImages("0;list;/tmp/imgs/;a;b");
    update->SetImage("list");
    update->SetProgressStateId(4);
    m_tree->UpdateItemOnScreen({update.get(), Core::CatalogItemInformation::CHANGE_PHOTOS});
    update->SetProgressStateId(5);
    m_tree->UpdateItemOnScreen({update.get(), Core::CatalogItemInformation::CHANGE_PICTURES});
    // The copy was taken at the call: the later state is not that of the first update.
    m_tree->ProcessHandOver();
    EXPECT_EQ("0;list;/tmp/imgs/;a;b", shown->GetImages());
    EXPECT_EQ("list", shown->GetImage());
    EXPECT_EQ(5, shown->GetProgressStateId());
    // Other detail updates may have been recorded before, so only the last two are compared: 2 for
    // the photos, then 1 for the pictures.
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(2, selects[selects.size() - 2]);
    EXPECT_EQ(1, selects.back());

    // An offer still in the cache gets the data; an unknown one is dropped.
    CatalogItemsInformation batch = Batch(m_audi, {900});
    m_tree->UpdateTreeAndScreen(batch);
    std::unique_ptr<CatalogItem> data(Offer(900, "volvo"));
    m_tree->UpdateItemOnScreen({data.get(), Core::CatalogItemInformation::CHANGE_DATA});
    std::unique_ptr<CatalogItem> unknown(Offer(12345, "none"));
    m_tree->UpdateItemOnScreen({unknown.get(), Core::CatalogItemInformation::CHANGE_DATA});
    // Must exist before the entries are applied, because the message about the dropped offer is
    // logged during ProcessHandOver.
    LogCapture log;
    m_tree->ProcessHandOver();
    ASSERT_NE(nullptr, Items().FindInCache(900));
    EXPECT_EQ("volvo", Items().FindInCache(900)->GetMark());
    // The dropped one is named at message level; no error is reported.
    std::vector<wxString> notFound;
    for (const wxString& text : log.Texts(wxLOG_Message))
        if (text.Contains("cannot find"))
            notFound.push_back(text);
    EXPECT_EQ((std::vector<wxString>{"FilterTree::UpdateItemOnScreen we cannot find catalog id:12345 in UI"}),
              notFound);
    EXPECT_TRUE(log.Texts(wxLOG_Error).empty());
}

TEST_F(FilterTreeUpdatesTest, ABurstIsAppliedInArrivalOrderWhileTheEventLoopKeepsRunning)
{
    MakeTree();
    Activate(Row("autoland", "Used"));
    // Each offer's batch, then its new data: applied out of order, the data would miss the
    // offer (not parked yet) and be dropped.
    const size_t listed = Items().GetCount();
    // Large enough that the entries are not applied in one go: 3000 rounds hand over a batch and
    // an update each, 6000 calls in all.
    constexpr size_t burst = 3000;
    for (size_t i = 0; i < burst; ++i)
    {
        CatalogItemsInformation batch = Batch(m_audi, {50000 + i});
        m_tree->UpdateTreeAndScreen(batch);
        std::unique_ptr<CatalogItem> data(Offer(50000 + i, "applied"));
        m_tree->UpdateItemOnScreen({data.get(), Core::CatalogItemInformation::CHANGE_DATA});
    }
    bool timerRanBetweenSlices = false;
    wxTimer probe;
    // The probe can only see a backlog above zero if the event loop gets control between two
    // slices. Were the whole burst applied in one call, each firing would find zero.
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { timerRanBetweenSlices |= m_tree->GetHandOverBacklog() > 0; });
    probe.Start(1);

    // Both must be empty: GetHandOver holds entries not yet taken over, the backlog those taken
    // but not yet applied. Testing one alone could end the wait too early.
    ASSERT_TRUE(
        WaitFor([&] { return m_tree->GetHandOverBacklog() == 0 && m_tree->GetHandOver().GetCount() == 0; }, 60000));
    probe.Stop();
    EXPECT_TRUE(timerRanBetweenSlices);
    // A slow run (under a sanitizer) may reach a refresh tick while the burst is applied,
    // which moves what is parked so far into the list.
    EXPECT_EQ(listed + burst, Items().GetCacheCount() + Items().GetCount());
    for (size_t i = 0; i < burst; ++i)
    {
        const CatalogItem* parked = Items().FindInCache(50000 + i);
        if (!parked)
            parked = Items().Find(50000 + i);
        ASSERT_NE(nullptr, parked) << i;
        EXPECT_EQ("applied", parked->GetMark()) << i;
    }
}

/// Holds back the tree's refresh ticks, so that only the wake-ups apply what is handed over.
class NoRefreshTicks : public wxEventFilter
{
public:
    // The filter applies to the whole application, so it is removed in the destructor, which also
    // runs when an assertion leaves the test early.
    NoRefreshTicks() { wxEvtHandler::AddFilter(this); }
    ~NoRefreshTicks() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        // Matched by id as well as type, because the test's own probe is a timer too and must get
        // through. Event_Ignore drops the event before any handler sees it; Event_Skip leaves it
        // to normal processing.
        if (event.GetEventType() == wxEVT_TIMER && event.GetId() == UI::FilterTree::ID_REFRESH_TIMER)
            return Event_Ignore;
        return Event_Skip;
    }
};

TEST_F(FilterTreeUpdatesTest, EntriesHandedOverWhileABacklogIsAppliedAreAppliedBeforeTheNextTick)
{
    MakeTree();
    Activate(Row("autoland", "Used"));
    NoRefreshTicks noTicks;
    // Hands over a batch of one and then its new data, so "applied" in the mark shows that both
    // entries were processed, and in that order.
    const auto hand = [&](size_t id)
    {
        CatalogItemsInformation batch = Batch(m_audi, {id});
        m_tree->UpdateTreeAndScreen(batch);
        std::unique_ptr<CatalogItem> data(Offer(id, "applied"));
        m_tree->UpdateItemOnScreen({data.get(), Core::CatalogItemInformation::CHANGE_DATA});
    };
    constexpr size_t burst = 3000;
    for (size_t i = 0; i < burst; ++i)
        hand(70000 + i);
    // More arrive while the first wake-up's backlog is still being applied: their own
    // wake-up then finds that backlog.
    constexpr size_t late = 20;
    bool handedLate = false;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   // Hands the late entries over once only, and only while a backlog exists; with
                   // an empty backlog the case under test would not arise.
                   if (handedLate || m_tree->GetHandOverBacklog() == 0)
                       return;
                   handedLate = true;
                   for (size_t i = 0; i < late; ++i)
                       hand(90000 + i);
               });
    probe.Start(1);

    // handedLate is part of the condition so that the wait cannot succeed before the late entries
    // have been handed over.
    ASSERT_TRUE(WaitFor(
        [&] { return handedLate && m_tree->GetHandOverBacklog() == 0 && m_tree->GetHandOver().GetCount() == 0; },
        60000));
    probe.Stop();
    // The exact cache count, 3020, holds because the refresh ticks are filtered out and nothing
    // moves on into the list.
    EXPECT_EQ(burst + late, Items().GetCacheCount());
    for (size_t i = 0; i < late; ++i)
    {
        const CatalogItem* parked = Items().FindInCache(90000 + i);
        ASSERT_NE(nullptr, parked) << i;
        EXPECT_EQ("applied", parked->GetMark()) << i;
    }
}

TEST_F(FilterTreeUpdatesTest, WorkersRaisingWhileNodesAreActivatedLoseNothingAndTouchNoWindow)
{
    MakeTree();
    m_tree->SetFocus();
    Activate(Row("autoland", "Used"));
    // Requests from different pages, so that whichever node is active, some batches belong to it
    // and others do not.
    const std::vector<Core::SearchCriteria*> requests = {m_audi, m_bmw, m_vw, m_allCars};
    constexpr size_t Threads = 8;
    constexpr size_t Batches = 125;
    std::atomic<size_t> done{0};
    std::vector<std::thread> workers;
    for (size_t t = 0; t < Threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                for (size_t i = 0; i < Batches; ++i)
                {
                    // Unique across threads, as a thread uses only 125 of its 1000 ids. Thread 3
                    // in round 7 raises 103007 for requests[10 % 4], which is m_vw.
                    const size_t id = 100000 + t * 1000 + i;
                    CatalogItemsInformation batch = Batch(requests[(t + i) % requests.size()], {id});
                    m_tree->UpdateTreeAndScreen(batch);
                    // Freed at the end of each round, right after the call, so the tree cannot
                    // rely on the lent object when it applies the update later.
                    std::unique_ptr<CatalogItem> lent(Offer(id, "updated"));
                    m_tree->UpdateItemOnScreen({lent.get(), Core::CatalogItemInformation::CHANGE_DATA});
                }
                ++done;
            });
    const std::vector<wxDataViewItem> nodes = {Row("autoland", "Used"), Row("global"), Row("carmarket"),
                                               Row("global", "Cars")};
    size_t round = 0;
    // Keeps changing the active node, ticking and pumping on the main thread while the workers
    // raise, so batches arrive under changing nodes.
    while (done.load() < Threads)
    {
        Activate(nodes[round++ % nodes.size()]);
        Tick();
        Pump();
    }
    for (std::thread& worker : workers)
        worker.join();
    // One event per batch whichever node was active: 8 threads times 125 batches make 1000. The
    // notifier and the queue must show the same number.
    ASSERT_TRUE(WaitFor([&] { return m_navigator->newOfferEvents.load() == static_cast<int>(Threads * Batches); }));
    EXPECT_EQ(0, m_navigator->offThreadEvents.load());
    EXPECT_EQ(static_cast<int>(Threads * Batches), m_informed.load());
    EXPECT_EQ(Threads * Batches, Queued());

    // The active node's offers are all listed after the next tick, with their update applied.
    Activate(Row("global"));
    // An "audi" batch falls under the global site row. There is no wait between raising and
    // ticking, so the tick has to take in what was handed over as well as list it.
    CatalogItemsInformation last = Batch(m_audi, {999999});
    m_tree->UpdateTreeAndScreen(last);
    Tick();
    ASSERT_NE(nullptr, Items().Find(999999));
    EXPECT_EQ(0u, m_tree->GetHandOver().GetCount());
    EXPECT_FALSE(Items().IsHash());
}

} // namespace
} // namespace Dravnel::Test
