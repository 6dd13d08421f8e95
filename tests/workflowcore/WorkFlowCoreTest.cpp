// The engine thread over the scheduler: what the user is told while monitoring is not
// running, the start, pause, resume and stop rules, and many state changes with runs under
// way followed by the engine's destruction (the case the thread sanitizer build checks).

#include "workflowcore/WorkFlowCore.h"

#include "MonitorFixture.h"
#include "data/IInformer.h"
#include "data/Inform.h"
#include "support/LogCapture.h"
#include "support/ThreadWakeups.h"
#include "workflowcore/threads/GroupWorkflowThreads.h"
#include "workflowcore/threads/WorkflowThread.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace Dravnel::Test
{
namespace
{

/// Records the information texts handed to the pop-up notifier's sink.
class RecordingInformer : public IInformer
{
public:
    explicit RecordingInformer(std::vector<wxString>& texts) : m_texts(texts) {}
    void ShowInformer() override
    {
        m_texts.push_back(m_inform->GetInformationMessage());
        m_inform->ClearInformationMessage();
    }

private:
    std::vector<wxString>& m_texts;
};

/// The engine made over the fixture's sites, deleted at the end.
class EngineUnderTest
{
public:
    EngineUnderTest(MonitorFixture& fixture, int isolated, int shared)
    {
        ManagerSettings settings;
        settings.isolatedThreads = isolated;
        settings.groupsThreads = shared;
        settings.htmlPoolSize = settings.filePoolSize = settings.detailPoolSize = 1;
        engine = WorkFlowCore::GetInstance();
        created = engine->Create(settings, &fixture.loaded);
        engine->UpdatePriorities();
    }
    ~EngineUnderTest() { delete engine; }
    EngineUnderTest(const EngineUnderTest&) = delete;
    EngineUnderTest& operator=(const EngineUnderTest&) = delete;

    WorkFlowCore* engine;
    bool created;
};

size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

/// True when no workflow thread of the group is paused.
bool GroupRuns(GroupWorkflowThreads& group)
{
    WorkflowThread* thread = group.GetInformation().GetFree();
    if (!thread)
        return false;
    thread->Stop();
    return true;
}

TEST(WorkFlowCore, TellsTheUserOncePerPauseOrStop)
{
    MonitorFixture fixture;
    std::vector<wxString> told;
    Inform::GetInstance()->SetInformer(new RecordingInformer(told));
    {
        EngineUnderTest under(fixture, 1, 1);
        WorkFlowCore* engine = under.engine;
        ASSERT_TRUE(under.created);
        EXPECT_FALSE(engine->Create(ManagerSettings(), &fixture.loaded));
        EXPECT_TRUE(engine->IsStopped());
        CatalogItem offer;
        EXPECT_FALSE(engine->Process(&offer));
        EXPECT_FALSE(engine->Process(&offer));
        EXPECT_EQ((std::vector<wxString>{"Monitoring is disabled!"}), told);

        ASSERT_TRUE(engine->Start());
        EXPECT_FALSE(engine->IsStopped());
        ASSERT_TRUE(engine->Pause());
        EXPECT_FALSE(engine->Process(&offer));
        EXPECT_FALSE(engine->Process(&offer));
        ASSERT_TRUE(engine->Resume());
        ASSERT_TRUE(engine->Pause());
        EXPECT_FALSE(engine->Process(&offer));
        ASSERT_TRUE(engine->Start());
        ASSERT_TRUE(engine->Stop());
        EXPECT_FALSE(engine->Process(&offer));
        EXPECT_EQ((std::vector<wxString>{"Monitoring is disabled!", "Monitoring is paused!", "Monitoring is paused!",
                                         "Monitoring is disabled!"}),
                  told);
    }
    Inform::GetInstance()->RemoveInformer();
    delete Inform::GetInstance();
}

TEST(WorkFlowCore, StartStopStartResumesTheSameThread)
{
    MonitorFixture fixture;
    EngineUnderTest under(fixture, 1, 1);
    WorkFlowCore* engine = under.engine;
    ASSERT_TRUE(engine->Start());
    const wxThreadIdType id = engine->GetId();
    EXPECT_FALSE(engine->Start()) << "already running";
    ASSERT_TRUE(engine->Stop());
    EXPECT_TRUE(engine->IsStopped());
    EXPECT_TRUE(engine->IsPaused());
    ASSERT_TRUE(engine->Start());
    EXPECT_EQ(id, engine->GetId());
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_FALSE(engine->IsStopped());
    ASSERT_TRUE(engine->Stop());
    EXPECT_FALSE(engine->Stop()) << "stopping a stopped engine";
}

TEST(WorkFlowCore, StartAfterPauseResumesBothGroups)
{
    MonitorFixture fixture;
    EngineUnderTest under(fixture, 1, 1);
    WorkFlowCore* engine = under.engine;
    Manager* manager = engine->GetFlowManager();
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(engine->Pause());
    EXPECT_EQ(Manager::STATE_PAUSED, engine->GetCurrentState());
    EXPECT_FALSE(GroupRuns(manager->GetIsolatedGroup()));
    EXPECT_FALSE(GroupRuns(manager->GetSharedGroup()));
    ASSERT_TRUE(engine->Start());
    EXPECT_EQ(Manager::STATE_RUNNING, engine->GetCurrentState());
    EXPECT_TRUE(GroupRuns(manager->GetIsolatedGroup()));
    EXPECT_TRUE(GroupRuns(manager->GetSharedGroup()));
    ASSERT_TRUE(engine->Stop());
}

TEST(WorkFlowCore, ManyStateChangesWithRunsUnderWayEndCleanly)
{
    const size_t threadsBefore = ThreadCount();
    {
        MonitorFixture fixture;
        for (size_t id = 1; id <= 6; ++id)
            fixture.AddRequest(id);
        EngineUnderTest under(fixture, 3, 1);
        WorkFlowCore* engine = under.engine;
        Manager* manager = engine->GetFlowManager();
        for (int round = 0; round < 200; ++round)
        {
            // Every request is due again in each round, past the failure pause of stopped runs.
            EngineClock::SetFixedTime(NOON_30 + 100 * round);
            const uint64_t started = manager->GetStartedRuns();
            ASSERT_TRUE(engine->Start()) << round;
            if (round % 10 == 0)
            {
                ASSERT_TRUE(WaitFor([&] { return manager->GetStartedRuns() > started; }));
            }
            ASSERT_TRUE(engine->Pause()) << round;
            ASSERT_TRUE(engine->Resume()) << round;
            ASSERT_TRUE(engine->Stop()) << round;
        }
        fixture.gate.Open();
        ASSERT_TRUE(WaitFor([&] { return manager->GetStartedRuns() == manager->GetFinishedRuns(); }));
        EXPECT_GE(manager->GetStartedRuns(), 20u);
    }
    EXPECT_EQ(threadsBefore, ThreadCount());
}

TEST(WorkFlowCore, PollingEngineAndIdleThreadsNowSleepUntilARequestIsDue)
{
    MonitorFixture fixture;
    fixture.AddRequest(7, 1, 0);
    EngineUnderTest under(fixture, 3, 3);
    WorkFlowCore* engine = under.engine;
    Manager* manager = engine->GetFlowManager();
    fixture.gate.Open();
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 1; }));
    EXPECT_EQ(NOON_30 + 11, manager->GetNextDueTime()) << "the 10 s period counts from the run's end";

    // Nothing is due for ten seconds of the fixed clock. The engine thread used to ask the
    // scheduler every 100 ms and each idle workflow thread to look for work every 25 ms:
    // over this window, some 130 wake-ups. Now the end of the run and the return of its
    // thread wake the engine once each, and then every one of them sleeps.
    // Each thread names itself as it starts.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            size_t engines = 0;
            size_t workflows = 0;
            ThreadWakeups("engine", &engines);
            ThreadWakeups("workflow", &workflows);
            return engines == 1 && workflows == 6;
        }));
    const uint64_t before = ThreadWakeups("engine") + ThreadWakeups("workflow");
    const uint64_t steps = manager->GetSteps();
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // an observation window, not a wait for an event
    const uint64_t woken = ThreadWakeups("engine") + ThreadWakeups("workflow") - before;
    EXPECT_LE(woken, 8u);
    EXPECT_LE(manager->GetSteps() - steps, 2u);

    // The clock reaching the due second wakes the engine, which starts the run at once.
    EngineClock::SetFixedTime(NOON_30 + 10);
    EngineClock::SetFixedTime(NOON_30 + 11);
    ASSERT_TRUE(WaitFor([&] { return manager->GetStartedRuns() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return manager->GetFinishedRuns() == 2; }));
    EXPECT_EQ(2, fixture.gate.Entered());
    ASSERT_TRUE(engine->Stop());
}

