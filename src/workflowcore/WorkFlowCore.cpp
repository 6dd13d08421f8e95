#include "workflowcore/WorkFlowCore.h"

#include "data/Inform.h"
#include "data/Statistic.h"
#include "factory/WorkFlowFactory.h"
#include "workflowcore/Manager.h"
#include "workflowcore/data/EngineClock.h"

#include <wx/intl.h>

namespace Dravnel::Core
{

namespace
{

/// A run handed over is followed by the next one this much later at the soonest.
constexpr std::chrono::milliseconds STEP_PERIOD(50);
/// The engine clock counts whole seconds of the computer's clock, but the second it reads
/// may lag the precise one by a timer tick: a wait for a second's start ends this late.
constexpr std::chrono::milliseconds SECOND_MARGIN(20);

} // namespace

WorkFlowCore* WorkFlowCore::m_instance = nullptr;

WorkFlowCore* WorkFlowCore::GetInstance()
{
    if (!m_instance)
        m_instance = new WorkFlowCore();
    return m_instance;
}

WorkFlowCore::WorkFlowCore() : wxThread(wxTHREAD_JOINABLE), m_statistic(std::make_unique<Statistic>()) {}

WorkFlowCore::~WorkFlowCore()
{
    if (m_threadCreated)
    {
        // A thread that never ran is run, a paused one resumed, so that each sees the
        // request and can be joined like any other. Whether it ever ran is asked before the
        // request: a running thread may have ended by the time of the answer.
        const bool neverRan = !IsRunning() && !IsPaused();
        m_endRequested.store(true);
        Wake();
        if (neverRan)
            Run();
        else if (IsPaused())
            wxThread::Resume();
        Wait();
    }
    EngineClock::SetChangeListener({});
    if (m_manager)
        m_manager->SetWakeHook({});
    m_manager.reset();
    m_statistic.reset();
    delete WorkFlowFactory::GetInstance();
    if (m_instance == this)
        m_instance = nullptr;
}

bool WorkFlowCore::Create(const ManagerSettings& settings, WebSites* sites)
{
    if (m_manager)
        return false;
    m_manager = std::make_unique<Manager>(settings, m_statistic.get());
    if (!m_manager->Create(sites))
        return false;
    m_manager->SetWakeHook([this] { Wake(); });
    EngineClock::SetChangeListener([this] { Wake(); });
    m_threadCreated = wxThread::Create() == wxTHREAD_NO_ERROR;
    return m_threadCreated;
}

void WorkFlowCore::SetSettings(const ManagerSettings& settings)
{
    if (m_manager)
        m_manager->SetSettings(settings);
}

void WorkFlowCore::UpdatePriorities()
{
    if (m_manager)
        m_manager->UpdatePriorities();
}

int WorkFlowCore::GetCurrentState() const { return m_manager ? m_manager->GetCurrentState() : Manager::STATE_STOPPED; }

wxThread::ExitCode WorkFlowCore::Entry()
{
    // Named for whoever lists the process's threads (a profiler, /proc).
    SetNameForCurrent("engine");
    // The engine thread leaves its loop once asked to end, whatever the scheduler's state:
    // the destructor then stops the workflow threads itself.
    while (!m_endRequested.load() && !TestDestroy())
    {
        // Read before the step: whatever happens during it wakes the wait below.
        const uint64_t seen = GetWakeCount();
        const bool offered = m_manager->ProcessCriteria();
        if (m_endRequested.load() || TestDestroy())
            break;
        if (offered && !m_manager->HasPending())
        {
            // A run was handed over; the next may follow a step period later.
            WaitUnlessEnding(STEP_PERIOD);
            continue;
        }
        // Nothing handed over: asleep until a request is due or something may let a run
        // start sooner (a run ended, a thread became free, a change of schedule, clock or
        // state). A pause takes effect at the loop's head once woken.
        WaitForWake(seen, NextDueMoment());
    }
    return nullptr;
}

std::optional<std::chrono::system_clock::time_point> WorkFlowCore::NextDueMoment() const
{
    if (m_manager->GetCurrentState() != Manager::STATE_RUNNING || m_manager->HasPending())
        return std::nullopt;
    const int64_t due = m_manager->GetNextDueTime();
    if (due == Manager::NEVER_DUE)
        return std::nullopt;
    const int64_t ahead = due - EngineClock::Now();
    const auto now = std::chrono::system_clock::now();
    // Due already, and yet the step took nothing: a step looks at one pass of the schedule
    // and the due request was not among it. The next step goes on from there.
    if (ahead <= 0)
        return now + STEP_PERIOD;
    // The computer's clock rather than a steady one: a wait on it ends on time after the
    // computer slept or its clock was set.
    return std::chrono::floor<std::chrono::seconds>(now) + std::chrono::seconds(ahead) + SECOND_MARGIN;
}

void WorkFlowCore::Wake()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        ++m_wakeCount;
    }
    m_wake.notify_all();
}

