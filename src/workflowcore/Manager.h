#pragma once

#include "factory/workflows/CallBackEvent.h"
#include "workflowcore/data/ArrayOfBrokenCriteriaInfo.h"
#include "workflowcore/data/ManagerSettings.h"
#include "workflowcore/data/SearchCriteriaExecuteList.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Dravnel::Core
{

class CatalogItem;
class CoreContext;
class GroupWorkflowThreads;
class SearchCriteria;
class SharedData;
class Statistic;
class WebSite;
class WebSites;
class WorkflowResultData;

/// The engine's scheduler. Turns the saved search requests of all loaded sites into a
/// repeating schedule weighted by the priority powers of sites and requests, picks the next
/// due request, hands a copy of it to a free thread of the right group, records the outcome
/// of every run and runs the user's refresh of one offer. Owns the engine context, the
/// engine-wide shared values, both thread groups, the run-state records, the failure
/// entries and the copy that waits for a thread; the scheduled requests are the model's.
///
/// Threads: the engine thread calls `ProcessCriteria`; workflow threads call `TaskDone`;
/// the main thread calls everything else. `m_lock` (recursive) guards the lines, positions,
/// schedule, run-state records and failure entries, and is never held while calling a
/// thread group. `m_pending` is the engine thread's alone; the state is atomic.
class Manager : public CallBackEvent
{
public:
    enum State
    {
        STATE_RUNNING = 0,
        STATE_PAUSED = 1,
        STATE_STOPPED = 2
    };

    /// Stopped, with both thread groups and the three pools sized from the settings. The
    /// relay is borrowed.
    Manager(const ManagerSettings& settings, Statistic* statistic);
    /// Ends the threads of both groups first, then frees everything else it owns.
    ~Manager() override;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Makes the engine context over the sites (borrowed); only the first call does, later
    /// calls answer false.
    bool Create(WebSites* sites);
    /// Copies the settings and applies the thread counts and pool sizes; the context is
    /// left alone.
    void SetSettings(const ManagerSettings& settings);
    ManagerSettings& GetSettings() { return m_settings; }
    CoreContext* GetContext() const { return m_context.get(); }
    int GetCurrentState() const { return m_state.load(); }

    /// Only from stopped.
    bool Start();
    /// Only from running: pauses both groups.
    bool Pause();
    /// Only from paused: resumes both groups.
    bool Resume();
    /// From running or paused: stops every run and makes every request due again. An engine
    /// step under way ends before: every run handed over is counted in `GetStartedRuns` when
    /// this returns, and stopped.
    bool Stop();
    /// Marks the request's run-state record deleted; always true.
    bool Delete(const SearchCriteria* criteria);
    /// Rebuilds the schedule from the loaded sites.
    void UpdatePriorities();
    /// One engine step: true when a request was handed over or offered.
    bool ProcessCriteria();
    /// The engine-clock second from which a scheduled request may start by time alone (its
    /// refresh period, failure pause or stuck rule has passed; a request that never ran is
    /// due now), or `NEVER_DUE`. What waits for a thread (the copy in `HasPending`, the
    /// unfinished offers) is not counted: a thread that becomes free wakes the engine.
    int64_t GetNextDueTime() const;
    static constexpr int64_t NEVER_DUE = INT64_MAX;
    /// Called whenever a run may start sooner than the engine thread last reckoned: a run
    /// ended, a thread became free, the schedule or the thread counts changed, the state
    /// went to running, offers came to be refreshed. It must return at once; it is called
    /// on the thread that caused the change, with no lock of the scheduler held.
    void SetWakeHook(std::function<void()> hook);
    /// The user's refresh of one offer now; the offer stays the caller's.
    bool ProcessCatalog(const CatalogItem* item);
    /// Offers that a run left unfinished (taken over): while running, the engine thread
    /// refreshes them one at a time, as the user's refresh does, whenever a thread of the
    /// shared group is free beside the one kept for the user.
    void ResumeOffers(std::vector<std::unique_ptr<CatalogItem>> offers);
    /// The offers still waiting for their refresh.
    size_t GetUnfinishedCount() const;
    /// The result of a run, on its workflow thread.
    void TaskDone(const WorkflowResultData* result);
    /// The next due request, its record marked running, or null after one pass over the
    /// schedule. Engine thread; `ProcessCriteria` hands a copy of it over.
    SearchCriteria* GetNextCriteriaAcordingExecuteList();

    /// The schedule as line numbers, for tests and diagnostics.
    std::vector<size_t> GetSchedule() const;
    /// The requests of each line slot by slot, for tests and diagnostics.
    std::vector<std::vector<SearchCriteria*>> GetLines() const;
    GroupWorkflowThreads& GetIsolatedGroup() { return *m_isolatedGroup; }
    GroupWorkflowThreads& GetSharedGroup() { return *m_sharedGroup; }
    /// Whether a copy waits for a thread; any thread (the engine thread keeps it current).
    bool HasPending() const { return m_hasPending.load(); }
    /// Runs handed to a thread so far, and results received so far.
    uint64_t GetStartedRuns() const { return m_startedRuns.load(); }
    uint64_t GetFinishedRuns() const { return m_finishedRuns.load(); }
    /// Scheduler steps taken while running, whether or not a run was handed over.
    uint64_t GetSteps() const { return m_steps.load(); }
    /// The run state of a request: -1 without a record, else 1 when running, 0 when not.
    int GetRunningState(size_t criteriaId) const;
    /// Whether the request's run-state record is flagged deleted; false without a record.
    bool IsDeleted(size_t criteriaId) const;
    /// When the request's last successful run ended; invalid without one in this session.
    wxDateTime GetLastSearch(size_t criteriaId) const;
    /// Called on the engine thread once the next due request is chosen and before it is
    /// copied, with the scheduler's lock held; tests use it to act in between.
    void SetChosenHook(std::function<void()> hook) { m_chosenHook = std::move(hook); }

private:
    /// One slot of a site's line: the model's request and, once looked up, its run-state
    /// record (records live as long as the scheduler), so a step costs no search per slot.
    struct Slot
    {
        SearchCriteria* criteria;
        size_t id;
        SearchCriteriaExecuteItem* record;
    };
    using Line = std::vector<Slot>;

    /// Appends the slots of the site's schedulable requests to `line`; requests without a
    /// search workflow are named in `unschedulable` instead.
    void GetCriteriasLineRun(WebSite* site, Line& line, std::vector<const SearchCriteria*>& unschedulable) const;
    /// The next slot, or null without lines.
    Slot* GetNextCriteria();
    /// The same with the lock already held.
    Slot* NextSlot();
    /// A copy of the next due request, made under the lock: the model deletes a request
    /// once the schedule no longer holds it, and the rebuild waits for the lock.
    std::unique_ptr<SearchCriteria> CloneNextDueCriteria();
    /// A throw-away "Runtime" request for the offer's page, or null.
    SearchCriteria* CreateCriteria(const CatalogItem* item) const;
    void ApplyCounts();
    /// Finishes the request's run-state record, when it has one.
    void FinishRecord(size_t criteriaId, bool success);
    /// Hands the next unfinished offer to the shared group when it has room.
    void ResumeNextOffer();
    /// Calls the wake hook.
    void Wake() const;

    mutable std::recursive_mutex m_lock;
    ManagerSettings m_settings;
    std::vector<size_t> m_siteSchedule;
    size_t m_schedulePosition = 0;
    std::vector<Line> m_lines;
    std::vector<size_t> m_linePositions;
    size_t m_totalSlots = 0;
    WebSites* m_sites = nullptr; // not owned
    std::unique_ptr<SharedData> m_sharedData;
    std::unique_ptr<CoreContext> m_context;
    std::unique_ptr<GroupWorkflowThreads> m_sharedGroup;
    std::unique_ptr<GroupWorkflowThreads> m_isolatedGroup;
    SearchCriteriaExecuteList m_runStates;
    std::vector<std::unique_ptr<SearchCriteriaExecuteItem>> m_ownedRunStates;
    ArrayOfBrokenCriteriaInfo m_failures;
    std::unique_ptr<SearchCriteria> m_pending;
    /// Whether `m_pending` holds a copy, for threads other than the engine's.
    std::atomic<bool> m_hasPending{false};
    /// Offers waiting for their refresh, the newest first; under `m_lock`.
    std::deque<std::unique_ptr<CatalogItem>> m_unfinished;
    std::atomic<int> m_state{STATE_STOPPED};
    /// Held for a whole engine step and by `Stop` as it changes the state: a run a step hands
    /// over after a stop began would neither be stopped nor be waited for.
    std::mutex m_stepLock;
    Statistic* m_statistic; // not owned
    std::atomic<uint64_t> m_startedRuns{0};
    std::atomic<uint64_t> m_finishedRuns{0};
    std::atomic<uint64_t> m_steps{0};
    std::function<void()> m_chosenHook;
    mutable std::mutex m_wakeHookLock;
    std::function<void()> m_wakeHook;
};

} // namespace Dravnel::Core
