// The engine thread over the scheduler: what the user is told while monitoring is not
// running, the start, pause, resume and stop rules, and many state changes with runs under
// way followed by the engine's destruction (the case the thread sanitizer build checks).

#include "workflowcore/WorkFlowCore.h"

#include "MonitorFixture.h"
#include "data/IInformer.h"
#include "data/Inform.h"
#include "workflowcore/threads/GroupWorkflowThreads.h"
#include "workflowcore/threads/WorkflowThread.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <filesystem>
#include <gtest/gtest.h>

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

} // namespace
} // namespace Dravnel::Test
