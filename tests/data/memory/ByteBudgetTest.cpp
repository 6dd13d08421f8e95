#include "data/memory/ByteBudget.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

using Dravnel::Core::ByteBudget;

namespace
{

/// Waits until the budget's accounting meets the condition; false after ten seconds.
bool AccountingComesTo(ByteBudget& budget, const std::function<bool(const ByteBudget::Accounting&)>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition(budget.GetAccounting()))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Waiting(ByteBudget& budget, int count)
{
    return AccountingComesTo(budget, [count](const ByteBudget::Accounting& a) { return a.waiting == count; });
}

/// A thread that reserves `bytes` of the budget and keeps them until it is destroyed. Its
/// test declares it before the reservations it waits for, so that a failed check gives
/// those back first instead of leaving it waiting for ever.
struct Asker
{
    Asker(ByteBudget& budget, uint64_t bytes, std::function<bool()> stopped = {})
        : thread(
              [this, &budget, bytes, stopped]
              {
                  ByteBudget::Reservation mine;
                  reserved = budget.Reserve(bytes, mine, stopped);
                  returned = true;
                  while (!letGo)
                      std::this_thread::yield();
              })
    {
    }
    ~Asker()
    {
        letGo = true;
        thread.join();
    }

    std::atomic<bool> reserved{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> letGo{false};
    std::thread thread;
};

// A reservation that would fit does not pass one asked before it that does not: it waits
// behind the larger one, and both are served once the bytes are given back.
TEST(ByteBudget, ReservationsAreServedInTheOrderAsked)
{
    ByteBudget budget(100);
    std::optional<Asker> large, small;
    ByteBudget::Reservation first;
    ASSERT_TRUE(budget.Reserve(60, first));
    large.emplace(budget, 50);
    ASSERT_TRUE(Waiting(budget, 1));
    small.emplace(budget, 10);
    ASSERT_TRUE(Waiting(budget, 2)) << "the small one, which fits, went past the large one";
    EXPECT_EQ(60u, budget.GetAccounting().held);
    first.Release();
    ASSERT_TRUE(AccountingComesTo(budget, [](const ByteBudget::Accounting& a) { return a.held == 60; }));
    ASSERT_TRUE(Waiting(budget, 0));
    EXPECT_TRUE(large->reserved);
    EXPECT_TRUE(small->reserved);
}

// A reservation larger than the whole budget waits until nothing else is held, and is then
// served alone; when nothing is held it is served at once.
TEST(ByteBudget, AReservationLargerThanTheBudgetWaitsUntilNothingIsHeld)
{
    ByteBudget budget(100);
    ByteBudget::Reservation huge;
    ASSERT_TRUE(budget.Reserve(150, huge));
    EXPECT_EQ(150u, huge.Bytes());
    huge.Release();

    {
        std::optional<Asker> large;
        ByteBudget::Reservation little;
        ASSERT_TRUE(budget.Reserve(10, little));
        large.emplace(budget, 150);
        ASSERT_TRUE(Waiting(budget, 1));
        EXPECT_FALSE(large->returned);
        little.Release();
        ASSERT_TRUE(Waiting(budget, 0));
        EXPECT_TRUE(large->reserved);
        EXPECT_EQ(150u, budget.GetAccounting().held);
    }
    EXPECT_EQ(0u, budget.GetAccounting().held);
    EXPECT_EQ(150u, budget.GetAccounting().peak);
}

// A waiter whose stop says so leaves the line with nothing held, and the one behind it is
// served in its place.
TEST(ByteBudget, AStoppedWaiterLeavesTheLineAndTheNextIsServed)
{
    ByteBudget budget(100);
    std::atomic<bool> stop{false};
    std::optional<Asker> stopping, behind;
    ByteBudget::Reservation first;
    ASSERT_TRUE(budget.Reserve(90, first));
    stopping.emplace(budget, 50, [&stop] { return stop.load(); });
    ASSERT_TRUE(Waiting(budget, 1));
    behind.emplace(budget, 5);
    ASSERT_TRUE(Waiting(budget, 2));
    stop = true;
    ASSERT_TRUE(Waiting(budget, 0));
    ASSERT_TRUE(AccountingComesTo(budget, [](const ByteBudget::Accounting& a) { return a.held == 95; }));
    ASSERT_TRUE(AccountingComesTo(budget, [&](const ByteBudget::Accounting&) { return stopping->returned.load(); }));
    EXPECT_FALSE(stopping->reserved);
    EXPECT_TRUE(behind->reserved);
}
// The peak keeps the most bytes held at once until reset to what is held; a reservation
// reserved again gives back what it held first, to the budget it came from.
TEST(ByteBudget, ThePeakAndTheBytesGivenBack)
{
    ByteBudget budget(100);
    ByteBudget other(100);
    {
        ByteBudget::Reservation a, b;
        ASSERT_TRUE(budget.Reserve(30, a));
        ASSERT_TRUE(budget.Reserve(40, b));
        EXPECT_EQ(70u, budget.GetAccounting().peak);
        b.Release();
        b.Release();
        EXPECT_EQ(30u, budget.GetAccounting().held);
        EXPECT_EQ(70u, budget.GetAccounting().peak);
        budget.ResetPeak();
        EXPECT_EQ(30u, budget.GetAccounting().peak);

        ASSERT_TRUE(budget.Reserve(20, a));
        EXPECT_EQ(20u, a.Bytes());
        EXPECT_EQ(20u, budget.GetAccounting().held);
        ASSERT_TRUE(other.Reserve(25, a));
        EXPECT_EQ(0u, budget.GetAccounting().held);
        EXPECT_EQ(25u, other.GetAccounting().held);
    }
    EXPECT_EQ(0u, other.GetAccounting().held);
    EXPECT_EQ(0, budget.GetAccounting().waiting);
}

} // namespace
