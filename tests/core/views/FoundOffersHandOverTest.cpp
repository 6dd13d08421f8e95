/*
 * Checks a queue that carries found offers from worker threads to a reader, and the request record
 * copied out of search criteria. A batch gives up its offers to the queue, while an updated offer
 * is copied so that its lender can go on changing it. The wake-up callback runs when an arrival
 * finds the queue empty; Take empties it, so the next arrival wakes the reader again. Close drops
 * what is waiting and whatever comes later.
 */
#include "core/views/FoundOffersHandOver.h"

#include "SiteBuilder.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItemsInformation.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Dravnel::Test
{
namespace
{

using Core::FoundOffersEntry;
using Core::FoundOffersHandOver;

CatalogItem* Offer(size_t id)
{
    auto* offer = new CatalogItem();
    offer->SetId(id);
    return offer;
}

/// A batch of new offers with the given ids, as a command raises it.
CatalogItemsInformation Batch(SearchCriteria* criteria, std::initializer_list<size_t> ids)
{
    // Nothing here deletes the array: AddBatch takes it over and sets items to null.
    auto* items = new ArrayCatalogs();
    for (size_t id : ids)
        items->Add(Offer(id));
    return CatalogItemsInformation(criteria, items);
}

TEST(FoundOffersRequestTest, CopiesTheIdsThatDecideWhetherARequestFallsUnderANode)
{
    TestSites sites;
    // The parent sits on the global page and the child on another one, so hasParent and
    // hasGlobalPage are true for the child and false for the parent.
    std::unique_ptr<SearchCriteria> parent(SiteBuilder::MakeCriteria(sites.globalPage, 7, "all"));
    std::unique_ptr<SearchCriteria> child(SiteBuilder::MakeCriteria(sites.page, 9, "local"));
    child->SetParent(parent.get());

    const Core::FoundOffersRequest local = Core::FoundOffersRequest::Of(child.get());
    EXPECT_TRUE(local.known);
    EXPECT_EQ(9u, local.requestId);
    EXPECT_TRUE(local.hasParent);
    EXPECT_EQ(7u, local.parentId);
    EXPECT_EQ(200u, local.pageId);
    EXPECT_EQ(2u, local.siteId);
    EXPECT_TRUE(local.hasGlobalPage);
    EXPECT_EQ(100u, local.globalPageId);
    EXPECT_EQ(1u, local.globalSiteId);

    const Core::FoundOffersRequest global = Core::FoundOffersRequest::Of(parent.get());
    EXPECT_FALSE(global.hasParent);
    EXPECT_FALSE(global.hasGlobalPage);
    EXPECT_EQ(1u, global.siteId);
    EXPECT_FALSE(Core::FoundOffersRequest::Of(nullptr).known);
}

TEST(FoundOffersHandOverTest, TakesTheBatchOffersAndCopiesUpdatedOffers)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 5, "r"));
    int wakes = 0;
    FoundOffersHandOver handOver([&] { ++wakes; });

    CatalogItemsInformation batch = Batch(criteria.get(), {11, 12});
    // Read before AddBatch, which sets batch.items to null; the pointer later proves that the same
    // offer object came out, not a copy.
    CatalogItem* first = (*batch.items)[0];
    handOver.AddBatch(batch);
    EXPECT_EQ(nullptr, batch.items);
    EXPECT_EQ(criteria.get(), batch.criteria);

    // A batch without an array still counts as an arrival and comes out as an entry with no
    // offers, whereas the null update below leaves no entry: batch, empty batch and one update
    // make 3.
    CatalogItemsInformation empty(criteria.get(), nullptr);
    handOver.AddBatch(empty);

    std::unique_ptr<CatalogItem> lent(Offer(11));
    lent->SetProgressStateId(3);
    handOver.AddUpdate({lent.get(), Core::CatalogItemInformation::CHANGE_STATE});
    handOver.AddUpdate({nullptr, Core::CatalogItemInformation::CHANGE_STATE});

    EXPECT_EQ(1, wakes);
    EXPECT_EQ(3u, handOver.GetCount());
    std::deque<FoundOffersEntry> entries = handOver.Take();
    ASSERT_EQ(3u, entries.size());
    EXPECT_TRUE(entries[0].isBatch);
    ASSERT_EQ(2u, entries[0].offers.size());
    EXPECT_EQ(first, entries[0].offers[0].get());
    EXPECT_EQ(5u, entries[0].request.requestId);
    EXPECT_TRUE(entries[1].isBatch);
    EXPECT_TRUE(entries[1].offers.empty());
    EXPECT_FALSE(entries[2].isBatch);
    ASSERT_NE(nullptr, entries[2].offer);
    EXPECT_NE(lent.get(), entries[2].offer.get());
    EXPECT_EQ(3, entries[2].offer->GetProgressStateId());
    EXPECT_EQ(Core::CatalogItemInformation::CHANGE_STATE, entries[2].kind);

    // Emptied: the next arrival asks for a wake-up of its own.
    EXPECT_EQ(0u, handOver.GetCount());
    handOver.AddUpdate({lent.get(), Core::CatalogItemInformation::CHANGE_DATA});
    EXPECT_EQ(2, wakes);
    // The peak stays at the 3 entries that once waited together; Take does not reset it and the
    // one new update does not raise it.
    EXPECT_EQ(3u, handOver.GetPeak());
}

