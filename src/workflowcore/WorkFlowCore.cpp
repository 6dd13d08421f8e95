#include "workflowcore/WorkFlowCore.h"

#include "data/Inform.h"
#include "data/Statistic.h"
#include "factory/WorkFlowFactory.h"
#include "workflowcore/Manager.h"

#include <wx/intl.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

constexpr unsigned long STEP_MILLISECONDS = 50;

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
        // A thread that never ran is run so that Delete can join it like any other.
        if (!IsRunning() && !IsPaused())
            Run();
        Delete();
    }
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
    // The engine thread leaves its loop once asked to end, whatever the scheduler's state:
    // the destructor then stops the workflow threads itself.
    while (!TestDestroy())
    {
        if (!m_manager->ProcessCriteria())
            wxMilliSleep(STEP_MILLISECONDS);
        if (TestDestroy())
            break;
        wxMilliSleep(STEP_MILLISECONDS);
    }
    return nullptr;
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
