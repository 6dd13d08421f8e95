/*
 * Checks a meter that collects reported bytes and items per second, keeps the last fifteen seconds
 * as bars and scales its labels to them. Reports enter through SetValue(), also from worker
 * threads; four timer ticks close one second and move it to the front of the history. Most tests
 * send ticks by hand to control the seconds exactly, while the thread test lets the control's own
 * timer run. The last test covers when that timer stops and what starts it again.
 */
#include "ui/controls/ActionThreadsCtrl.h"

#include "support/GuiTest.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Dravnel::UI::Controls;
using Dravnel::Core::SpeedStatistic;

namespace
{

class ActionThreadsCtrlTest : public Dravnel::Test::GuiTest
{
protected:
    ActionThreadsCtrl* MakeMeter() { return new ActionThreadsCtrl(GetFrame(), wxID_ANY, wxPoint(0, 0)); }

    /// One timer tick, delivered as the control's own timer would.
    static void Tick(ActionThreadsCtrl* meter, int count = 1)
    {
        // This timer is never started; it only gives the event its id and owner. Where exact ticks
        // matter, the event loop must not run in between, or the control's own timer could add
        // some.
        wxTimer timer(meter, 8889);
        for (int i = 0; i < count; ++i)
        {
            wxTimerEvent event(timer);
            meter->ProcessWindowEvent(event);
        }
    }

    static std::vector<wxString> Labels(ActionThreadsCtrl* meter)
    {
        wxString labels[3];
        meter->GetLabels(labels);
        return {labels[0], labels[1], labels[2]};
    }

    // Adds the second in progress to the finished ones. The sum equals all reports only while no
    // busy second has dropped out of the fifteen kept.
    static SpeedStatistic Total(ActionThreadsCtrl* meter)
    {
        SpeedStatistic total = meter->GetCurrentSecond();
        for (size_t i = 0; i < meter->GetHistory().GetCount(); ++i)
        {
            total.bytes += meter->GetHistory()[i].bytes;
            total.items += meter->GetHistory()[i].items;
        }
        return total;
    }
};

} // namespace

TEST_F(ActionThreadsCtrlTest, BarsAddUpToWhatThirtyThreadsReported)
{
    ActionThreadsCtrl* meter = MakeMeter();
    EXPECT_EQ(wxSize(193, 50), meter->GetSize());
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint64_t> items{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing it while the
    // threads run; the rest is shared by reference and outlives them through join().
    for (int t = 0; t < 30; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (uint64_t n = 0; !stop; ++n)
                {
                    // Odd rounds report bytes and even ones items, with figures from 1 to 7. For t
                    // = 3 and n = 5 that is 1 + 8 % 7 = 2 bytes.
                    SpeedStatistic figure;
                    (n % 2 ? figure.bytes : figure.items) = 1 + (n + t) % 7;
                    meter->SetValue(figure);
                    bytes += figure.bytes;
                    items += figure.items;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    WaitFor([&] { return std::chrono::steady_clock::now() >= end; }, 10000);
    stop = true;
    for (auto& thread : threads)
        thread.join();
    // The second in progress still takes reports; two more seconds fold them all in.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            // Compared only after all threads have been joined, so the counters no longer move.
            const SpeedStatistic total = Total(meter);
            return total.bytes == bytes && total.items == items && meter->GetCurrentSecond().items == 0;
        }));
    EXPECT_GT(items.load(), 0u);
    Settle(meter);
    Shoot(meter);
}

TEST_F(ActionThreadsCtrlTest, ScalesFollowTheReportsAndTheIdleLabels)
{
    ActionThreadsCtrl* meter = MakeMeter();
    EXPECT_EQ(0u, meter->GetOfferScale());
    SpeedStatistic offers;
    offers.items = 23;
    meter->SetValue(offers);
    EXPECT_EQ(30u, meter->GetOfferScale()) << "raised at once, before the second ends";
    Tick(meter, 4);
    EXPECT_EQ(30u, meter->GetOfferScale());
    EXPECT_EQ(23u, meter->GetHistory()[0].items);

    // Fifteen idle seconds push the busy one out: the scales fall back.
    Tick(meter, 4 * 15);
    EXPECT_EQ(15u, meter->GetHistory().GetCount());
    EXPECT_EQ(10u, meter->GetOfferScale());
    EXPECT_EQ(2048u, meter->GetDataScale());
    EXPECT_EQ((std::vector<wxString>{"10", "5", "0"}), Labels(meter));
    meter->SetMeasure(ActionThreadsCtrl::MeasureData);
    EXPECT_EQ((std::vector<wxString>{"2", "1", "0"}), Labels(meter));
    Tick(meter, 8);
    EXPECT_EQ(15u, meter->GetHistory().GetCount());
}

TEST_F(ActionThreadsCtrlTest, ButtonsSwitchTheMeasureOnce)
{
    ActionThreadsCtrl* meter = MakeMeter();
    Settle(meter);
    const wxRect offer = meter->GetOfferButtonRect();
    const wxRect data = meter->GetDataButtonRect();
    EXPECT_EQ(wxRect(162, 0, 32, 25), data);
    Click(meter, wxPoint(offer.x + 10, offer.y + 10));
    EXPECT_EQ(ActionThreadsCtrl::MeasureOffers, meter->GetMeasure()) << "the shown measure's button";
    Click(meter, wxPoint(data.x + 10, data.y + 10));
    // The click arrives through the event loop, so the change is waited for.
    ASSERT_TRUE(WaitFor([meter] { return meter->GetMeasure() == ActionThreadsCtrl::MeasureData; }));
    SpeedStatistic figure;
    figure.bytes = 100;
    meter->SetValue(figure);
    Tick(meter, 4);
    Settle(meter);
    Shoot(meter);
}

TEST_F(ActionThreadsCtrlTest, TimerUsedToTickForEverNowItRestsOnceEveryBarHasFallen)
{
    ActionThreadsCtrl* meter = MakeMeter();
    SpeedStatistic offers;
    offers.items = 5;
    meter->SetValue(offers);
    Tick(meter, 4);
    EXPECT_EQ(5u, meter->GetHistory()[0].items);
    // With fourteen idle seconds behind it, the busy one is the fifteenth and last entry; four
    // more ticks push it out.
    Tick(meter, 4 * 14);
    EXPECT_TRUE(meter->IsTicking()) << "the busy second is still shown";
    Tick(meter, 4);
    EXPECT_EQ(15u, meter->GetHistory().GetCount());
    EXPECT_FALSE(meter->IsTicking()) << "every bar empty: further ticks would change nothing";
    EXPECT_EQ((std::vector<wxString>{"10", "5", "0"}), Labels(meter));

    // A report from a worker starts the timer again through the main thread, and its ticks
    // fold the report into the second in progress.
    std::thread([meter, offers] { meter->SetValue(offers); }).join();
    ASSERT_TRUE(WaitFor([meter] { return meter->IsTicking(); }));
    // The timer is running for real here, so the report may already have moved from the current
    // second into the history.
    ASSERT_TRUE(WaitFor([meter] { return meter->GetCurrentSecond().items == 5 || meter->GetHistory()[0].items == 5; }));
    const SpeedStatistic none;
    meter->SetValue(none);
    // One second closes the current one, and fifteen more push it out of the history.
    Tick(meter, 4 * 16);
    EXPECT_FALSE(meter->IsTicking());
    meter->SetValue(none);
    Pump();
    EXPECT_FALSE(meter->IsTicking()) << "an empty report changes nothing";
}
