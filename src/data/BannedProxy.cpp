#include "data/BannedProxy.h"

#include <wx/utils.h>

namespace Dravnel::Core
{

BannedProxy::~BannedProxy() { Clear(); }

void BannedProxy::Clear()
{
    m_nextIndex = 0;
    m_bannedHosts.Clear();
}

Clonable* BannedProxy::Clone()
{
    if (!m_bannedHosts.IsEmpty())
        return nullptr;
    return new BannedProxy();
}

void BannedProxy::Hold()
{
    // Testing and setting the flag is one step, so two threads never both see it free.
    while (m_busy.exchange(true))
        wxMilliSleep(25);
}

} // namespace Dravnel::Core
