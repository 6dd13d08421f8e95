/*
 * Checks the queue that holds batches of found offers until they have been both shown and mailed.
 * A batch is handed over on being added, wakes the informer and updates the tool-tip count;
 * marking calls then set its two flags, and a batch with both set leaves the queue. A limit on
 * kept offers frees the oldest copies first but keeps their counts, and batches left without
 * copies are folded together by request and flags. The fixture takes the shared instance and
 * deletes it after each test. The last tests cover messages, a removed informer and batch cloning.
 */
#include "InformFixture.h"
#include "data/ArraySizeT.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace Dravnel::Test
{
namespace
{

/// The sink with a notifier that only counts, and three queued batches A {1, 2}, B {3}
/// and C {4, 5}, oldest first.
using InformTest = InformFixture;

// The batches belong to the queue once they are added, so a test may use a, b or c only while that
// batch is still queued.
class InformQueueTest : public InformFixture
{
protected:
    InformQueueTest()
    {
        // Set before the first batch is added. With the informer in place by default, each batch
        // would be marked as shown at once and the flags would not start out clear.
        inform->SetInformer(new CountingInformer(&shows));
        a = Batch({1, 2});
        b = Batch({3});
        c = Batch({4, 5});
        for (CatalogItemsInformation* batch : {a, b, c})
            inform->AddCatalogInformation(batch);
    }

    /// The queue's flags oldest first: "s" shown, "m" mailed, "-" not.
    wxString Flags()
    {
        // Holds the queue's lock for the whole walk, as the batches must not change or go away
        // while their flags are read.
        wxCriticalSectionLocker locker(inform->GetLock());
        wxString flags;
        for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
            flags << (flags.empty() ? "" : " ") << (batch->shown ? "s" : "-") << (batch->mailed ? "m" : "-");
        return flags;
    }

    // A batch is identified by its first offer when mailing is marked. The batch must still have
    // its copies, because its item list is null once the limit has freed them.
    static const CatalogItem* First(const CatalogItemsInformation* batch) { return (*batch->items)[0]; }

    int shows = 0;
    CatalogItemsInformation* a;
    CatalogItemsInformation* b;
    CatalogItemsInformation* c;
};

TEST_F(InformQueueTest, AdditionsAreQueuedAndCounted)
{
    EXPECT_EQ(3u, inform->GetCount());
    EXPECT_EQ(a, (*inform)[0]);
    EXPECT_EQ(c, (*inform)[2]);
    // One wake-up per batch, not per offer; the tool tip counts the offers, 2 + 1 + 2 = 5.
    EXPECT_EQ(3, shows);
    EXPECT_EQ(Inform::ACTIVE_CATALOG, inform->GetLastActive());
    EXPECT_EQ("5 cars were found", toolTip.Last());
    for (const wxString& title : toolTip.Titles())
        EXPECT_TRUE(title.empty());
}

TEST_F(InformQueueTest, MailedWithTheNewestFirstOfferMarksAll)
{
    // False means that no batch is waiting behind the one just mailed. The mark goes back from C
    // over B and A.
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, First(c)));
    EXPECT_EQ("-m -m -m", Flags());
}

TEST_F(InformQueueTest, MailedWithAnOlderOfferLeavesLaterBatchesWaiting)
{
    // A and B are mailed. C is newer than the given offer, so it keeps its flag clear and the call
    // returns true to say that something still waits.
    EXPECT_TRUE(inform->ClearCatalogInformation(Inform::MARK_MAILED, First(b)));
    EXPECT_EQ("-m -m --", Flags());

    // Shown walks back over all three; A and B, now shown and mailed, leave the queue.
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr));
    ASSERT_EQ(1u, inform->GetCount());
    EXPECT_EQ(c, (*inform)[0]);
    EXPECT_EQ("s-", Flags());
}

