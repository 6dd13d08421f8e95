// The toolbar's activity meter under 50 reporting threads for 5 s while the main loop
// ticks and paints it: reports per second, the worst wait of one report, and the longest
// main-thread stretch spent in the meter's timer tick or paint. The baseline, measured in
// the same run, is the same 50 threads making the same two additions under a plain
// std::mutex. Goal: within 2x of the baseline's rate, no main-thread wait over 5 ms.
// Shows a window: run it under xvfb-run.
#include "ui/controls/ActionThreadsCtrl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

using Clock = std::chrono::steady_clock;
using Dravnel::Core::SpeedStatistic;
using Dravnel::UI::Controls::ActionThreadsCtrl;

namespace
{

constexpr int kThreads = 50;
constexpr auto kRun = std::chrono::seconds(5);

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// The meter with its tick and paint timed on the main thread.
class TimedMeter : public ActionThreadsCtrl
{
public:
    using ActionThreadsCtrl::ActionThreadsCtrl;
    double m_worstHandlerMs = 0;
    double m_firstPaintMs = -1;

    bool ProcessEvent(wxEvent& event) override
    {
        const auto start = Clock::now();
        const bool handled = ActionThreadsCtrl::ProcessEvent(event);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The first paint loads fonts and is reported apart.
        if (event.GetEventType() == wxEVT_PAINT && m_firstPaintMs < 0)
            m_firstPaintMs = ms;
        else if (event.GetEventType() == wxEVT_TIMER || event.GetEventType() == wxEVT_PAINT)
            m_worstHandlerMs = std::max(m_worstHandlerMs, ms);
        return handled;
    }
};

struct Result
{
    double perSecond = 0;
    double worstWaitMs = 0;
};

template <typename Report, typename Pump> Result Run(Report report, Pump pump)
{
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> reports{0};
    std::vector<double> worst(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                uint64_t n = 0;
                while (!stop)
                {
                    const auto start = Clock::now();
                    report(n);
                    worst[t] =
                        std::max(worst[t], std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    ++n;
                }
                reports += n;
            });
    const auto start = Clock::now();
    while (Clock::now() - start < kRun)
        pump();
    stop = true;
    for (auto& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {reports / seconds, *std::max_element(worst.begin(), worst.end())};
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "meter", wxPoint(0, 0), wxSize(300, 100));
        auto* meter = new TimedMeter(frame, wxID_ANY, wxPoint(0, 0));
        frame->Show();

        std::mutex mutex;
        uint64_t bytes = 0;
        uint64_t items = 0;
        const Result baseline = Run(
            [&](uint64_t n)
            {
                std::lock_guard<std::mutex> lock(mutex);
                bytes += n % 2;
                items += 1 - n % 2;
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });

        const Result measured = Run(
            [&](uint64_t n)
            {
                SpeedStatistic figure;
                (n % 2 ? figure.bytes : figure.items) = 1;
                meter->SetValue(figure);
            },
            [&]
            {
                while (loop.Pending())
                    loop.Dispatch();
                loop.ProcessIdle();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });

        std::printf("baseline std::mutex  : %12.0f reports/s, worst report wait %8.3f ms\n", baseline.perSecond,
                    baseline.worstWaitMs);
        std::printf("activity meter       : %12.0f reports/s, worst report wait %8.3f ms\n", measured.perSecond,
                    measured.worstWaitMs);
        std::printf("ratio baseline/meter : %.2f (goal <= 2)\n", baseline.perSecond / measured.perSecond);
        std::printf("worst main-thread tick or paint: %.3f ms (goal <= 5), first paint %.3f ms\n",
                    meter->m_worstHandlerMs, meter->m_firstPaintMs);
        std::printf("items %llu bytes %llu\n", static_cast<unsigned long long>(items),
                    static_cast<unsigned long long>(bytes));
        frame->Destroy();
    }
    wxEntryCleanup();
    return 0;
}
