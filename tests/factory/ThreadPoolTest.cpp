/*
 * Tests ThreadPool and the command pools with fake workers whose work is a closure. Workers enter
 * a pool through AddThread or TopUp, are taken with GetFree or TakeFreeWorker, and get their work
 * from Give. WaitForWorkers then blocks until they finish, and CollectResults merges the
 * per-worker results into the result of the command. A Gate shared between a test and its workers
 * keeps them busy for as long as the test needs to look at them. Two tests count the wake-ups of
 * named threads to tell sleeping from polling.
 */
#include "factory/commands/ThreadPool.h"

#include "EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ThreadWakeups.h"

#include <Poco/Exception.h>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace Dravnel::Test
{
namespace
{

/// Holds workers inside their work until opened.
class Gate
{
public:
    // The caller is counted before it blocks, so WaitForWaiting can see it arrive. The count is
    // never lowered: it tells how many calls have come in, not how many are still blocked. Once
    // the gate is open, later callers go straight through.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_waiting;
        // Arrivals and the opening share one condition variable, so everyone has to be notified;
        // waking a single thread could pick another blocked worker instead of the test.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // When this returns, at least `count` workers are inside their work and stay there until Open,
    // so a test can rely on them being busy without sleeping.
    void WaitForWaiting(int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this, count] { return m_waiting >= count; });
    }
    // There is no way to close the gate again, so a test needs a fresh one for each group of
    // workers it wants to hold.
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

/// A pool of fake workers and a command to give their work to.
class PoolFixture : public testing::Test
{
protected:
    PoolFixture() : context(engine.engineContext, &runValues, nullptr)
    {
        data.reset(MakeCommandData(COMMAND_TYPE_DOWNLOAD_HTML, 1, {}));
        command = std::make_unique<FakeCommand>(data.get(), nullptr);
        command->Create(CommandInputData(engine.criteria.get(), &context, data.get(), nullptr));
        // Four results limit the index passed to Give to 0 to 3. A test with fewer workers leaves
        // the remaining results without work.
        command->EnsureThreadResults(4);
    }

    // ASSERT_TRUE needs a function that returns void, and a failure ends Fill, not the test that
    // called it.
    void Fill(ThreadPool& pool, int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(pool.AddThread(new FakeWorker()));
    }

    /// Hands the worker work that writes its index into worker result `index`; the worker
    /// results exist before any work is handed out.
    void Give(CommandThread* worker, size_t index, std::function<void()> extra = nullptr)
    {
        // The cast holds because the tests of this fixture fill their pools with FakeWorker only.
        // The closure runs on the worker's thread after Give has returned, so it keeps its own
        // copies of `index` and `extra`.
        static_cast<FakeWorker*>(worker)->Init(command.get(), index,
                                               [this, index, extra]
                                               {
                                                   // `extra` comes first: a gate in it also holds back
                                                   // the output value, and an exception from it means
                                                   // that "done" is never written.
                                                   if (extra)
                                                       extra();
                                                   command->SetThreadOutputValue(
                                                       index, "done", new ClassValue(static_cast<int>(index)));
                                               });
    }

    // Members are destroyed in reverse order, so the command goes before its data, and the context
    // before the engine and the run values it was built from.
    EngineFixture engine;
    SharedData runValues;
    WorkflowContext context;
    std::unique_ptr<CommandData> data;
    std::unique_ptr<FakeCommand> command;
};

TEST_F(PoolFixture, ANewPoolHasNoFreeWorker)
{
    ThreadPool pool("DownloadHtml");
    EXPECT_EQ(15, pool.GetPoolSize());
    EXPECT_EQ(0, pool.GetPoolCount());
    LogCapture log;
    EXPECT_EQ(nullptr, pool.GetFree());
    EXPECT_TRUE(log.Contains("No free for DownloadHtml", wxLOG_Message));
    // With no workers in the pool, Wait has to return by itself, or the test would hang here.
    pool.Wait();
}

TEST_F(PoolFixture, AFourthWorkerOfThreeIsRefusedUntilOneIsDone)
{
    ThreadPool pool("DownloadHtml");
    Fill(pool, 3);
    pool.Wait();
    Gate gate;
    std::set<CommandThread*> taken;
    std::vector<CommandThread*> workers;
    for (size_t i = 0; i < 3; ++i)
    {
        CommandThread* worker = pool.GetFree();
        ASSERT_NE(nullptr, worker);
        taken.insert(worker);
        workers.push_back(worker);
        // The gate is captured by reference, so it has to outlive the work; the test waits for the
        // workers before it leaves this scope.
        Give(worker, i, [&gate] { gate.Pass(); });
    }
    // The set drops duplicates, so a size of 3 shows that no worker was handed out twice.
    EXPECT_EQ(3u, taken.size());
    gate.WaitForWaiting(3);
    LogCapture log;
    EXPECT_EQ(nullptr, pool.GetFree());
    EXPECT_TRUE(log.Contains("No free for DownloadHtml", wxLOG_Message));
    // The gate has to open before WaitForWorkers, which would otherwise wait for workers that
    // cannot finish.
    gate.Open();
    command->WaitForWorkers(workers);
    EXPECT_TRUE(workers.empty());
    EXPECT_TRUE(command->CollectResults());
    // Each worker wrote "done" into its own result; the merge keeps the last one.
    ASSERT_EQ(1u, command->GetResult()->GetOutputValues().size());
    // Results 0, 1 and 2 hold the values 0, 1 and 2 under the same name, so one entry with the
    // value 2 is left.
    EXPECT_EQ(2, command->GetResult()->GetOutputValues().Find("done")->GetValue()->GetInt());
    // A finished worker goes back to its pool: the one taken now must be among the three handed
    // out before.
    CommandThread* again = command->TakeFreeWorker(pool);
    EXPECT_EQ(1u, taken.count(again));
    Give(again, 0);
    workers = {again};
    command->WaitForWorkers(workers);
    pool.Wait();
}

TEST_F(PoolFixture, LoweringTheSizeEndsOnlyIdleWorkers)
{
    ThreadPool pool("DownloadFile");
    Fill(pool, 15);
    Gate gate;
    std::vector<CommandThread*> busy;
    for (size_t i = 0; i < 3; ++i)
    {
        busy.push_back(pool.GetFree());
        Give(busy.back(), i, [&gate] { gate.Pass(); });
    }
    gate.WaitForWaiting(3);
    pool.SetPoolSize(10);
    CommandThread* worker = pool.GetFree();
    ASSERT_NE(nullptr, worker);
    // Of 15 workers 3 are busy and 12 idle. Getting down to 10 ends 5 idle ones, which leaves the
    // 3 busy workers and 7 others, the one just taken included. The count is read only after
    // GetFree.
    EXPECT_EQ(10, pool.GetPoolCount());
    for (CommandThread* thread : busy)
        EXPECT_TRUE(thread->HasWork()) << "a busy worker is never ended";
    gate.Open();
    std::vector<CommandThread*> all = busy;
    // Results 0 to 2 belong to the busy workers, so this one gets the last free index.
    Give(worker, 3);
    all.push_back(worker);
    command->WaitForWorkers(all);
    EXPECT_TRUE(command->CollectResults());
    pool.Wait();
}

// An exception must stay inside the worker: it turns into the error of that worker's own result
// and a log line, and WaitForWorkers still returns. A Poco exception is reported by its name and
// message, a standard one by its what() text.
TEST_F(PoolFixture, AWorkerThatThrowsFailsItsResultAndTheProcessGoesOn)
{
    ThreadPool pool("RenderPage");
    Fill(pool, 2);
    LogCapture log;
    std::vector<CommandThread*> workers = {command->TakeFreeWorker(pool), command->TakeFreeWorker(pool)};
    Give(workers[0], 0, [] { throw Poco::DataFormatException("bad page"); });
    Give(workers[1], 1, [] { throw std::bad_alloc(); });
    command->WaitForWorkers(workers);
    ArrayResultData& results = command->GetResult()->GetThreadResults();
    EXPECT_EQ(ResultData::RESULT_ERROR, results[0]->GetResult());
    EXPECT_EQ("Bad data format: bad page", results[0]->GetCommandError());
    EXPECT_EQ(ResultData::RESULT_ERROR, results[1]->GetResult());
    EXPECT_TRUE(command->CollectResults()) << "two of the four worker results did not fail";
    EXPECT_TRUE(log.Contains("Worker failed with an exception: Bad data format: bad page"));
    EXPECT_TRUE(log.Contains("Worker failed with an exception: std::bad_alloc"));
}

TEST_F(PoolFixture, PollingIdleWorkersNowSleepUntilGivenWork)
{
    ThreadPool pool("IdleWorkers");
    Fill(pool, 4);
    // Two of them have worked once and wait for more; the other two were never handed out.
    std::vector<CommandThread*> workers = {command->TakeFreeWorker(pool), command->TakeFreeWorker(pool)};
    Give(workers[0], 0);
    Give(workers[1], 1);
    // WaitForWorkers empties the vector it is given, so it gets a copy.
    std::vector<CommandThread*> waited = workers;
    command->WaitForWorkers(waited);
    pool.Wait();

    // Each worker names itself as it starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The comma expression refreshes `named` before each check. Counting may start only when all
    // four threads can be found by name, and the deadline turns an endless wait into a failure.
    for (size_t named = 0; ThreadWakeups("IdleWorkers", &named), named < 4;)
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the workers never named themselves";
        std::this_thread::yield();
    }
    // An idle worker used to look for work every 100 ms: some 20 wake-ups over this window.
    const uint64_t before = ThreadWakeups("IdleWorkers");
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // an observation window, not a wait for an event
    // Four workers polling every 100 ms would wake 4 x 5 = 20 times in 500 ms. A limit of 2
    // tolerates a stray wake-up and still catches polling.
    EXPECT_LE(ThreadWakeups("IdleWorkers") - before, 2u);

    // Work wakes a sleeping worker at once.
    CommandThread* again = command->TakeFreeWorker(pool);
    ASSERT_NE(nullptr, again);
    // Index 2 is used because results 0 and 1 were already written by the first round.
    Give(again, 2);
    std::vector<CommandThread*> last = {again};
    command->WaitForWorkers(last);
    EXPECT_TRUE(command->CollectResults());
}

