/*
 * Keeps the single proxy store, frees its proxies and hands out white-listed ones in rotation.
 * AddToWhiteList fills the list that GetNextProxy scans, both under the same lock. The place in
 * the rotation is kept in the caller's ban record, so each record advances through the shared list
 * independently.
 */
#include "data/ProxiesInfo.h"

#include "data/BannedProxy.h"
#include "data/ProxyData.h"

#include <set>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{
ProxiesInfo* s_instance = nullptr;
}

ProxiesInfo* ProxiesInfo::GetInstance()
{
    if (s_instance == nullptr)
        s_instance = new ProxiesInfo();
    return s_instance;
}

ProxiesInfo::~ProxiesInfo()
{
    // A proxy may have been added twice, and after a proxy check the white list holds the
    // working proxies alone, the full list being emptied: free each object of both once.
    std::set<ProxyData*> owned;
    for (size_t i = 0; i < GetCount(); ++i)
        owned.insert((*this)[i]);
    for (size_t i = 0; i < m_whiteList.GetCount(); ++i)
        owned.insert(m_whiteList[i]);
    for (ProxyData* proxy : owned)
        delete proxy;
    // Only the registered instance clears the pointer, so destroying another object leaves
    // GetInstance unaffected.
    if (s_instance == this)
        s_instance = nullptr;
}

void ProxiesInfo::AddToWhiteList(ProxyData* proxy)
{
    wxCriticalSectionLocker locker(m_lock);
    m_whiteList.Add(proxy);
}

ProxyData* ProxiesInfo::GetNextProxy(BannedProxy* banned, int* index)
{
    wxCHECK_MSG(banned != nullptr, nullptr, "GetNextProxy needs a ban record");
    banned->Hold();
    ProxyData* found = nullptr;
    int position = -1;
    {
        wxCriticalSectionLocker locker(m_lock);
        const size_t count = m_whiteList.GetCount();
        // A next index at or past the end becomes count, which the modulo below turns into 0. With
        // three proxies, index 2 visits 2, 0, 1, and index 5 visits 0, 1, 2.
        const size_t start = banned->GetNextIndex() < count ? size_t(banned->GetNextIndex()) : count;
        for (size_t step = 0; step < count && found == nullptr; ++step)
        {
            const size_t i = (start + step) % count;
            if (banned->GetBannedHosts().Index(m_whiteList[i]->GetHost()) == wxNOT_FOUND)
            {
                found = m_whiteList[i];
                position = int(i);
                // This may equal count; if the list has grown by the next call, the search starts
                // at the new entry.
                banned->SetNextIndex(i + 1);
            }
        }
    }
    banned->Release();
    if (found == nullptr)
        wxLogMessage("Proxy not found - all in ban");
    if (index != nullptr)
        *index = position;
    return found;
}

} // namespace Dravnel::Core
