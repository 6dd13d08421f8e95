// The scheduler stepped by the test on real workflow threads with a fake search command:
// refresh periods, the failure pause, a hand-over refused for want of threads, deletion,
// stopping, the state rules and the refresh of one offer.

#include "MonitorFixture.h"
#include "support/LogCapture.h"
#include "workflowcore/threads/GroupWorkflowThreads.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace Dravnel::Test
{
namespace
{

/// Steps until a request is handed over (a thread that has just reported may not be free
/// yet) and its run has reported back.
void RunOnce(Manager& manager)
{
    const uint64_t finished = manager.GetFinishedRuns();
    ASSERT_TRUE(manager.ProcessCriteria());
    ASSERT_TRUE(WaitFor(
        [&]
        {
            if (manager.HasPending())
                manager.ProcessCriteria();
            return !manager.HasPending();
        }));
    ASSERT_TRUE(WaitFor([&] { return manager.GetFinishedRuns() > finished; }));
}

TEST(Manager, SuccessfulRunIsDueAfterTheSiteMinimum)
{
    MonitorFixture engine;
    engine.sites.site.Site()->SetMinimumRefreshTime(60);
    engine.AddRequest(7, 1, 0);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    EXPECT_FALSE(manager->ProcessCriteria()) << "stopped";
    ASSERT_TRUE(manager->Start());
    engine.gate.Open();
    RunOnce(*manager);
    EngineClock::SetFixedTime(NOON_30 + 60);
    EXPECT_FALSE(manager->ProcessCriteria());
    EngineClock::SetFixedTime(NOON_30 + 61);
    RunOnce(*manager);
    EXPECT_EQ(2, engine.gate.Entered());
}

TEST(Manager, AChangedPeriodCountsFromTheLastRunsEndNotFromThePeriodItHadThen)
{
    // 10 min shortened to 1 min: due a minute after the last run ended, then every minute;
    // 1 min lengthened to 15 min: due a quarter of an hour after it.
    const struct
    {
        int before;
        int after;
        int64_t due;
    } cases[] = {{8, 4, 60}, {4, 9, 900}};
    for (const auto& test : cases)
    {
        MonitorFixture engine;
        SearchCriteria* request = engine.AddRequest(7, 1, test.before);
        auto manager = engine.NewManager(1, 1);
        manager->UpdatePriorities();
        ASSERT_TRUE(manager->Start());
        engine.gate.Open();
        RunOnce(*manager);

        // The user edits the request: it is stored, then the schedule is rebuilt.
        request->SetRefreshTimePeriod(test.after);
        manager->UpdatePriorities();
        EngineClock::SetFixedTime(NOON_30 + test.due);
        EXPECT_FALSE(manager->ProcessCriteria()) << test.before << " to " << test.after;
        EngineClock::SetFixedTime(NOON_30 + test.due + 1);
        RunOnce(*manager);
        EXPECT_EQ(2, engine.gate.Entered()) << test.before << " to " << test.after;
        EngineClock::SetFixedTime(NOON_30 + 2 * test.due + 1);
        EXPECT_FALSE(manager->ProcessCriteria()) << test.before << " to " << test.after;
        EngineClock::SetFixedTime(NOON_30 + 2 * test.due + 2);
        RunOnce(*manager);
        EXPECT_EQ(3, engine.gate.Entered()) << test.before << " to " << test.after;
    }
}

TEST(Manager, LastSearchIsWhenASuccessfulRunEnded)
{
    MonitorFixture engine;
    engine.AddRequest(7);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    EXPECT_FALSE(manager->GetLastSearch(7).IsValid()) << "no run yet";
    ASSERT_TRUE(manager->Start());
    const wxDateTime before = wxDateTime::Now();
    engine.gate.Open();
    RunOnce(*manager);
    const wxDateTime searched = manager->GetLastSearch(7);
    ASSERT_TRUE(searched.IsValid());
    EXPECT_TRUE(searched >= before && searched <= wxDateTime::Now());
    EXPECT_FALSE(manager->GetLastSearch(8).IsValid()) << "a request without a record";

    // A failed run did not search: the time stays.
    engine.gate.Open(true);
    EngineClock::SetFixedTime(NOON_30 + 100000);
    RunOnce(*manager);
    EXPECT_EQ(searched, manager->GetLastSearch(7));
}

TEST(Manager, FailedRunWaitsFifteenSecondsThenStartsAtItsTurn)
{
    MonitorFixture engine;
    engine.AddRequest(7, 1, 7);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    engine.gate.Open(true);
    RunOnce(*manager);
    EngineClock::SetFixedTime(NOON_30 + 14);
    EXPECT_FALSE(manager->ProcessCriteria());
    EngineClock::SetFixedTime(NOON_30 + 15);
    RunOnce(*manager);
    EXPECT_EQ(2, engine.gate.Entered());
}

TEST(Manager, BusyThreadsKeepTheCopyPendingAndOfferItFirst)
{
    MonitorFixture engine;
    engine.AddRequest(7);
    engine.AddRequest(8);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    LogCapture log;
    ASSERT_TRUE(manager->ProcessCriteria());
    ASSERT_TRUE(engine.gate.WaitEntered(1));
    EXPECT_TRUE(log.Contains("Criteria id:7 started.", wxLOG_Message));

    EXPECT_TRUE(manager->ProcessCriteria());
    EXPECT_TRUE(manager->HasPending());
    EXPECT_EQ(0, manager->GetRunningState(8)) << "a waiting copy is not counted as running";
    EXPECT_TRUE(manager->ProcessCriteria()) << "the copy is offered again";
    EXPECT_TRUE(manager->HasPending());

    engine.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 1; }));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            manager->ProcessCriteria();
            return !manager->HasPending();
        }));
    EXPECT_TRUE(log.Contains("Criteria id:8 started.", wxLOG_Message));
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 2; }));
}