TEST_F(InformQueueTest, MarkingStopsAtTheFirstBatchAlreadyMarked)
{
    // The walk goes from the newest batch to the oldest and ends at the first one already marked.
    // C is marked, so A and B are not reached.
    c->shown = true;
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr));
    EXPECT_EQ("-- -- s-", Flags());

    // Setting both flags by hand does not remove C; the next marking call does. That call stops at
    // C straight away, so A stays unmailed behind it.
    c->mailed = true;
    b->mailed = true;
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr));
    EXPECT_EQ("-- -m", Flags()) << "C, shown and mailed, is purged; nothing else changes";
}

TEST_F(InformQueueTest, MailedWithAnOfferThatStartsNoBatchMarksNothing)
{
    // An offer that starts no batch gives no place to mark up to. Nothing is marked, and the
    // result is true because the batches still wait.
    CatalogItem stranger;
    EXPECT_TRUE(inform->ClearCatalogInformation(Inform::MARK_MAILED, &stranger));
    // The second offer of C does not start a batch either.
    EXPECT_TRUE(inform->ClearCatalogInformation(Inform::MARK_MAILED, (*c->items)[1]));
    EXPECT_EQ("-- -- --", Flags());
}

TEST_F(InformQueueTest, ClearingNeverRecountsTheToolTip)
{
    // Remembers how many texts there were, so that the end of the test can show that only the one
    // addition wrote a new one.
    const size_t texts = toolTip.Texts().size();
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr));
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr));
    EXPECT_EQ(0u, inform->GetCount());
    inform->AddCatalogInformation(Batch({6}));
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::CLEAR_ALL, nullptr));
    EXPECT_EQ(0u, inform->GetCount());
    EXPECT_EQ(texts + 1, toolTip.Texts().size());
    // The count starts again at 1 because the five earlier offers left the queue together with
    // their batches.
    EXPECT_EQ("1 cars were found", toolTip.Last());
}

TEST_F(InformQueueTest, RemovingOffersDropsEmptiedBatchesAndRecounts)
{
    ArraySizeT ids;
    // Offer 3 is all that B holds, so B goes. Offer 4 is one of two in C, which stays with offer
    // 5, and 99 is in no batch. That leaves 2 + 1 = 3 offers.
    for (size_t id : {3, 4, 99})
        ids.Add(id);
    inform->RemoveDataFromCatalogInformation(ids);

    ASSERT_EQ(2u, inform->GetCount());
    EXPECT_EQ(a, (*inform)[0]);
    EXPECT_EQ(c, (*inform)[1]);
    ASSERT_EQ(1u, c->items->GetCount());
    EXPECT_EQ(5u, (*c->items)[0]->GetId());
    EXPECT_EQ("3 cars were found", toolTip.Last());
}

TEST_F(InformQueueTest, BeyondTheLimitTheOldestCopiesGoAndTheirCountsStay)
{
    // Five copies are kept and three allowed. Freeing the two of A is enough, and A stays queued
    // so that its offers are still counted.
    inform->SetKeptOffersLimit(3);
    // A {1, 2} is freed; B {3} and C {4, 5} fit.
    EXPECT_EQ(3u, inform->GetKeptOffers());
    EXPECT_EQ(nullptr, a->items);
    EXPECT_EQ(2u, a->GetCount());
    EXPECT_EQ(0u, a->GetKeptCount());
    EXPECT_EQ(3u, inform->GetCount());

    // Another batch of the same request: B goes, folded into A (both without copies, same
    // request, same flags), so the queue stays short and the counts stay right.
    inform->AddCatalogInformation(Batch({6}));
    EXPECT_EQ(3u, inform->GetKeptOffers());
    ASSERT_EQ(3u, inform->GetCount());
    // The new offer makes four copies, so B gives up its one, and its count joins A's: 2 + 1 = 3.
    // With C's 2 and the new 1, the total is 6.
    EXPECT_EQ(3u, (*inform)[0]->GetCount());
    EXPECT_EQ(0u, (*inform)[0]->GetKeptCount());
    EXPECT_EQ("6 cars were found", toolTip.Last());
    size_t total = 0;
    for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
        total += batch->GetCount();
    EXPECT_EQ(6u, total);

    // Mailing with the newest batch's first offer still finds it and marks everything.
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, First((*inform)[2])));
    EXPECT_EQ("-m -m -m", Flags());
}

