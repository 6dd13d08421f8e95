#pragma once

#include "workflowcore/data/ManagerSettings.h"

#include <memory>
#include <mutex>
#include <wx/thread.h>

namespace Dravnel::Core
{

class CatalogItem;
class Manager;
class Statistic;
class WebSites;

/// The monitoring engine as the rest of the program sees it, and its thread: a process-wide
/// joinable thread that asks the scheduler for the next due request in a fixed rhythm.
/// Owns the scheduler and the statistics relay; its destruction also deletes the command
/// factory.
///
/// Threads: the engine thread runs `Entry`; the main thread calls everything else. The
/// control lock keeps two state changes from overlapping; `Process` does not take it and
/// `m_toldUser` is the main thread's alone.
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

    static WorkFlowCore* m_instance;
    std::mutex m_controlLock;
    std::unique_ptr<Manager> m_manager;
    bool m_toldUser = false;
    bool m_threadCreated = false;
    std::unique_ptr<Statistic> m_statistic;
};

} // namespace Dravnel::Core
