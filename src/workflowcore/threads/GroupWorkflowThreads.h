#pragma once

#include <functional>
#include <memory>

namespace Dravnel::Core
{

class WorkflowResultData;
class WorkflowThreadInformation;
struct WorkflowInputData;

/// A thread group: hands a new run to a free workflow thread of its set and pauses,
/// resumes and stops all of them. Every run's result reaches the group's result callback
/// on the run's workflow thread.
///
/// Threads: `AddTask` runs on the engine thread and the main thread at once; the set's lock
/// and the reservation keep a thread to one caller. The callback is set before the first
/// run and not changed while runs are under way.
class GroupWorkflowThreads
{
public:
    explicit GroupWorkflowThreads(int count);
    /// Stops every run and waits for each thread.
    ~GroupWorkflowThreads();
    GroupWorkflowThreads(const GroupWorkflowThreads&) = delete;
    GroupWorkflowThreads& operator=(const GroupWorkflowThreads&) = delete;

    /// The result callback of every run: a member function of the receiver (borrowed; it
    /// must outlive the group's threads).
    template <typename Receiver>
    void SetParentInfo(Receiver* receiver, void (Receiver::*function)(const WorkflowResultData*))
    {
        m_callback = [receiver, function](const WorkflowResultData* result) { (receiver->*function)(result); };
    }

    /// Called whenever a thread of the group has become free (`WorkflowThreadInformation`).
    void SetFreeListener(std::function<void()> listener);
    void SetThreadCount(int n);
    bool Pause();
    bool Resume();
    bool Stop();
    /// Whether a free thread took the run. An input that was not taken (no free thread, or
    /// the workflow refused it) stays the caller's, with its offer copy.
    bool AddTask(const WorkflowInputData& input);
    WorkflowThreadInformation& GetInformation() { return *m_information; }

private:
    void OnResult(const WorkflowResultData* result);

    std::unique_ptr<WorkflowThreadInformation> m_information;
    std::function<void(const WorkflowResultData*)> m_callback;
};

} // namespace Dravnel::Core
