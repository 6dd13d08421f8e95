#pragma once

#include "workflowcore/data/ManagerSettings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <wx/thread.h>

namespace Dravnel::Core
{

class CatalogItem;
class Manager;
class Statistic;
class WebSites;

/// The monitoring engine as the rest of the program sees it, and its thread: a process-wide
/// joinable thread that asks the scheduler for the next due request. It hands over a run at
/// most every 50 ms while requests are due, and otherwise sleeps until the next request is
/// due by the engine clock or the scheduler wakes it (a run ended, a thread became free,
/// the schedule, the clock or the state changed). Owns the scheduler and the statistics
/// relay; its destruction also deletes the command factory.
///
/// Threads: the engine thread runs `Entry`; the main thread calls everything else. The
/// control lock keeps two state changes from overlapping; `Process` does not take it and
/// `m_toldUser` is the main thread's alone. The wake lock guards the wake count; the
/// scheduler and the engine clock wake the thread from any thread.
class WorkFlowCore : public wxThread
{
public:
    /// The engine, created with its relay on first call.
    static WorkFlowCore* GetInstance();
    /// Ends the engine thread, then deletes the scheduler (ending the workflow threads), the
    /// relay and the command factory, and forgets the instance.
    ~WorkFlowCore() override;

    /// Makes the scheduler over the sites (borrowed) and the engine thread, not yet
    /// running; false when a scheduler exists already or a step fails.
    bool Create(const ManagerSettings& settings, WebSites* sites);
    Manager* GetFlowManager() const { return m_manager.get(); }
    Statistic* GetStatistic() const { return m_statistic.get(); }
    void SetSettings(const ManagerSettings& settings);
    void UpdatePriorities();
    /// The scheduler's state: 0 running, 1 paused, 2 stopped (also before `Create`).
    int GetCurrentState() const;
    bool IsStopped() const { return GetCurrentState() == 2; }

    /// Runs the engine thread the first time, resumes it afterwards; the scheduler starts
    /// or resumes. False while running.
    bool Start();
    bool Pause();
    bool Resume();
    /// Stops the scheduler and pauses the engine thread (which is not ended).
    bool Stop();
    /// Refreshes one offer now (the offer stays the caller's); while monitoring is not
    /// running tells the user once per pause or stop and answers false.
    bool Process(const CatalogItem* item);

protected:
    ExitCode Entry() override;

private:
    WorkFlowCore();

    /// Counts a wake-up and wakes the engine thread; any thread.
    void Wake();
    uint64_t GetWakeCount();
    /// Sleeps until a wake-up after `seen`, the end request, or the moment.
    void WaitForWake(uint64_t seen, const std::optional<std::chrono::system_clock::time_point>& until);
    /// Sleeps for `period`, cut short only by the end request.
    void WaitUnlessEnding(std::chrono::steady_clock::duration period);
    /// When the next request may be due on the computer's clock, or none while only a
    /// wake-up can let a run start (not running, or a copy waits for a thread).
    std::optional<std::chrono::system_clock::time_point> NextDueMoment() const;

    static WorkFlowCore* m_instance;
    std::mutex m_controlLock;
    std::unique_ptr<Manager> m_manager;
    bool m_toldUser = false;
    bool m_threadCreated = false;
    std::unique_ptr<Statistic> m_statistic;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    uint64_t m_wakeCount = 0;
    std::atomic<bool> m_endRequested{false};
};

} // namespace Dravnel::Core