TEST_F(InformQueueTest, BatchesWithoutCopiesFoldOnlyWithTheSameRequestAndState)
{
    {
        // Marks the batches while the queue's lock is held, which works because a
        // wxCriticalSection may by default be entered again by the thread that owns it.
        wxCriticalSectionLocker locker(inform->GetLock());
        inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr);
    }
    // Shown batches without copies, and an empty batch of another request that is not.
    auto* other = Batch({});
    // The batch is not queued yet, so its criteria still belong to the test and must be freed
    // before they are replaced.
    delete other->criteria;
    other->criteria = SiteBuilder::MakeCriteria(sites.page, 8, "Other");
    inform->AddCatalogInformation(other);
    inform->AddCatalogInformation(Batch({}));
    // The last empty batch has the same request 7 as A, B and C but has not been shown, so its
    // state alone keeps it from joining them.
    inform->SetKeptOffersLimit(0);
    // A, B and C (shown, request 7) fold into one; the empty batches keep theirs.
    EXPECT_EQ("s- -- --", Flags());
    EXPECT_EQ(5u, (*inform)[0]->GetCount());
    EXPECT_EQ(0u, inform->GetKeptOffers());
}

TEST_F(InformQueueTest, CountsAndFoldingHoldThroughMixedOperations)
{
    // The sink keeps its totals as batches come and go; they must match a walk of the
    // queue, and batches without copies must stay one per request and state.
    struct Walk
    {
        size_t kept = 0;
        size_t found = 0;
        bool foldedTwice = false;
    };
    // Works out the totals from the queue itself, taking the lock for the time of the walk.
    auto walk = [this]
    {
        Walk result;
        std::set<std::tuple<size_t, bool, bool>> copyless;
        wxCriticalSectionLocker locker(inform->GetLock());
        for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
        {
            result.kept += batch->GetKeptCount();
            result.found += batch->GetCount();
            // Only batches without copies go into the set. If the same request and flags are
            // already there, the insertion fails, which means that two batches should have been
            // one.
            if (batch->GetKeptCount() == 0 &&
                !copyless.emplace(batch->criteria->GetId(), batch->shown, batch->mailed).second)
                result.foldedTwice = true;
        }
        return result;
    };
    std::mt19937 random(7);
    size_t nextId = 100;
    size_t limit = Inform::DefaultKeptOffersLimit;
    for (int step = 0; step < 3000; ++step)
    {
        const Walk before = walk();
        // Of 20 outcomes, 14 add a batch, two change the limit, and the other four mark as shown,
        // mark as mailed, mail up to a chosen batch or remove offers.
        const unsigned operation = random() % 20;
        if (operation < 14)
        {
            auto* batch = Batch({});
            // Just twelve request ids, so batches of the same request meet often and have reason
            // to fold.
            batch->criteria->SetId(1 + random() % 12);
            const size_t size = random() % 4;
            for (size_t i = 0; i < size; ++i)
            {
                auto* offer = new CatalogItem();
                offer->SetId(nextId++);
                batch->items->Add(offer);
            }
            inform->AddCatalogInformation(batch);
            // The found count grows by the full size even if the limit frees copies in the same
            // call, since freed copies are still counted.
            ASSERT_EQ(before.found + size, walk().found) << "step " << step;
        }
        else if (operation == 14)
            inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr);
        else if (operation == 15)
            inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr);
        else if (operation == 16)
        {
            // Mailed up to some batch still holding copies, as a digest marks.
            wxCriticalSectionLocker locker(inform->GetLock());
            const CatalogInformationArray& batches = inform->GetCatalogInformation();
            if (!batches.IsEmpty())
            {
                const CatalogItemsInformation* batch = batches[random() % batches.GetCount()];
                // A batch without copies has no first offer to mark up to, and its item list may
                // be null.
                if (batch->GetKeptCount() > 0)
                    inform->ClearCatalogInformation(Inform::MARK_MAILED, (*batch->items)[0]);
            }
        }
        else if (operation == 17)
        {
            ArraySizeT ids;
            // Picks from the 40 ids handed out last. Some may be repeated or already gone, and
            // early in the run some were never used.
            for (int i = 0; i < 5; ++i)
                ids.Add(nextId - 1 - random() % 40);
            inform->RemoveDataFromCatalogInformation(ids);
        }
        else
        {
            limit = random() % 30;
            inform->SetKeptOffersLimit(limit);
        }
        const Walk after = walk();
        ASSERT_EQ(after.kept, inform->GetKeptOffers()) << "step " << step;
        ASSERT_LE(after.kept, limit) << "step " << step;
        ASSERT_FALSE(after.foldedTwice) << "step " << step;
        // Asks for a fresh text, because clearing does not rewrite the tool tip and the last one
        // could show an older count.
        inform->BuildToolTipInfo();
        ASSERT_EQ(wxString::Format("%zu cars were found", after.found), toolTip.Last()) << "step " << step;
    }
}