TEST(WorkFlowCore, CopyRefusedForWantOfThreadsStartsWhenAThreadIsFree)
{
    MonitorFixture fixture;
    fixture.AddRequest(7);
    fixture.AddRequest(8);
    EngineUnderTest under(fixture, 1, 1);
    WorkFlowCore* engine = under.engine;
    Manager* manager = engine->GetFlowManager();
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(fixture.gate.WaitEntered(1));
    ASSERT_TRUE(WaitFor([&] { return manager->HasPending(); }));
    // The engine sleeps on the refused copy until the only thread is free again.
    fixture.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return manager->GetStartedRuns() == 2 && !manager->HasPending(); }));
    ASSERT_TRUE(fixture.gate.WaitEntered(2));
    ASSERT_TRUE(engine->Stop());
}

TEST(WorkFlowCore, RegressionEveryThreadIsJoinedBeforeTheEngineGoesInEachState)
{
    // wx notes a thread object deleted while its thread still runs or sleeps paused (the
    // program may crash there): the engine's end, as at File, Quit, must join its own thread
    // and every workflow thread first, whatever state monitoring was left in.
    struct Case
    {
        const char* what;
        std::function<void(WorkFlowCore&, MonitorFixture&)> leave;
    };
    const auto runUnderWay = [](WorkFlowCore& engine, MonitorFixture& fixture)
    {
        ASSERT_TRUE(engine.Start());
        ASSERT_TRUE(fixture.gate.WaitEntered(1));
    };
    const Case cases[] = {
        {"never started", [](WorkFlowCore&, MonitorFixture&) {}},
        {"running", [](WorkFlowCore& engine, MonitorFixture&) { ASSERT_TRUE(engine.Start()); }},
        {"running with a run under way", runUnderWay},
        {"paused with a run under way",
         [&](WorkFlowCore& engine, MonitorFixture& fixture)
         {
             runUnderWay(engine, fixture);
             ASSERT_TRUE(engine.Pause());
         }},
        {"stopped with a run under way",
         [&](WorkFlowCore& engine, MonitorFixture& fixture)
         {
             runUnderWay(engine, fixture);
             ASSERT_TRUE(engine.Stop());
         }},
        {"paused, resumed and paused",
         [](WorkFlowCore& engine, MonitorFixture&)
         {
             ASSERT_TRUE(engine.Start());
             ASSERT_TRUE(engine.Pause());
             ASSERT_TRUE(engine.Resume());
             ASSERT_TRUE(engine.Pause());
         }},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        LogCapture log;
        {
            MonitorFixture fixture;
            fixture.AddRequest(7);
            fixture.AddRequest(8);
            EngineUnderTest under(fixture, 2, 2);
            ASSERT_TRUE(under.created);
            entry.leave(*under.engine, fixture);
            fixture.gate.Open();
        }
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains("still running")) << line.text;
    }
}

} // namespace
} // namespace Dravnel::Test