TEST_F(PoolFixture, CommandThatPolledItsWorkersEvery10MsNowSleepsUntilTheyFinish)
{
    ThreadPool pool("HeldWorkers");
    Fill(pool, 2);
    Gate gate;
    std::vector<CommandThread*> workers = {command->TakeFreeWorker(pool), command->TakeFreeWorker(pool)};
    Give(workers[0], 0, [&gate] { gate.Pass(); });
    Give(workers[1], 1, [&gate] { gate.Pass(); });
    gate.WaitForWaiting(2);
    std::atomic<bool> done{false};
    // WaitForWorkers blocks its caller, so it runs on a thread of its own. That thread works on
    // `workers` by reference, and the test must not touch the vector again before the join.
    std::thread waiter(
        [&]
        {
            wxThread::SetNameForCurrent("WaitingCommand");
            command->WaitForWorkers(workers);
            done = true;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (size_t named = 0; ThreadWakeups("WaitingCommand", &named), named == 0;)
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the waiting command never named itself";
        std::this_thread::yield();
    }
    // The command used to look at its workers every 10 ms: some 50 wake-ups over this window.
    const uint64_t before = ThreadWakeups("WaitingCommand");
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // an observation window, not a wait for an event
    EXPECT_LE(ThreadWakeups("WaitingCommand") - before, 2u);
    // The gate is still closed, so neither worker can have finished and the wait cannot be over.
    EXPECT_FALSE(done);
    gate.Open();
    waiter.join();
    EXPECT_TRUE(workers.empty());
    EXPECT_TRUE(command->CollectResults());
}

TEST(CommandPools, MadeOnFirstUseAndWaitPassesPoolsNeverMade)
{
    PrepareWxThreadInfo();
    // The pools are static and may remain from earlier tests. Removing them first gives WaitPools
    // the case of no pool at all.
    AbstractCommand::RemovePools();
    AbstractCommand::WaitPools();
    LogCapture log;
    ThreadPool* html = AbstractCommand::GetHtmlPool();
    EXPECT_EQ(html, AbstractCommand::GetHtmlPool());
    EXPECT_EQ("DownloadHtml", html->GetName());
    EXPECT_EQ("RenderPage", AbstractCommand::GetDetailPool()->GetName());
    // The list is compared as a whole, so it also shows that the second GetHtmlPool call created
    // nothing.
    EXPECT_EQ((std::vector<wxString>{"Create DownloadHtmlThreadPool", "Create RenderPageTextThreadPool"}),
              log.Texts(wxLOG_Message));
    // TopUp calls the maker until the pool is full, here from 0 to 15 workers.
    html->TopUp([] { return new FakeWorker(); });
    EXPECT_EQ(15, html->GetPoolCount());
    AbstractCommand::WaitPools();
    AbstractCommand::RemovePools();
    LogCapture again;
    EXPECT_EQ("DownloadFile", AbstractCommand::GetFilePool()->GetName());
    EXPECT_TRUE(again.Contains("Create DownloadFilesThreadPool", wxLOG_Message));
    AbstractCommand::RemovePools();
}

} // namespace
} // namespace Dravnel::Test
