// Thread groups on real workflow threads: growing and shrinking the set, refusing a run
// when every thread is busy, one result per run, and pausing then stopping a group.

#include "workflowcore/threads/GroupWorkflowThreads.h"

#include "MonitorFixture.h"
#include "workflowcore/threads/WorkflowThread.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <gtest/gtest.h>

namespace Dravnel::Test
{
namespace
{

/// Counts the results a group raises.
struct ResultCounter
{
    // Both counters change under one lock, so a test that has seen the expected number through
    // Results() also sees the matching number of failures.
    void OnResult(const WorkflowResultData* result)
    {
        std::lock_guard<std::mutex> guard(lock);
        ++results;
        failed += result->GetResult() == ResultData::RESULT_ERROR;
    }
    int Results()
    {
        std::lock_guard<std::mutex> guard(lock);
        return results;
    }
    std::mutex lock;
    int results = 0;
    int failed = 0;
};

// Offers the group a clone of the criteria. The clone changes owner only when AddTask accepts it;
// on refusal the unique_ptr deletes it, so a caller can retry in a loop.
bool AddRun(MonitorFixture& engine, GroupWorkflowThreads& group)
{
    std::unique_ptr<SearchCriteria> copy(engine.criteria->Clone());
    copy->SetWorkflowData(engine.sites.searchWorkflow);
    if (!group.AddTask(WorkflowInputData(&engine.engineContext, engine.sites.searchWorkflow, copy.get())))
        return false;
    copy.release();
    return true;
}

TEST(GroupWorkflowThreads, ThreadCountGrowsAtOnceAndShrinksOneFreeThreadPerCall)
{
    PrepareWxThreadInfo();
    WorkflowThreadInformation set(6);
    EXPECT_EQ(6u, set.GetCount());
    set.SetMax(8);
    EXPECT_EQ(8u, set.GetCount());
    // Nothing is removed yet: each GetFree call drops one free thread and returns null while there
    // are too many, so the count runs 7, 6, 5, 4 and the fifth call hands out a thread.
    set.SetMax(4);
    for (size_t left = 7; left >= 4; --left)
    {
        EXPECT_EQ(nullptr, set.GetFree());
        EXPECT_EQ(left, set.GetCount());
    }
    WorkflowThread* thread = set.GetFree();
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(AbstractThread::STATE_USED, thread->GetCurrentState());
    EXPECT_EQ(4u, set.GetCount());
    thread->Stop();
}

TEST(GroupWorkflowThreads, BusyGroupRefusesARunAndEachRunRaisesOneResult)
{
    MonitorFixture engine;
    ResultCounter counter;
    GroupWorkflowThreads group(3);
    group.SetParentInfo(&counter, &ResultCounter::OnResult);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AddRun(engine, group));
    // Only when all three runs are held at the gate is the group surely full.
    ASSERT_TRUE(engine.gate.WaitEntered(3));
    EXPECT_FALSE(AddRun(engine, group));
    engine.gate.Open();
    // Three results do not yet promise a free thread, so the next run is offered repeatedly until
    // it is taken.
    ASSERT_TRUE(WaitFor([&] { return counter.Results() == 3; }));
    // The freed threads take new runs.
    ASSERT_TRUE(WaitFor([&] { return AddRun(engine, group); }));
    ASSERT_TRUE(WaitFor([&] { return counter.Results() == 4; }));
    EXPECT_EQ(0, counter.failed);
}

TEST(GroupWorkflowThreads, StoppingAPausedGroupResumesEveryThread)
{
    MonitorFixture engine;
    ResultCounter counter;
    GroupWorkflowThreads group(2);
    group.SetParentInfo(&counter, &ResultCounter::OnResult);
    ASSERT_TRUE(AddRun(engine, group));
    ASSERT_TRUE(engine.gate.WaitEntered(1));
    ASSERT_TRUE(group.Pause());
    EXPECT_FALSE(AddRun(engine, group)) << "a paused free thread is not handed out";
    ASSERT_TRUE(group.Stop());
    ASSERT_TRUE(WaitFor([&] { return counter.Results() == 1; }));
    EXPECT_EQ(1, counter.failed) << "the stopped run ends with an error";
    // The gate was closed until now, so the first run can only have ended through Stop.
    engine.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return AddRun(engine, group); }));
    ASSERT_TRUE(WaitFor([&] { return counter.Results() == 2; }));
}

TEST(GroupWorkflowThreads, DestroyingAGroupEndsItsRunsWithOneResultEach)
{
    MonitorFixture engine;
    // Declared outside the block because it must outlive the group, whose destructor still raises
    // results.
    ResultCounter counter;
    {
        GroupWorkflowThreads group(2);
        group.SetParentInfo(&counter, &ResultCounter::OnResult);
        ASSERT_TRUE(AddRun(engine, group));
        ASSERT_TRUE(AddRun(engine, group));
        ASSERT_TRUE(engine.gate.WaitEntered(2));
        ASSERT_TRUE(group.Pause());
    }
    // Checked without waiting: both results must have been raised before the destructor returned,
    // although the group was paused and the gate never opened.
    EXPECT_EQ(2, counter.Results());
}

} // namespace
} // namespace Dravnel::Test
