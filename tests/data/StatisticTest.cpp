#include "data/Statistic.h"

#include "InformFixture.h"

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

} // namespace
} // namespace Dravnel::Test
