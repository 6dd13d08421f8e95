#include "workflowcore/threads/WorkflowThread.h"

#include "factory/WorkFlowFactory.h"
#include "factory/workflows/IWorkflow.h"
#include "factory/workflows/WorkflowInputData.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <chrono>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

constexpr unsigned long STEP_MILLISECONDS = 25;

} // namespace

WorkflowThread::WorkflowThread(WorkflowThreadInformation* set, bool abortable)
    : AbstractThread(abortable, wxTHREAD_JOINABLE), m_set(set)
{
}

WorkflowThread::~WorkflowThread() { delete m_workflow.exchange(nullptr); }

bool WorkflowThread::Init(const WorkflowInputData& input)
{
    m_prepared.reset(WorkFlowFactory::GetInstance()->CreateWorkflow());
    if (!m_prepared)
        return false;
    SetAbortable(m_prepared->IsCanBeAbort());
    if (m_prepared->Create(input))
        return true;
    m_prepared.reset();
    return false;
}

void WorkflowThread::Start()
{
    {
        std::lock_guard<std::mutex> guard(m_workflowLock);
        m_workflow.store(m_prepared.release());
    }
    AbstractThread::Start();
    Wake();
}

void WorkflowThread::Stop()
{
    m_prepared.reset();
    AbstractThread::Stop();
    if (m_set)
        m_set->ThreadFreed();
}

void WorkflowThread::RequestEnd()
{
    m_endRequested.store(true);
    Wake();
}

void WorkflowThread::Wake()
{
    // Taking the lock orders the change before the loop's test of it: a loop about to
    // wait either sees the change or is waiting when the notice comes.
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
    }
    m_wake.notify_one();
}

void WorkflowThread::SendStopSignal()
{
    {
        std::lock_guard<std::mutex> guard(m_workflowLock);
        if (IWorkflow* workflow = m_workflow.load())
            workflow->Stop();
    }
    if (IsPaused())
        Resume();
}

wxThread::ExitCode WorkflowThread::Entry()
{
    SetNameForCurrent("workflow");
    while (!m_endRequested.load() && !TestDestroy())
    {
        IWorkflow* workflow = m_workflow.load();
        if (workflow && GetOwnState() != STATE_USED)
        {
            // Every step does work of its own (a command, the choice of the next one, the
            // end), and a command's pauses are its own: the next step follows at once, so
            // a run's commands come one after the other without a wait between them.
            if (!workflow->ExecuteCommands())
            {
                wxLogMessage("WorkflowThread::Entry exit ExecuteCommands returned false.");
                StopWork();
            }
            continue;
        }
        // Idle until a run is handed over (`Start`) or the end is asked for; a pause of
        // the group takes effect at the loop's head once the thread is woken.
        std::unique_lock<std::mutex> lock(m_wakeLock);
        m_wake.wait(lock, [this]
                    { return m_endRequested.load() || (m_workflow.load() != nullptr && GetOwnState() != STATE_USED); });
    }
    // Asked to end with a run under way: the run is stopped and still reports its result,
    // so that every run that started is answered once.
    if (IWorkflow* workflow = m_workflow.load())
    {
        workflow->Stop();
        while (workflow->ExecuteCommands())
        {
        }
        StopWork();
    }
    return nullptr;
}

void WorkflowThread::StopWork()
{
    IWorkflow* workflow = m_workflow.load();
    if (const WorkflowResultData* result = workflow->GetResult())
        Raise(result);
    else
        wxLogWarning("WorkflowThread::OnExit - result is null.");
    while (!workflow->IsFinished())
        wxMilliSleep(STEP_MILLISECONDS);
    {
        std::lock_guard<std::mutex> guard(m_workflowLock);
        m_workflow.store(nullptr);
    }
    delete workflow;
    AbstractThread::Stop();
    if (m_set)
        m_set->ThreadFreed();
}

} // namespace Dravnel::Core