uint64_t WorkFlowCore::GetWakeCount()
{
    std::lock_guard<std::mutex> guard(m_wakeLock);
    return m_wakeCount;
}

void WorkFlowCore::WaitForWake(uint64_t seen, const std::optional<std::chrono::system_clock::time_point>& until)
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    const auto woken = [this, seen] { return m_wakeCount != seen || m_endRequested.load(); };
    if (until)
        m_wake.wait_until(lock, *until, woken);
    else
        m_wake.wait(lock, woken);
}

void WorkFlowCore::WaitUnlessEnding(std::chrono::steady_clock::duration period)
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    m_wake.wait_for(lock, period, [this] { return m_endRequested.load(); });
}

bool WorkFlowCore::Start()
{
    std::lock_guard<std::mutex> guard(m_controlLock);
    if (!m_manager || !m_threadCreated)
        return false;
    if (IsPaused())
    {
        bool ok = true;
        if (m_manager->GetCurrentState() == Manager::STATE_PAUSED)
            ok = m_manager->Resume() && IsPaused();
        else
            ok = m_manager->Start();
        return wxThread::Resume() == wxTHREAD_NO_ERROR && ok;
    }
    if (IsRunning())
        return false;
    return m_manager->Start() && Run() == wxTHREAD_NO_ERROR;
}

bool WorkFlowCore::Pause()
{
    m_toldUser = false;
    std::lock_guard<std::mutex> guard(m_controlLock);
    if (!m_manager || IsPaused() || !IsRunning())
        return false;
    const bool ok = m_manager->Pause();
    return wxThread::Pause() == wxTHREAD_NO_ERROR && ok;
}

bool WorkFlowCore::Resume()
{
    std::lock_guard<std::mutex> guard(m_controlLock);
    if (!m_manager)
        return false;
    bool ok = m_manager->Resume();
    if (IsPaused())
        ok = wxThread::Resume() == wxTHREAD_NO_ERROR && ok;
    return ok;
}

bool WorkFlowCore::Stop()
{
    m_toldUser = false;
    std::lock_guard<std::mutex> guard(m_controlLock);
    if (!m_manager)
        return false;
    bool ok = m_manager->Stop();
    if (IsPaused())
        return false;
    if (IsRunning())
        ok = wxThread::Pause() == wxTHREAD_NO_ERROR && ok;
    return ok;
}

bool WorkFlowCore::Process(const CatalogItem* item)
{
    const int state = GetCurrentState();
    if (state == Manager::STATE_RUNNING)
        return m_manager->ProcessCatalog(item);
    if (!m_toldUser)
    {
        Inform::GetInstance()->AddInformationMessage(state == Manager::STATE_PAUSED
                                                         ? wxGetTranslation("Monitoring is paused!")
                                                         : wxGetTranslation("Monitoring is disabled!"));
        m_toldUser = true;
    }
    return false;
}

} // namespace Dravnel::Core
