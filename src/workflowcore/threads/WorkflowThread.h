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
struct WorkflowInputData;

/// A long-lived joinable thread that runs one workflow at a time: it asks the workflow for
/// one step after another (looking for a new run every 25 ms while idle) and, when the run has ended, raises the run's
/// result through its callback and deletes the workflow.
///
/// Threads: `Init` and `Start` run on the thread handing the run over while the thread is
/// reserved; the prepared workflow reaches the loop only through `Start`. `SendStopSignal`
/// (stopper or main thread) and the deletion of the workflow at the end of a run exclude
/// each other through the workflow lock.
class WorkflowThread : public AbstractThread, public CallBackEvent
{
public:
    explicit WorkflowThread(bool abortable);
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

protected:
    ExitCode Entry() override;
    void OnExit() override {}

private:
    /// Raises the ended run's result, waits for the workflow to finish its step, deletes it
    /// and frees the thread.
    void StopWork();

    std::unique_ptr<IWorkflow> m_prepared;
    /// The running workflow, owned; null when idle.
    std::atomic<IWorkflow*> m_workflow{nullptr};
    std::mutex m_workflowLock;
    /// Wakes the idle loop when a run is handed over.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};

} // namespace Dravnel::Core