TEST_F(InformTest, EmptyQueueMarksNothing)
{
    int calls = 0;
    inform->SetInformer(new CountingInformer(&calls));
    CatalogItem offer;
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr));
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr));
    // With nothing queued, even an unknown offer returns false, as no batch is left waiting.
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, &offer));
}

TEST_F(InformTest, MessagesReplaceThePendingTextAndWakeTheInformer)
{
    int calls = 0;
    inform->SetInformer(new CountingInformer(&calls));

    inform->AddErrorMessage("first failure");
    inform->AddErrorMessage("second failure");
    EXPECT_EQ("second failure", inform->GetErrorMessage());
    EXPECT_EQ(Inform::ACTIVE_ERROR, inform->GetLastActive());
    EXPECT_EQ("second failure", toolTip.Last());

    inform->AddInformationMessage("rates updated");
    EXPECT_EQ("rates updated", inform->GetInformationMessage());
    // Errors and information are held apart, so a new information text does not replace the
    // pending error.
    EXPECT_EQ("second failure", inform->GetErrorMessage());
    EXPECT_EQ(Inform::ACTIVE_INFORMATION, inform->GetLastActive());
    EXPECT_EQ("rates updated", toolTip.Last());
    // The replaced error woke the informer as well: two errors and one information text make three
    // calls.
    EXPECT_EQ(3, calls);

    inform->ClearErrorMessage();
    inform->ClearInformationMessage();
    EXPECT_TRUE(inform->GetErrorMessage().empty());
    EXPECT_TRUE(inform->GetInformationMessage().empty());
}

// Regression: a batch added after the notifier went away (during shut-down) was neither
// queued nor freed.
TEST_F(InformTest, WithoutInformerBatchesAreFreedAndTextsIgnored)
{
    inform->RemoveInformer();
    // The test keeps no pointer to this batch, so the sink has to free it even though it does not
    // queue it.
    inform->AddCatalogInformation(Batch({1, 2}));
    inform->AddErrorMessage("lost");
    inform->AddInformationMessage("lost too");

    EXPECT_EQ(0u, inform->GetCount());
    EXPECT_TRUE(inform->GetErrorMessage().empty());
    EXPECT_TRUE(inform->GetInformationMessage().empty());
    EXPECT_EQ(Inform::ACTIVE_NONE, inform->GetLastActive());
    EXPECT_TRUE(toolTip.Texts().empty());
}

