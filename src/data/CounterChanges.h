#pragma once

#include "data/CounterKey.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace Dravnel::Core
{

/// Which counter records changed after a given revision of the counters, collected by
/// CounterHash::GetChangesSince, so that a view re-reads only the counts that can differ
/// from what it shows. It may name records that changed and changed back; it never misses
/// one that changed.
class CounterChanges
{
public:
    /// The counters' revision when these changes were collected: every change up to it is
    /// named here.
    uint64_t GetRevision() const { return m_revision; }
    /// True when any record may have changed (the counters were emptied, or nothing was known).
    bool IsEverything() const { return m_everything; }
    /// Whether the record the key names may hold other counts than at the earlier revision.
    bool Touches(const CounterKey& key) const;

private:
    friend class CounterHash;

    struct PageChange
    {
        /// The page's own record changed.
        bool own = false;
        /// A request record of the page was removed: every request of the page counts.
        bool everyCriteria = false;
        std::unordered_set<size_t> criterias;
    };
    struct PageIds
    {
        size_t siteId;
        size_t pageId;
        bool operator==(const PageIds& other) const { return siteId == other.siteId && pageId == other.pageId; }
    };
    struct PageIdsHash
    {
        size_t operator()(const PageIds& ids) const { return ids.siteId * 1000003u ^ ids.pageId; }
    };

    uint64_t m_revision = 0;
    bool m_everything = false;
    /// Sites with a page whose own record changed.
    std::unordered_set<size_t> m_sites;
    std::unordered_map<PageIds, PageChange, PageIdsHash> m_pages;
};

} // namespace Dravnel::Core
