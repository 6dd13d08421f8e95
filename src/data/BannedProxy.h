#pragma once

#include "data/Clonable.h"

#include <atomic>
#include <cstdint>
#include <wx/arrstr.h>

namespace Dravnel::Core
{

/// A workflow's proxy state: the hosts a site refused through (HTTP 403) and where the next
/// choice of a proxy starts. The download threads of one workflow share it; whoever changes
/// it holds it first (`Hold`, `Release`), as `ProxiesInfo::GetNextProxy` does.
class BannedProxy : public Clonable
{
public:
    BannedProxy() = default;
    ~BannedProxy() override;

    /// Next index 0 and no banned hosts; the busy flag stays.
    void Clear();
    /// A new empty record when no host is banned; null otherwise.
    Clonable* Clone() override;

    /// Waits in 25 ms steps while another thread holds the record, then holds it.
    void Hold();
    void Release() { m_busy.store(false); }
    bool IsBusy() const { return m_busy.load(); }

    /// Kept sorted; the same host may be added twice. Change it only while holding the record.
    wxSortedArrayString& GetBannedHosts() { return m_bannedHosts; }
    uint64_t GetNextIndex() const { return m_nextIndex; }
    void SetNextIndex(uint64_t index) { m_nextIndex = index; }

private:
    wxSortedArrayString m_bannedHosts;
    uint64_t m_nextIndex = 0;
    std::atomic<bool> m_busy{false};
};

} // namespace Dravnel::Core
