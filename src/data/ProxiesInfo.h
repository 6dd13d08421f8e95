#pragma once

#include "data/Proxies.h"

#include <wx/thread.h>

namespace Dravnel::Core
{

class BannedProxy;
class ProxyData;

/// The process-wide proxy lists. The object itself is the full list, which owns every proxy;
/// the white list holds the proxies that passed the proxy check and owns nothing.
///
/// Threads: the proxy check appends to the white list from worker threads while download
/// threads choose from it, so every use of the white list holds `GetLock`; `AddToWhiteList`
/// and `GetNextProxy` take it themselves. The full list is filled on the main thread before
/// any worker runs.
class ProxiesInfo : public Proxies
{
public:
    /// The single instance, created empty on first use (on the main thread). Deleting it
    /// forgets it.
    static ProxiesInfo* GetInstance();

    ProxiesInfo() = default;
    /// Frees every proxy of both lists once.
    ~ProxiesInfo() override;

    Proxies* GetList() { return this; }
    Proxies* GetWhiteList() { return &m_whiteList; }
    wxCriticalSection& GetLock() { return m_lock; }
    /// Appends a proxy of the full list to the white list under the lock.
    void AddToWhiteList(ProxyData* proxy);

    /// The next white-listed proxy whose host the record does not ban, starting at the
    /// record's next index and wrapping round once. `index` receives the proxy's white-list
    /// position, or -1 with a null result when every proxy is banned or the list is empty.
    ProxyData* GetNextProxy(BannedProxy* banned, int* index);

private:
    Proxies m_whiteList;
    wxCriticalSection m_lock;
};

} // namespace Dravnel::Core
