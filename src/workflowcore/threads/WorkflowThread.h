#pragma once

#include "factory/workflows/CallBackEvent.h"
#include "workflowcore/threads/AbstractThread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Dravnel::Core
{

class IWorkflow;
class WorkflowThreadInformation;
struct WorkflowInputData;

/// A long-lived joinable thread that runs one workflow at a time: it asks the workflow for
/// one step after another and, when the run has ended, raises the run's result through its
/// callback, deletes the workflow and tells its set that it is free. While idle it sleeps
/// until a run is handed over or it is asked to end: an idle thread costs no wake-ups.
///
/// Threads: `Init` and `Start` run on the thread handing the run over while the thread is
/// reserved; the prepared workflow reaches the loop only through `Start`. `SendStopSignal`
/// (stopper or main thread) and the deletion of the workflow at the end of a run exclude
/// each other through the workflow lock.
class WorkflowThread : public AbstractThread, public CallBackEvent
{
public:
    /// A thread of the set (borrowed; it outlives its threads).
    WorkflowThread(WorkflowThreadInformation* set, bool abortable);
    /// Deletes a workflow still held.
    ~WorkflowThread() override;

    /// Prepares a new workflow from the command factory with the input; false when the
    /// workflow refuses it (the input then stays the caller's).
    bool Init(const WorkflowInputData& input);
    /// Hands the prepared workflow to the loop and marks the thread running.
    void Start() override;
    /// Drops a prepared workflow that was not started and marks the thread free.
    void Stop() override;
    /// Tells the workflow to stop and resumes the thread when it is paused, so that the run
    /// comes to its end.
    void SendStopSignal();
    /// Asks the loop to end and wakes it; a run under way is stopped and still reports its
    /// result. The set then joins the thread (`Wait`).
    void RequestEnd();

protected:
    ExitCode Entry() override;
    void OnExit() override {}

private:
    /// Raises the ended run's result, waits for the workflow to finish its step, deletes it
    /// and frees the thread.
    void StopWork();

    /// Wakes the idle loop.
    void Wake();

    WorkflowThreadInformation* m_set; // not owned
    std::unique_ptr<IWorkflow> m_prepared;
    /// The running workflow, owned; null when idle.
    std::atomic<IWorkflow*> m_workflow{nullptr};
    std::mutex m_workflowLock;
    std::atomic<bool> m_endRequested{false};
    /// Wakes the idle loop when a run is handed over or the end is asked for.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};

} // namespace Dravnel::Core
