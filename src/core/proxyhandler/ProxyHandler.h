#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Dravnel::Core
{

class ProxyTestPage;

/// The proxy check: every proxy of the full list of the process-wide proxy lists
/// (`ProxiesInfo`) fetches the test page through itself on up to 16 worker threads
/// (`CheckProxyThread`); a working proxy is appended to the white list, a failing one is
/// deleted, and when the last worker ends the full list is emptied. The white list is not
/// emptied first, so proxies of an earlier check stay in it.
///
/// Threads: `CheckProxies`, `IsChecking` and `WaitUntilIdle` are for the main thread;
/// `ThreadDone` is called by each worker. The thread count lives under the proxy lists' lock,
/// the one that guards the white list, so exactly one worker sees it reach 0. The workers
/// are joined by the main thread (when it waits for the end of a check, or starts the next
/// one), so that once `WaitUntilIdle` says idle no worker runs any more, not even the end of
/// its thread. `Stop` ends a running check early and joins it, so that the program's end
/// can delete the proxy lists.
class ProxyHandler
{
public:
    /// A worker's slice of the full list: [first, end).
    using Slice = std::pair<unsigned long, unsigned long>;

    ProxyHandler() = delete;

    /// Starts the check of the full list against the page and returns at once. False, with a
    /// log line, when the page is not set or a check still runs: nothing is started then and
    /// the full list is left alone.
    static bool CheckProxies(const ProxyTestPage& page);
    /// Called by each worker as its last action.
    static void ThreadDone();

    /// The slices of a list of `count` proxies: one slice for at most 16, else 16 slices of
    /// count / 16 with the remainder in the last one.
    static std::vector<Slice> Slices(unsigned long count);
    /// Workers of the current check that have not finished.
    static int GetThreadCount();
    static bool IsChecking() { return GetThreadCount() > 0; }
    /// Waits until no check runs, at most `timeoutMs` milliseconds; true when idle, every
    /// worker then ended. The proxy lists must not be deleted while a check runs: the
    /// workers use them.
    static bool WaitUntilIdle(long timeoutMs);
    /// Ends a running check before the proxy lists go (the program's end): each worker
    /// finishes the proxy it is fetching through, deletes the rest of its slice unchecked,
    /// as failing proxies, and reports. Returns once every worker has ended and been joined;
    /// at once when no check runs. Main thread.
    static void Stop();
    /// Whether `Stop` asked the workers to end (read by the workers between proxies).
    static bool IsStopAsked();

private:
    static int m_threadCount;
};

} // namespace Dravnel::Core