TEST(Manager, DeletedRequestNeverStartsAgain)
{
    MonitorFixture engine;
    SearchCriteria* request = engine.AddRequest(7);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    engine.gate.Open();
    RunOnce(*manager);
    EXPECT_TRUE(manager->Delete(request));
    EngineClock::SetFixedTime(NOON_30 + 100000);
    EXPECT_FALSE(manager->ProcessCriteria());
}

TEST(Manager, RequestDeletedAsItIsChosenIsCopiedBeforeItGoes)
{
    MonitorFixture engine;
    SearchCriteria* request = engine.AddRequest(7);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    // The engine thread stops between choosing the request and copying it, long enough for
    // the main thread to delete it, unless the deletion has to wait for the copy.
    std::promise<void> chosen;
    std::promise<void> deleted;
    std::shared_future<void> deletedSeen = deleted.get_future().share();
    manager->SetChosenHook(
        [&]
        {
            chosen.set_value();
            deletedSeen.wait_for(std::chrono::milliseconds(300));
        });
    std::thread engineThread([&] { manager->ProcessCriteria(); });
    chosen.get_future().wait();
    // As the request tree deletes a request: the model marks its run state deleted, the
    // request leaves its page, the schedule is rebuilt, then the request is freed.
    manager->Delete(request);
    engine.sites.page->GetCriterias().Remove(request);
    manager->UpdatePriorities();
    delete request;
    deleted.set_value();
    engineThread.join();
    manager->SetChosenHook(nullptr);

    engine.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 1; }));
    EXPECT_EQ(1u, manager->GetStartedRuns()) << "the copy of the request ran";
}

TEST(Manager, StopMakesEveryRequestDueAgain)
{
    MonitorFixture engine;
    engine.AddRequest(7, 1, 15);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    engine.gate.Open();
    RunOnce(*manager);
    EngineClock::SetFixedTime(NOON_30 + 1);
    EXPECT_FALSE(manager->ProcessCriteria()) << "six hours to wait";
    ASSERT_TRUE(manager->Stop());
    ASSERT_TRUE(manager->Start());
    EngineClock::SetFixedTime(NOON_30 + 2);
    RunOnce(*manager);
}

// The program ended with a segmentation fault when it was quit just as a run started: the
// engine thread had chosen a request when the stop came, and handed it over afterwards. That
// run was never stopped, and counted too late for the window's wait for running runs, which
// let the program take down what the run still used.
TEST(Manager, StopDuringAStepLeavesNoRunGoingOrUncounted)
{
    MonitorFixture engine;
    engine.AddRequest(7);
    auto manager = engine.NewManager(1, 1);
    manager->UpdatePriorities();
    ASSERT_TRUE(manager->Start());
    // The engine thread holds on between choosing the request and handing it over until the
    // stop has returned, or a while when the stop has to wait for the step (the stop ends by
    // taking the scheduler's lock, which the step holds here: it cannot return before).
    std::promise<void> chosen;
    std::promise<void> stopped;
    std::shared_future<void> stopSeen = stopped.get_future().share();
    manager->SetChosenHook(
        [&]
        {
            chosen.set_value();
            stopSeen.wait_for(std::chrono::milliseconds(300));
        });
    std::thread engineThread([&] { manager->ProcessCriteria(); });
    chosen.get_future().wait();
    uint64_t started = 0;
    std::thread stopper(
        [&]
        {
            EXPECT_TRUE(manager->Stop());
            // What the window's end reads once the stop returned: every run handed over.
            started = manager->GetStartedRuns();
            stopped.set_value();
        });
    stopper.join();
    engineThread.join();
    manager->SetChosenHook(nullptr);
    EXPECT_EQ(started, manager->GetStartedRuns()) << "a run was handed over after the stop returned";
    // The gate stays closed: only a run that the stop reached ends.
    EXPECT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == manager->GetStartedRuns(); }))
        << manager->GetStartedRuns() << " started, " << manager->GetFinishedRuns() << " finished";
    EXPECT_FALSE(manager->ProcessCriteria()) << "stopped";
    EXPECT_EQ(started, manager->GetStartedRuns());
}

