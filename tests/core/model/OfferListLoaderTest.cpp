#include "core/model/OfferListLoader.h"

#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "database/DataBaseProvider.h"
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace Dravnel::Test
{

namespace
{

using Core::CatalogItems;
using Core::OfferListLoader;

/// An offer that reports when it is freed.
class TracedOffer : public Core::CatalogItem
{
public:
    explicit TracedOffer(std::atomic<bool>& freed) : m_freed(freed) { SetId(1); }
    ~TracedOffer() override { m_freed = true; }

private:
    std::atomic<bool>& m_freed;
};

constexpr std::chrono::seconds patience(20);

/// Waits until `ready` holds, polling a state the loader's thread changes; false after the
/// patience ran out.
template <class Ready> bool AwaitState(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!ready())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// A read superseded after its statement (here, while it sorts its rows) learns of it and stops;
// its answer never comes, and its rows are freed after the newer read, which does not wait for
// them.
TEST(OfferListLoader, AReadSupersededAfterItsStatementStopsAndIsFreedAfterTheNewerRead)
{
    TempDir dir;
    Core::DataBaseProvider provider(dir.File("dravnel.db"));
    OfferListLoader loader(provider);

    std::atomic<bool> firstFreed{false};
    std::atomic<bool> firstStopped{false};
    std::atomic<bool> firstAnswered{false};
    std::promise<void> firstRuns;
    loader.Read(
        [&](CatalogItems& rows, const std::function<bool()>& superseded)
        {
            rows.Add(new TracedOffer(firstFreed));
            firstRuns.set_value();
            firstStopped = AwaitState(superseded);
            return true;
        },
        std::make_unique<CatalogItems>(), [&](uint64_t, std::unique_ptr<CatalogItems>, bool) { firstAnswered = true; });
    ASSERT_EQ(std::future_status::ready, firstRuns.get_future().wait_for(patience));

    std::atomic<bool> freedBeforeNewer{true};
    std::promise<void> secondAnswered;
    loader.Read(
        [&](CatalogItems&, const std::function<bool()>&)
        {
            freedBeforeNewer = firstFreed.load();
            return true;
        },
        std::make_unique<CatalogItems>(),
        [&](uint64_t, std::unique_ptr<CatalogItems>, bool read)
        {
            EXPECT_TRUE(read);
            secondAnswered.set_value();
        });
    ASSERT_EQ(std::future_status::ready, secondAnswered.get_future().wait_for(patience));
    EXPECT_TRUE(firstStopped) << "the superseded read was not told";
    EXPECT_FALSE(firstAnswered) << "a superseded read is not answered";
    EXPECT_FALSE(freedBeforeNewer) << "the newer read waited for the superseded one's rows to be freed";
    EXPECT_TRUE(AwaitState([&] { return firstFreed.load(); })) << "the superseded read's rows are never freed";
}

// A list disposed of with shared offers frees its rows only: the offers stay with the list that
// shows them.
TEST(OfferListLoader, RowsOverSharedOffersAreFreedWithoutTheirOffers)
{
    TempDir dir;
    Core::DataBaseProvider provider(dir.File("dravnel.db"));
    std::atomic<bool> sharedFreed{false};
    std::atomic<bool> ownFreed{false};
    auto* shared = new TracedOffer(sharedFreed);
    {
        OfferListLoader loader(provider);
        auto rows = std::make_unique<CatalogItems>();
        rows->Add(shared);
        loader.Dispose(std::move(rows), true);
        auto own = std::make_unique<CatalogItems>();
        own->Add(new TracedOffer(ownFreed));
        loader.Dispose(std::move(own));
        EXPECT_TRUE(AwaitState([&] { return ownFreed.load(); }));
    }
    EXPECT_FALSE(sharedFreed);
    delete shared;
}

} // namespace Dravnel::Test
