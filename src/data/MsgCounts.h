#pragma once

#include "data/ArraySortedSizeT.h"

#include <cstdint>

namespace Dravnel::Core
{

/// The offer ids of one page or one search request, in four ascending lists: new (not yet
/// read), all (not deleted), deleted and new, deleted. A plain value: the counters hand out
/// copies, so a caller never reads a record that another thread is changing.
class MsgCounts
{
public:
    MsgCounts() = default;

    /// Replaces the new and all lists.
    void SetIds(ArraySortedSizeT newIds, ArraySortedSizeT allIds);
    /// Replaces the deleted-new and deleted-all lists.
    void SetDeletedIds(ArraySortedSizeT deletedNewIds, ArraySortedSizeT deletedAllIds);
    /// Empties the new and all lists.
    void Clear();
    /// Empties the two deleted lists.
    void ClearDeleted();
    /// Adds the id to new and to all; an id already present is added again.
    void AddNewMessage(size_t id);

    /// Moves the id from all to deleted-all and, when it was also new, from new to
    /// deleted-new. An id not in all is left alone. True when a list changed.
    bool Delete(size_t id);
    /// Moves the id back from deleted-all to all and from deleted-new to new. True when a
    /// list changed.
    bool Restore(size_t id);
    /// Forgets the id in the deleted lists. True when a list changed.
    bool ForgetDeleted(size_t id);

    /// The counters' revision of this record's last change (CounterHash keeps it); 0 for a
    /// record the counters never held.
    uint64_t GetRevision() const { return m_revision; }
    void SetRevision(uint64_t revision) { m_revision = revision; }

    ArraySortedSizeT& GetNewCatalogIds() { return m_new; }
    ArraySortedSizeT& GetAllCatalogIds() { return m_all; }
    ArraySortedSizeT& GetDeletedNewCatalogIds() { return m_deletedNew; }
    ArraySortedSizeT& GetDeletedAllCatalogIds() { return m_deletedAll; }
    const ArraySortedSizeT& GetNewCatalogIds() const { return m_new; }
    const ArraySortedSizeT& GetAllCatalogIds() const { return m_all; }
    const ArraySortedSizeT& GetDeletedNewCatalogIds() const { return m_deletedNew; }
    const ArraySortedSizeT& GetDeletedAllCatalogIds() const { return m_deletedAll; }

    /// Removes one equal id from the list; true when there was one.
    static bool RemoveId(ArraySortedSizeT& ids, size_t id);

private:
    ArraySortedSizeT m_new{CompareIds};
    ArraySortedSizeT m_all{CompareIds};
    ArraySortedSizeT m_deletedNew{CompareIds};
    ArraySortedSizeT m_deletedAll{CompareIds};
    uint64_t m_revision = 0;
};

} // namespace Dravnel::Core
