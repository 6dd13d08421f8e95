// Trivial tasks handed to a command worker pool of 15 (GetFree, the worker's Init, the
// command's wait for its own workers) against the same tasks through a plain queue of 15
// threads on one std::condition_variable, in the same run. Prints tasks per second, the
// median hand-off latency (work announced to work started) and the ratio of the two.

#include "contracts/CommandResultData.h"
#include "data/CommandData.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/CommandThread.h"
#include "factory/commands/ThreadPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/init.h>
#include <wx/log.h>

using namespace Dravnel::Core;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr size_t TASKS = 10000;
constexpr size_t WORKERS = 15;

struct Figures
{
    double tasksPerSecond;
    double medianHandOffMicroseconds;
};

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

/// Runs the tasks in rounds of one per worker. `runRound` (count, announced, started) hands
/// out `count` tasks, notes when each was announced and when it started, and returns once
/// all of them are done.
using Round = std::function<void(size_t, std::vector<Clock::time_point>&, std::vector<Clock::time_point>&)>;

Figures Measure(const Round& runRound)
{
    std::vector<double> handOffs;
    handOffs.reserve(TASKS);
    std::vector<Clock::time_point> announced(WORKERS), started(WORKERS);
    const Clock::time_point begin = Clock::now();
    for (size_t done = 0; done < TASKS;)
    {
        const size_t round = std::min<size_t>(WORKERS, TASKS - done);
        runRound(round, announced, started);
        for (size_t i = 0; i < round; ++i)
            handOffs.push_back(std::chrono::duration<double, std::micro>(started[i] - announced[i]).count());
        done += round;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return {TASKS / seconds, Median(handOffs)};
}

/// A worker that notes when its task started.
class TimedWorker : public CommandThread
{
public:
    void Init(AbstractCommand* command, size_t index, Clock::time_point* started)
    {
        m_started = started;
        SetWork(command, index);
    }

protected:
    void Execute() override { *m_started = Clock::now(); }

private:
    Clock::time_point* m_started = nullptr;
};

/// Hands the tasks out in rounds of one task per worker and waits for its own workers after
/// each round, as the download commands do.
class BenchCommand : public AbstractCommand
{
public:
    explicit BenchCommand(CommandData* data) : AbstractCommand(data) {}

    Figures Run(ThreadPool& pool)
    {
        EnsureThreadResults(WORKERS);
        return Measure(
            [this, &pool](size_t round, std::vector<Clock::time_point>& announced,
                          std::vector<Clock::time_point>& started)
            {
                std::vector<CommandThread*> workers;
                for (size_t i = 0; i < round; ++i)
                {
                    auto* worker = static_cast<TimedWorker*>(TakeFreeWorker(pool));
                    workers.push_back(worker);
                    announced[i] = Clock::now();
                    worker->Init(this, i, &started[i]);
                }
                WaitForWorkers(workers);
            });
    }

protected:
    bool OnExecuting() override { return true; }
};

/// The baseline: a queue of tasks served by 15 threads waiting on one condition variable,
/// the caller waiting on another for each round to finish.
Figures RunPlainQueue()
{
    std::mutex lock;
    std::condition_variable work, finished;
    std::deque<std::function<void()>> queue;
    bool end = false;
    int pending = 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < WORKERS; ++i)
        threads.emplace_back(
            [&]
            {
                for (;;)
                {
                    std::function<void()> task;
                    {
                        std::unique_lock<std::mutex> guard(lock);
                        work.wait(guard, [&] { return end || !queue.empty(); });
                        if (end)
                            return;
                        task = std::move(queue.front());
                        queue.pop_front();
                    }
                    task();
                    std::lock_guard<std::mutex> guard(lock);
                    if (--pending == 0)
                        finished.notify_all();
                }
            });
    const Figures figures = Measure(
        [&](size_t round, std::vector<Clock::time_point>& announced, std::vector<Clock::time_point>& started)
        {
            for (size_t i = 0; i < round; ++i)
            {
                std::lock_guard<std::mutex> guard(lock);
                announced[i] = Clock::now();
                queue.emplace_back([&started, i] { started[i] = Clock::now(); });
                ++pending;
                work.notify_one();
            }
            std::unique_lock<std::mutex> guard(lock);
            finished.wait(guard, [&] { return pending == 0; });
        });
    {
        std::lock_guard<std::mutex> guard(lock);
        end = true;
    }
    work.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    wxLog::EnableLogging(false);

    CommandData data(COMMAND_TYPE_DOWNLOAD_HTML, 1, "bench", nullptr);
    Figures pooled{};
    {
        ThreadPool pool("DownloadHtml");
        pool.TopUp([] { return new TimedWorker(); });
        BenchCommand command(&data);
        command.Run(pool); // warm-up: every worker resumed once
        pooled = command.Run(pool);
    }
    RunPlainQueue();
    const Figures plain = RunPlainQueue();

    std::printf("%zu trivial tasks on %zu workers\n", TASKS, WORKERS);
    std::printf("%-34s %12.0f tasks/s   median hand-off %8.1f us\n", "command pool (GetFree/Init/wait)",
                pooled.tasksPerSecond, pooled.medianHandOffMicroseconds);
    std::printf("%-34s %12.0f tasks/s   median hand-off %8.1f us\n", "baseline condition-variable queue",
                plain.tasksPerSecond, plain.medianHandOffMicroseconds);
    std::printf("ratio pool / baseline: throughput %.2f, median hand-off %.2f (goal: hand-off under 2000 us)\n",
                pooled.tasksPerSecond / plain.tasksPerSecond,
                pooled.medianHandOffMicroseconds / plain.medianHandOffMicroseconds);
    return 0;
}
