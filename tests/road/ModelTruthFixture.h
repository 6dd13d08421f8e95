#pragma once

#include "ContentService.h"
#include "DemoStandIns.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "support/GuiTest.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Dravnel::Test
{

/// The whole program's model over a site of the tests' own and the stand-in content service,
/// with the engine's clock held still so that a test decides when the requests run again.
template <typename Site> class ModelTruthFixture : public GuiTest
{
protected:
    ModelTruthFixture()
    {
        m_model.Start();
        TrustTestAuthority();
        Core::EngineClock::UseSystemTime();
        m_start = Core::EngineClock::Now();
        Core::EngineClock::SetFixedTime(m_start);
    }
    ~ModelTruthFixture() override
    {
        UI::IOfferViewsHost::Set(nullptr);
        EndDemoModel(m_model);
        Core::EngineClock::UseSystemTime();
        m_service.Stop();
        m_site.Stop();
    }

    /// The scheduler of the running program.
    Core::Manager& Scheduler() { return *m_model.Model().GetCore()->GetFlowManager(); }

    /// Waits (the toolkit's events going on) until the condition holds; false after 90 s.
    bool WaitLong(const std::function<bool()>& condition) { return WaitFor(condition, 90000); }

    /// Waits until no run is under way and no unfinished offer waits.
    bool SettleRuns()
    {
        return WaitLong(
            [&]
            {
                Core::Manager& scheduler = Scheduler();
                return scheduler.GetUnfinishedCount() == 0 &&
                       scheduler.GetFinishedRuns() >= scheduler.GetStartedRuns() && !scheduler.HasPending();
            });
    }

    /// Lets every request run once more: the engine's clock passes their refresh period.
    bool RunAgain(const std::vector<Core::SearchCriteria*>& requests)
    {
        int64_t period = requests[0]->GetPage()->GetWebSite()->GetMinimumRefreshTime();
        for (const Core::SearchCriteria* request : requests)
            period = std::max<int64_t>(
                period, Core::SearchCriteriaExecuteItem::GetRefreshPeriod(request->GetRefreshTimePeriod()));
        const uint64_t started = Scheduler().GetStartedRuns();
        m_moved += period + 1;
        Core::EngineClock::SetFixedTime(m_start + m_moved);
        return WaitLong([&] { return Scheduler().GetStartedRuns() >= started + requests.size(); }) && SettleRuns();
    }

    DemoModel m_model;
    Site m_site;
    ContentService::ContentService m_service;
    ModelViewsHost m_viewsHost;
    int64_t m_start = 0;
    int64_t m_moved = 0;
};

} // namespace Dravnel::Test
