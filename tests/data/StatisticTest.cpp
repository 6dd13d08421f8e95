#include "data/Statistic.h"

#include "InformFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Dravnel::Test
{
namespace
{

/// Records what it receives and on which thread; frees the batches it is handed, as the
/// search-request tree does.
class Receiver
{
public:
    void OnSpeed(SpeedStatistic figure)
    {
        bytes += figure.bytes;
        items += figure.items;
        threads.push_back(std::this_thread::get_id());
    }
    void OnItems(CatalogItemsInformation batch)
    {
        offers += batch.GetCount();
        criteria = batch.criteria;
        threads.push_back(std::this_thread::get_id());
        batch.DeleteOffers();
    }
    void OnItem(CatalogItemInformation update)
    {
        kinds.push_back(update.kind);
        threads.push_back(std::this_thread::get_id());
    }

    uint64_t bytes = 0;
    uint64_t items = 0;
    size_t offers = 0;
    const SearchCriteria* criteria = nullptr;
    std::vector<int> kinds;
    std::vector<std::thread::id> threads;
};

void RaiseAll(const Statistic& relay, const TestSites& sites, std::unique_ptr<SearchCriteria>& criteria)
{
    CatalogItem offer;
    relay.Raise(SpeedStatistic{1024, 0});
    relay.Raise(SpeedStatistic{0, 3});
    std::unique_ptr<CatalogItemsInformation> batch(MakeBatch(sites, {1, 2}));
    criteria.reset(batch->criteria);
    relay.Raise(*batch);
    relay.Raise(CatalogItemInformation{&offer, 10});
}

// Regression: a found-offer batch raised while nobody listened leaked its offers.
TEST(StatisticTest, WithoutHandlersRaisesDoNothingAndFreeTheBatch)
{
    TestSites sites;
    Statistic relay;
    std::unique_ptr<SearchCriteria> criteria;
    RaiseAll(relay, sites, criteria);
    EXPECT_NE(nullptr, criteria) << "the criteria stay the raising command's";
}

TEST(StatisticTest, HandlersAreCalledOnTheRaisingThread)
{
    TestSites sites;
    Statistic relay;
    Receiver receiver;
    relay.Init(&receiver, &Receiver::OnSpeed);
    relay.Init(&receiver, &Receiver::OnItems, &Receiver::OnItem);

    std::unique_ptr<SearchCriteria> criteria;
    std::thread::id worker;
    std::thread thread(
        [&]
        {
            worker = std::this_thread::get_id();
            RaiseAll(relay, sites, criteria);
        });
    thread.join();

    EXPECT_EQ(1024u, receiver.bytes);
    EXPECT_EQ(3u, receiver.items);
    EXPECT_EQ(2u, receiver.offers);
    EXPECT_EQ(criteria.get(), receiver.criteria);
    EXPECT_EQ(std::vector<int>{10}, receiver.kinds);
    EXPECT_EQ(std::vector<std::thread::id>(4, worker), receiver.threads);
}

TEST(StatisticTest, InitReplacesAndNullUnregisters)
{
    TestSites sites;
    Statistic relay;
    Receiver first;
    Receiver second;
    relay.Init(&first, &Receiver::OnSpeed);
    relay.Init(&first, &Receiver::OnItems, &Receiver::OnItem);
    relay.Init(&second, &Receiver::OnSpeed);
    relay.Init(&second, &Receiver::OnItems, &Receiver::OnItem);

    std::unique_ptr<SearchCriteria> criteria;
    RaiseAll(relay, sites, criteria);
    EXPECT_TRUE(first.threads.empty());
    EXPECT_EQ(4u, second.threads.size());

    relay.Init<Receiver>(nullptr, nullptr);
    relay.Init<Receiver>(nullptr, nullptr, nullptr);
    RaiseAll(relay, sites, criteria);
    EXPECT_EQ(4u, second.threads.size());
}

/// Notes every call that is still inside it once its owner was told it may go, which would
/// be a call into a destroyed receiver.
class GuardedReceiver
{
public:
    void OnSpeed(SpeedStatistic) { Enter(); }
    void OnItems(CatalogItemsInformation batch)
    {
        Enter();
        batch.DeleteOffers();
    }
    void OnItem(CatalogItemInformation) { Enter(); }

    std::atomic<bool> gone{false};
    std::atomic<int> late{0};
    std::atomic<size_t> calls{0};

private:
    void Enter()
    {
        // A receiver does a little work (queues an event, takes a short lock): a window
        // wide enough for an unregistering thread to slip in.
        for (int i = 0; i < 10; ++i)
            std::this_thread::yield();
        if (gone.load())
            ++late;
        ++calls;
    }
};

// Regression: unregistering did not wait for raises in flight, so the main window could
// destroy its meter and search tree under a worker still inside them. A waiting unregister
// must also not be held off for good by workers that keep raising.
TEST(StatisticTest, UnregisterWaitsForRaisesInFlightWhileWorkersKeepRaising)
{
    TestSites sites;
    Statistic relay;
    constexpr size_t Threads = 8;
    constexpr size_t Rounds = 20;
    std::vector<std::unique_ptr<GuardedReceiver>> receivers;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (size_t t = 0; t < Threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                CatalogItem offer;
                for (size_t i = 0; !stop.load(); ++i)
                {
                    switch ((t + i) % 3)
                    {
                    case 0:
                        relay.Raise(SpeedStatistic{10, 1});
                        break;
                    case 1:
                    {
                        std::unique_ptr<CatalogItemsInformation> batch(MakeBatch(sites, {t * 100000 + i}));
                        std::unique_ptr<SearchCriteria> criteria(batch->criteria);
                        relay.Raise(*batch);
                        break;
                    }
                    default:
                        relay.Raise(CatalogItemInformation{&offer, CatalogItemInformation::CHANGE_DATA});
                    }
                }
            });

    for (size_t round = 0; round < Rounds; ++round)
    {
        receivers.push_back(std::make_unique<GuardedReceiver>());
        GuardedReceiver* receiver = receivers.back().get();
        relay.Init(receiver, &GuardedReceiver::OnSpeed);
        relay.Init(receiver, &GuardedReceiver::OnItems, &GuardedReceiver::OnItem);
        // Let the workers be inside it before it goes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (receiver->calls.load() < 2 * Threads && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        relay.Init<GuardedReceiver>(nullptr, nullptr);
        relay.Init<GuardedReceiver>(nullptr, nullptr, nullptr);
        receiver->gone = true;
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();

    for (size_t round = 0; round < Rounds; ++round)
    {
        EXPECT_GE(receivers[round]->calls.load(), 2 * Threads) << "round " << round;
        EXPECT_EQ(0, receivers[round]->late.load()) << "round " << round;
    }
}

} // namespace
} // namespace Dravnel::Test