TEST(Manager, NextDueTimeIsTheFirstSecondTheSearchTakesTheRequest)
{
    // What the engine thread sleeps until: each rule that holds a request back, turned into
    // the second from which the search for a due request takes it.
    enum class Run
    {
        None,
        Succeeds,
        Fails,
        Held,
        SucceedsThenDeleted
    };
    struct Case
    {
        const char* name;
        Run run;
        int refreshIndex;
        int siteMinimum;
        int64_t due;
    };
    const std::vector<Case> cases = {
        {"never ran: due at once", Run::None, 0, 0, NOON_30},
        {"10 s period from the run's end", Run::Succeeds, 0, 0, NOON_30 + 11},
        {"the site's minimum of 60 s", Run::Succeeds, 0, 60, NOON_30 + 61},
        {"a failed run waits out the failure pause", Run::Fails, 7, 0, NOON_30 + 15},
        {"a run under way counts as stuck after 10 minutes", Run::Held, 0, 0, NOON_30 + 601},
        {"a deleted request", Run::SucceedsThenDeleted, 0, 0, Manager::NEVER_DUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MonitorFixture engine;
        engine.sites.site.Site()->SetMinimumRefreshTime(c.siteMinimum);
        SearchCriteria* request = engine.AddRequest(7, 1, c.refreshIndex);
        auto manager = engine.NewManager(1, 1);
        manager->UpdatePriorities();
        ASSERT_TRUE(manager->Start());
        switch (c.run)
        {
        case Run::None:
            break;
        case Run::Succeeds:
        case Run::SucceedsThenDeleted:
            engine.gate.Open();
            RunOnce(*manager);
            if (c.run == Run::SucceedsThenDeleted)
                manager->Delete(request);
            break;
        case Run::Fails:
            engine.gate.Open(true);
            RunOnce(*manager);
            break;
        case Run::Held:
            ASSERT_TRUE(manager->ProcessCriteria());
            ASSERT_TRUE(engine.gate.WaitEntered(1));
            break;
        }
        EXPECT_EQ(c.due, manager->GetNextDueTime());
        if (c.due == Manager::NEVER_DUE)
        {
            EngineClock::SetFixedTime(NOON_30 + 100000);
            EXPECT_EQ(nullptr, manager->GetNextCriteriaAcordingExecuteList());
            continue;
        }
        if (c.due > NOON_30)
        {
            EngineClock::SetFixedTime(c.due - 1);
            EXPECT_EQ(nullptr, manager->GetNextCriteriaAcordingExecuteList());
        }
        EngineClock::SetFixedTime(c.due);
        EXPECT_EQ(request, manager->GetNextCriteriaAcordingExecuteList());
        EXPECT_EQ(c.due + 601, manager->GetNextDueTime()) << "taken: running, stuck ten minutes later";
    }
}

TEST(Manager, StateChangesThatDoNotFitAnswerFalse)
{
    MonitorFixture engine;
    auto manager = engine.NewManager(1, 1);
    EXPECT_FALSE(manager->Pause());
    EXPECT_FALSE(manager->Resume());
    EXPECT_FALSE(manager->Stop());
    EXPECT_TRUE(manager->Start());
    EXPECT_FALSE(manager->Start());
    EXPECT_FALSE(manager->Resume());
    EXPECT_TRUE(manager->Pause());
    EXPECT_FALSE(manager->Pause());
    EXPECT_EQ(Manager::STATE_PAUSED, manager->GetCurrentState());
    EXPECT_TRUE(manager->Resume());
    EXPECT_TRUE(manager->Stop());
    EXPECT_EQ(Manager::STATE_STOPPED, manager->GetCurrentState());
    EXPECT_FALSE(manager->Create(&engine.loaded)) << "only the first Create counts";
}

TEST(Manager, OneOfferRefresh)
{
    MonitorFixture engine;
    auto manager = engine.NewManager(1, 1);
    CatalogItem offer;
    offer.SetPageID(engine.sites.page->GetId());
    EXPECT_FALSE(manager->ProcessCatalog(&offer)) << "the page has no refresh workflow";

    auto* refresh =
        new WorkflowData(WorkflowData::WORKFLOW_TYPE_REFRESH_ITEM, WorkflowData::WORKFLOW_ACTION_REFRESH_ITEM,
                         Priority::PRIORITY_TYPE_NORMAL, nullptr);
    refresh->CopyDataFromParent(engine.sites.searchWorkflow);
    engine.sites.page->GetWorkflows().Add(refresh);
    LogCapture log;
    ASSERT_TRUE(manager->ProcessCatalog(&offer));
    ASSERT_TRUE(engine.gate.WaitEntered(1));
    EXPECT_FALSE(manager->ProcessCatalog(&offer));
    EXPECT_TRUE(log.Contains("We do not run user click criteria, because we do not have free threads!"));
    engine.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 1; }));
    EXPECT_EQ(-1, manager->GetRunningState(0)) << "a refresh has no run state";
}

} // namespace
} // namespace Dravnel::Test
