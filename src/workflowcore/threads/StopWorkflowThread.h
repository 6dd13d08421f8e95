#pragma once

#include <wx/thread.h>

namespace Dravnel::Core
{

class WorkflowThread;

/// A short-lived joinable thread that sends one workflow thread the stop signal, so that a
/// slow stop of one workflow holds up neither the others nor the caller. Its thread set
/// joins it before the target can be deleted.
class StopWorkflowThread : public wxThread
{
public:
    /// The target is borrowed.
    explicit StopWorkflowThread(WorkflowThread* target) : wxThread(wxTHREAD_JOINABLE), m_target(target) {}

protected:
    ExitCode Entry() override;

private:
    WorkflowThread* m_target;
};

} // namespace Dravnel::Core
