#pragma once

#include <thread>

namespace Dravnel::Core
{

class WorkflowThread;

/// A short-lived thread that sends one workflow thread the stop signal, so that a slow stop
/// of one workflow does not hold up the others. Its thread set joins it before the target
/// can be deleted. A plain standard thread: joining a toolkit thread from the main thread
/// takes the toolkit's own lock again, which must not happen under the engine's control
/// lock.
class StopWorkflowThread
{
public:
    /// Starts sending the signal to the target (borrowed).
    explicit StopWorkflowThread(WorkflowThread* target);
    /// Waits until the signal has been sent.
    ~StopWorkflowThread();
    StopWorkflowThread(const StopWorkflowThread&) = delete;
    StopWorkflowThread& operator=(const StopWorkflowThread&) = delete;

private:
    std::thread m_thread;
};

} // namespace Dravnel::Core