TEST_F(InformTest, BaseInformerLogsTextsAndMarksBatchesShown)
{
    LogCapture log;
    // The texts contain format signs on purpose. They must reach the log as plain text, because
    // using them as a format would read arguments that do not exist.
    inform->AddErrorMessage("100% %s failed");
    inform->AddInformationMessage("rates %d updated");
    inform->AddCatalogInformation(Batch({1}));

    EXPECT_EQ(std::vector<wxString>{"100% %s failed"}, log.Texts(wxLOG_Error));
    EXPECT_EQ(std::vector<wxString>{"rates %d updated"}, log.Texts(wxLOG_Message));
    EXPECT_TRUE(inform->GetErrorMessage().empty());
    EXPECT_TRUE(inform->GetInformationMessage().empty());

    // Shown at once, but kept until it is mailed too.
    ASSERT_EQ(1u, inform->GetCount());
    EXPECT_TRUE(inform->GetCatalogInformation()[0]->shown);
    EXPECT_FALSE(inform->GetCatalogInformation()[0]->mailed);
    // Mailing sets the second flag, so the batch that was already shown leaves the queue.
    EXPECT_FALSE(inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr));
    EXPECT_EQ(0u, inform->GetCount());
}

TEST_F(InformTest, CloneCopiesCriteriaAndOffersWithClearFlags)
{
    // This batch is never queued, so it stays with the test. The smart pointer frees only the
    // record; its offers and criteria are deleted by hand at the end.
    std::unique_ptr<CatalogItemsInformation> batch(Batch({1, 2}));
    // Set on the original so that the clear flags of the copy prove something.
    batch->shown = batch->mailed = true;
    std::unique_ptr<CatalogItemsInformation> copy(batch->Clone());

    ASSERT_NE(nullptr, copy->criteria);
    EXPECT_NE(batch->criteria, copy->criteria);
    EXPECT_EQ(7u, copy->criteria->GetId());
    EXPECT_EQ(batch->criteria->GetParameters().GetCount(), copy->criteria->GetParameters().GetCount());
    ASSERT_EQ(2u, copy->GetCount());
    for (size_t i = 0; i < 2; ++i)
    {
        // Different objects with the same id: the offers are copied, not shared.
        EXPECT_NE((*batch->items)[i], (*copy->items)[i]);
        EXPECT_EQ((*batch->items)[i]->GetId(), (*copy->items)[i]->GetId());
        EXPECT_EQ("AUDI", (*copy->items)[i]->GetMark());
    }
    EXPECT_FALSE(copy->shown);
    EXPECT_FALSE(copy->mailed);

    for (CatalogItemsInformation* owned : {batch.get(), copy.get()})
    {
        owned->DeleteOffers();
        delete owned->criteria;
    }
}

TEST_F(InformTest, CloneOutlivesTheOffersAndCriteriaOfItsOriginal)
{
    // The ids are out of order on purpose, to show that the copy keeps the order of the batch
    // instead of sorting it.
    std::unique_ptr<CatalogItemsInformation> batch(Batch({3, 1, 2}));
    std::unique_ptr<CatalogItemsInformation> copy(batch->Clone());
    batch->DeleteOffers();
    delete batch->criteria;
    // Cleared so that the record does not keep a pointer to freed criteria.
    batch->criteria = nullptr;

    // Read under the address sanitizer: a shared offer or criteria would be freed memory.
    ASSERT_EQ(3u, copy->GetCount());
    EXPECT_EQ(3u, (*copy->items)[0]->GetId());
    EXPECT_EQ(1u, (*copy->items)[1]->GetId());
    EXPECT_EQ(2u, (*copy->items)[2]->GetId());
    EXPECT_EQ("AUDI", (*copy->items)[2]->GetMark());
    EXPECT_EQ(7u, copy->criteria->GetId());

    copy->DeleteOffers();
    delete copy->criteria;
}

} // namespace
} // namespace Dravnel::Test
