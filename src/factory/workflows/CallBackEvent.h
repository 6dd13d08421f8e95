#pragma once

#include <functional>

namespace Dravnel::Core
{

class WorkflowResultData;

/// A slot for the receiver of a run's result: a member function of a receiver object.
/// Set it before the run; it is raised on the thread that ends the run.
class CallBackEvent
{
public:
    CallBackEvent() = default;
    virtual ~CallBackEvent() = default;

    /// The receiver is borrowed and must outlive the slot's use.
    template <typename Receiver>
    void InitCallBack(Receiver* receiver, void (Receiver::*function)(const WorkflowResultData*))
    {
        m_function = nullptr;
        if (receiver && function)
            m_function = [receiver, function](const WorkflowResultData* result) { (receiver->*function)(result); };
    }

    /// Calls the receiver with the result; nothing when the slot is empty.
    void Raise(const WorkflowResultData* result) const
    {
        if (m_function)
            m_function(result);
    }

private:
    std::function<void(const WorkflowResultData*)> m_function;
};

} // namespace Dravnel::Core
