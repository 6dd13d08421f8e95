// Workflows stepped on several threads while another thread stops them, with their commands
// sharing one worker pool and the engine's site-wide values: the case the sanitizer build
// (`scripts/test --sanitize thread`) checks for data races.

#include "EngineFixture.h"
#include "factory/workflows/CallBackEvent.h"
#include "support/LogCapture.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <thread>

namespace Dravnel::Test
{
namespace
{

constexpr int WORKFLOWS = 8;
constexpr int THREADS = 4;
constexpr int ROUNDS = 200;

/// Counts the commands started and the results handed back, and lets the stopping thread
/// wait for a number of started commands.
class Progress
{
public:
    void CommandStarted()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_started;
        m_changed.notify_all();
    }
    void OnResult(const WorkflowResultData* result)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_results;
        m_failed += result->GetResult() == ResultData::RESULT_ERROR;
        m_changed.notify_all();
    }
    /// Returns once `count` commands have started or every run has ended.
    void WaitForStarted(int count, int runs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_started >= count || m_results >= runs; });
    }
    int Results()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_results;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_started = m_results = 0;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_results = 0;
    int m_failed = 0;
};

/// A download that spreads two pieces of work over the pool and merges them.
bool Download(FakeCommand& command, ThreadPool& pool, Progress& progress)
{
    progress.CommandStarted();
    command.EnsureThreadResults(2);
    std::vector<CommandThread*> workers;
    for (size_t i = 0; i < 2; ++i)
    {
        CommandThread* worker = command.TakeFreeWorker(pool);
        if (!worker)
            break;
        static_cast<FakeWorker*>(worker)->Init(&command, i,
                                               [&command, i]
                                               {
                                                   const ClassValue* url = command.GlobalCmdValue("NextCatalogPageUrl");
                                                   command.SetThreadOutputValue(
                                                       i, wxString::Format("PageContent_%zu", i),
                                                       new ClassValue(url ? url->GetText() : wxString("none")));
                                                   command.SetThreadResultOk(i);
                                               });
        workers.push_back(worker);
    }
    command.WaitForWorkers(workers);
    command.UpdateProgressSpeed(100);
    if (!command.CollectResults() || command.IsStopped())
    {
        command.SetResultError("download stopped");
        return false;
    }
    command.SetResultOk();
    return true;
}

/// A catalog page that asks for two more pages, then ends the run.
bool Catalog(FakeCommand& command, Progress& progress)
{
    progress.CommandStarted();
    command.UpdateProgressMessages(command.HasVariable(1, "PageContent_%d") ? 1 : 0);
    if (command.runs < 3)
        command.SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, false);
    else
        command.SetResultOk();
    return true;
}

struct SpeedCounter
{
    void OnSpeed(SpeedStatistic figure)
    {
        std::lock_guard<std::mutex> guard(lock);
        bytes += figure.bytes;
    }
    std::mutex lock;
    uint64_t bytes = 0;
};

TEST(EngineThreads, EightWorkflowsOnFourThreadsStartAndStopCleanly)
{
    EngineFixture engine;
    SpeedCounter speed;
    engine.statistic.Init(&speed, &SpeedCounter::OnSpeed);
    AbstractCommand::RemovePools();
    ThreadPool& pool = *AbstractCommand::GetHtmlPool();
    pool.SetPoolSize(6);
    pool.TopUp([] { return new FakeWorker(); });
    Progress progress;
    engine.AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA},
                      [&](FakeCommand& command) { return Download(command, pool, progress); });
    engine.AddCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML},
                      [&](FakeCommand& command) { return Catalog(command, progress); });
    engine.Link();

    LogCapture log;
    for (int round = 0; round < ROUNDS; ++round)
    {
        progress.Reset();
        std::vector<std::unique_ptr<Workflow>> workflows;
        for (int i = 0; i < WORKFLOWS; ++i)
            workflows.push_back(engine.NewWorkflow());
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back(
                [&, t]
                {
                    CallBackEvent callback;
                    callback.InitCallBack(&progress, &Progress::OnResult);
                    std::vector<Workflow*> own = {workflows[2 * t].get(), workflows[2 * t + 1].get()};
                    while (!own.empty())
                        for (auto it = own.begin(); it != own.end();)
                            if ((*it)->ExecuteCommands())
                                ++it;
                            else
                            {
                                callback.Raise((*it)->GetResult());
                                it = own.erase(it);
                            }
                });
        // Stop at a different point of the runs in each round: before anything started, in
        // the middle, or after most runs have ended.
        progress.WaitForStarted(round % 40, WORKFLOWS);
        for (const auto& workflow : workflows)
            workflow->Stop();
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(WORKFLOWS, progress.Results());
        for (const auto& workflow : workflows)
        {
            EXPECT_TRUE(workflow->IsFinished());
            ASSERT_NE(nullptr, workflow->GetResult());
        }
        log.Clear();
    }
    pool.Wait();
    AbstractCommand::RemovePools();
    EXPECT_GT(speed.bytes, 0u);
}

} // namespace
} // namespace Dravnel::Test
