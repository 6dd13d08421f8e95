// The scheduler over 50 sites with 200 search requests each: one engine step with nothing
// due and a schedule rebuild, next to a plain loop over the same request list in the same
// run; then the engine thread's CPU time over 10 s with nothing due.

#include "BenchRatio.h"
#include "data/SearchCriteria.h"
#include "data/SitePageDetector.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "data/WorkflowData.h"
#include "factory/commands/AbstractCommand.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"

#include <ctime>
#include <memory>
#include <pthread.h>
#include <vector>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

using namespace Dravnel::Core;
using Dravnel::Bench::RatioReporter;

namespace
{

// 50 sites with 200 requests each make 10000 requests, the amount of work behind one iteration of
// the plain loop.
constexpr size_t SITES = 50;
constexpr size_t REQUESTS = 200;

/// The sites, each with one page, a search workflow and its requests of powers 1 to 3.
struct World
{
    World()
    {
        for (size_t k = 0; k < SITES; ++k)
        {
            auto site =
                std::make_unique<WebSite>(wxString::Format("site %zu", k), WebSite::WEB_SITE_CLASSIFIEDS, 0, false,
                                          new Priority(Priority::PRIORITY_TYPE_NONE, 1.0 + k % 3), nullptr);
            site->SetId(k + 1);
            auto* page = new WebPage("page", site.get());
            page->SetId(1000 + k);
            site->GetWebPages().Add(page);
            auto* workflow = new WorkflowData(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                                              Priority::PRIORITY_TYPE_NORMAL, nullptr);
            page->GetWorkflows().Add(workflow);
            for (size_t r = 0; r < REQUESTS; ++r)
            {
                // Request ids run on across the sites without a gap: 1 to 200 for the first site,
                // 201 to 400 for the second, up to 10000.
                auto* request =
                    new SearchCriteria(k * REQUESTS + r + 1, "request", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
                // The powers 1, 2 and 3 take turns, so 67, 67 and 66 requests of a site have them.
                request->GetPriority()->SetPower(1.0 + r % 3);
                request->SetWorkflowData(workflow);
                page->GetCriterias().Add(request);
                requests.push_back(request);
            }
            // The plain pointer has to be taken before the move in the next line leaves `site`
            // null. Moving the unique_ptr does not move the WebSite itself, so the pointers in
            // `loaded` stay valid.
            loaded.Add(site.get());
            sites.push_back(std::move(site));
        }
    }

    static ManagerSettings Settings()
    {
        ManagerSettings settings;
        settings.isolatedThreads = settings.groupsThreads = 1;
        settings.htmlPoolSize = settings.filePoolSize = settings.detailPoolSize = 1;
        return settings;
    }

    /// Every request started once and still running: nothing is due.
    void MarkAllRunning(Manager& manager) const
    {
        // One call per request, with the results dropped. The schedule must have been built by
        // UpdatePriorities before this.
        for (size_t i = 0; i < requests.size(); ++i)
            manager.GetNextCriteriaAcordingExecuteList();
    }

    // Declared first and so destroyed last: the sites outlive `loaded` and `requests`, which hold
    // plain pointers.
    std::vector<std::unique_ptr<WebSite>> sites;
    WebSites loaded;
    std::vector<SearchCriteria*> requests;
};

World& TheWorld()
{
    // Built on the first call, hence after main has initialised wxWidgets, and then shared by the
    // benchmarks and the idle measurement.
    static World world;
    return world;
}

void BM_PlainLoopOverRequests(benchmark::State& state)
{
    const World& world = TheWorld();
    for (auto _ : state)
    {
        size_t due = 0;
        // Each condition adds 0 or 1. Reading the request, its priority and its workflow makes the
        // loop visit the objects themselves and not just the pointer list.
        for (const SearchCriteria* request : world.requests)
            due += request->IsEnabled() && request->GetPriority()->GetPower() > 0 && request->GetWorkflowData();
        benchmark::DoNotOptimize(due);
    }
}

void BM_ProcessCriteriaNothingDue(benchmark::State& state)
{
    World& world = TheWorld();
    // The library may call this function several times while it looks for an iteration count, so
    // each call prepares its own manager, outside the timed loop.
    Manager manager(World::Settings(), nullptr);
    manager.Create(&world.loaded);
    manager.UpdatePriorities();
    world.MarkAllRunning(manager);
    manager.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.ProcessCriteria());
}

void BM_UpdatePriorities(benchmark::State& state)
{
    World& world = TheWorld();
    Manager manager(World::Settings(), nullptr);
    manager.Create(&world.loaded);
    // No request is marked as running here and the manager is not started, so the loop times the
    // rebuild alone.
    for (auto _ : state)
        manager.UpdatePriorities();
}

/// The engine thread's CPU seconds over `seconds` of wall time with nothing due.
double EngineIdleCpu(int seconds)
{
    World& world = TheWorld();
    WorkFlowCore* engine = WorkFlowCore::GetInstance();
    engine->Create(World::Settings(), &world.loaded);
    engine->UpdatePriorities();
    world.MarkAllRunning(*engine->GetFlowManager());
    engine->Start();
    clockid_t clock;
    double used = -1.0;
    // This clock counts the CPU time of the engine thread alone, not of the sleeping main thread.
    // If it cannot be had, `used` stays at -1 and main prints "not measured".
    if (pthread_getcpuclockid(static_cast<pthread_t>(engine->GetId()), &clock) == 0)
    {
        timespec before{}, after{};
        clock_gettime(clock, &before);
        wxSleep(seconds);
        clock_gettime(clock, &after);
        // The nanosecond difference may be negative and still adds up: from 2 s 900000000 ns to 3
        // s 100000000 ns gives 1 - 0.8 = 0.2 s.
        used = static_cast<double>(after.tv_sec - before.tv_sec) +
               1e-9 * static_cast<double>(after.tv_nsec - before.tv_nsec);
    }
    // The clock belongs to the running thread, so the engine is stopped only after the second
    // reading.
    engine->Stop();
    delete engine;
    return used;
}

} // namespace

BENCHMARK(BM_PlainLoopOverRequests);
BENCHMARK(BM_ProcessCriteriaNothingDue);
BENCHMARK(BM_UpdatePriorities);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    // Keeps messages below warning level out of the printed figures.
    wxLog::SetLogLevel(wxLOG_Warning);
    RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    reporter.PrintTimeRatio("engine step with nothing due (50 x 200 requests) against a plain loop over them",
                            "BM_ProcessCriteriaNothingDue", "BM_PlainLoopOverRequests", 2.0);
    reporter.PrintTimeRatio("schedule rebuild (50 x 200 requests) against a plain loop over them",
                            "BM_UpdatePriorities", "BM_PlainLoopOverRequests", 0.0);
    const double idle = EngineIdleCpu(10);
    // The factor 10 turns seconds into percent for a 10 s measurement only: 0.05 s of CPU time is
    // 0.5 %. Another duration above needs another factor.
    if (idle < 0)
        std::printf("engine thread idle CPU: not measured\n");
    else
        std::printf("engine thread idle CPU over 10 s: %.3f s, %.3f %% (goal under 1 %%: %s)\n", idle, idle * 10.0,
                    idle * 10.0 < 1.0 ? "met" : "NOT met");
    AbstractCommand::RemovePools();
    delete SitePageDetector::GetInstance();
    return 0;
}
