#include "core/proxyhandler/ProxyHandler.h"

#include "core/proxyhandler/CheckProxyThread.h"
#include "core/proxyhandler/ProxyTestPage.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"

#include <Poco/Event.h>
#include <atomic>
#include <memory>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

const unsigned long Workers = 16;

/// Set while no check runs. It is set and reset under the proxy lists' lock together with
/// the thread count, so the end of one check cannot be signalled after the next one started.
Poco::Event& IdleEvent()
{
    static Poco::Event idle(Poco::Event::EVENT_MANUALRESET);
    static const bool once = (idle.set(), true);
    (void)once;
    return idle;
}

/// Set by `Stop` until every worker has ended.
std::atomic<bool> s_stopAsked{false};

/// The workers of the last check, until the main thread joins them. Never freed: a check
/// still running when the program ends must not have its threads deleted under it.
std::vector<std::unique_ptr<CheckProxyThread>>& WorkerThreads()
{
    static auto* workers = new std::vector<std::unique_ptr<CheckProxyThread>>;
    return *workers;
}

/// Joins the workers of a check that has ended: each has reported, only its thread's own
/// end may still be under way.
void JoinWorkers()
{
    for (const std::unique_ptr<CheckProxyThread>& worker : WorkerThreads())
        worker->Wait();
    WorkerThreads().clear();
}

} // namespace

int ProxyHandler::m_threadCount = 0;

std::vector<ProxyHandler::Slice> ProxyHandler::Slices(unsigned long count)
{
    if (count <= Workers)
        return {{0, count}};
    const unsigned long slice = count / Workers;
    std::vector<Slice> slices;
    for (unsigned long i = 0; i + 1 < Workers; ++i)
        slices.emplace_back(i * slice, (i + 1) * slice);
    slices.emplace_back((Workers - 1) * slice, count);
    return slices;
}

bool ProxyHandler::CheckProxies(const ProxyTestPage& page)
{
    if (!page.IsSet())
    {
        wxLogMessage("No proxy test page is set: the proxies are not checked.");
        return false;
    }
    ProxiesInfo* lists = ProxiesInfo::GetInstance();
    std::vector<Slice> slices;
    {
        wxCriticalSectionLocker locker(lists->GetLock());
        if (m_threadCount > 0)
        {
            wxLogMessage("A proxy check still runs: no second check is started.");
            return false;
        }
        slices = Slices(static_cast<unsigned long>(lists->GetList()->GetCount()));
        // Counted before any worker starts, so that no early finisher sees 0 too soon.
        m_threadCount = static_cast<int>(slices.size());
        IdleEvent().reset();
    }
    JoinWorkers();

    const wxString url = page.GetUrl();
    const wxString expected = page.GetExpectedText();
    for (const Slice& slice : slices)
    {
        auto thread = std::make_unique<CheckProxyThread>(slice.first, slice.second, url, expected);
        if (thread->Run() != wxTHREAD_NO_ERROR)
        {
            wxLogError("Cannot start a proxy check thread for the proxies %lu to %lu.", slice.first, slice.second);
            // Its proxies are dropped as failing ones, since the full list is emptied without
            // freeing them.
            for (unsigned long i = slice.first; i < slice.second; ++i)
                delete (*lists->GetList())[i];
            ThreadDone();
            continue;
        }
        WorkerThreads().push_back(std::move(thread));
    }
    return true;
}

void ProxyHandler::ThreadDone()
{
    ProxiesInfo* lists = ProxiesInfo::GetInstance();
    wxCriticalSectionLocker locker(lists->GetLock());
    // Every entry went into the white list or was deleted by its worker.
    if (--m_threadCount == 0)
    {
        lists->GetList()->Clear();
        IdleEvent().set();
    }
}

int ProxyHandler::GetThreadCount()
{
    wxCriticalSectionLocker locker(ProxiesInfo::GetInstance()->GetLock());
    return m_threadCount;
}

void ProxyHandler::Stop()
{
    s_stopAsked = true;
    // No time-out: the lists may only go once no worker uses them, and each worker now ends
    // after its current fetch, which its own time-out bounds.
    IdleEvent().wait();
    JoinWorkers();
    s_stopAsked = false;
}

bool ProxyHandler::IsStopAsked() { return s_stopAsked.load(); }

bool ProxyHandler::WaitUntilIdle(long timeoutMs)
{
    if (!IdleEvent().tryWait(timeoutMs))
        return false;
    JoinWorkers();
    return true;
}

} // namespace Dravnel::Core