TEST(FoundOffersHandOverTest, AfterCloseArrivalsAreFreedAndWakeNobody)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 5, "r"));
    int wakes = 0;
    FoundOffersHandOver handOver([&] { ++wakes; });
    CatalogItemsInformation waiting = Batch(criteria.get(), {1});
    handOver.AddBatch(waiting);
    // Close empties the queue at once, so the waiting batch is never handed out. The one wake-up
    // counted at the end belongs to that batch.
    handOver.Close();
    EXPECT_EQ(0u, handOver.GetCount());

    CatalogItemsInformation late = Batch(criteria.get(), {2, 3});
    handOver.AddBatch(late);
    EXPECT_EQ(nullptr, late.items);
    EXPECT_EQ(0u, handOver.GetCount());
    EXPECT_EQ(1, wakes);
}

TEST(FoundOffersHandOverTest, WorkersAddingAtOnceLoseNothingAndKeepTheirOrder)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 5, "r"));
    std::atomic<int> wakes{0};
    FoundOffersHandOver handOver([&] { ++wakes; });
    constexpr size_t Threads = 8;
    constexpr size_t PerThread = 250;
    std::vector<std::vector<size_t>> seen(Threads);
    std::atomic<bool> done{false};
    size_t taken = 0;
    std::thread reader(
        [&]
        {
            const auto drain = [&]
            {
                for (FoundOffersEntry& entry : handOver.Take())
                {
                    const size_t id = entry.isBatch ? entry.offers[0]->GetId() : entry.offer->GetId();
                    // Ids carry worker and step: worker 3 at step 7 sends 300007, which goes to
                    // seen[3] as 7. This holds while PerThread stays below 100000.
                    seen[id / 100000].push_back(id % 100000);
                    ++taken;
                }
            };
            while (!done)
                drain();
            // An entry may arrive after the loop's last Take but before done is seen as true, so
            // one more pass is needed.
            drain();
        });
    std::vector<std::thread> workers;
    for (size_t t = 0; t < Threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                std::unique_ptr<CatalogItem> lent(Offer(0));
                for (size_t i = 0; i < PerThread; ++i)
                {
                    const size_t id = t * 100000 + i;
                    if (i % 2)
                    {
                        // One offer is reused for all updates of this worker; a queue that kept
                        // the pointer instead of a copy would show later ids.
                        lent->SetId(id);
                        handOver.AddUpdate({lent.get(), Core::CatalogItemInformation::CHANGE_PICTURES});
                    }
                    else
                    {
                        CatalogItemsInformation batch = Batch(criteria.get(), {id});
                        handOver.AddBatch(batch);
                    }
                }
            });
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    reader.join();

    EXPECT_EQ(Threads * PerThread, taken);
    for (const std::vector<size_t>& ids : seen)
    {
        ASSERT_EQ(PerThread, ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(i, ids[i]);
    }
    // How many wake-ups there are depends on how often the reader empties the queue in between, so
    // only bounds can be checked; the peak cannot pass 8 * 250 = 2000.
    EXPECT_GE(wakes.load(), 1);
    EXPECT_LE(handOver.GetPeak(), Threads * PerThread);
}

} // namespace
} // namespace Dravnel::Test
