/*
 * Keeps the four id lists in step as offers arrive and are deleted, restored or forgotten. The all
 * or deleted-all list decides whether a move happens; the matching new list follows only if it
 * held the id, so an offer's unread state survives Delete and then Restore.
 */
#include "data/MsgCounts.h"

#include <utility>

namespace Dravnel::Core
{

void MsgCounts::SetIds(ArraySortedSizeT newIds, ArraySortedSizeT allIds)
{
    m_new = std::move(newIds);
    m_all = std::move(allIds);
}

void MsgCounts::SetDeletedIds(ArraySortedSizeT deletedNewIds, ArraySortedSizeT deletedAllIds)
{
    m_deletedNew = std::move(deletedNewIds);
    m_deletedAll = std::move(deletedAllIds);
}

void MsgCounts::Clear()
{
    m_new.Clear();
    m_all.Clear();
}

void MsgCounts::ClearDeleted()
{
    m_deletedNew.Clear();
    m_deletedAll.Clear();
}

void MsgCounts::AddNewMessage(size_t id)
{
    m_new.Add(id);
    m_all.Add(id);
}

bool MsgCounts::Delete(size_t id)
{
    if (!RemoveId(m_all, id))
        return false;
    m_deletedAll.Add(id);
    if (RemoveId(m_new, id))
        m_deletedNew.Add(id);
    return true;
}

bool MsgCounts::Restore(size_t id)
{
    if (!RemoveId(m_deletedAll, id))
        return false;
    m_all.Add(id);
    if (RemoveId(m_deletedNew, id))
        m_new.Add(id);
    return true;
}

bool MsgCounts::ForgetDeleted(size_t id)
{
    if (!RemoveId(m_deletedAll, id))
        return false;
    RemoveId(m_deletedNew, id);
    return true;
}

// Index reports a missing id as a negative number. Only one occurrence goes, so an id added twice
// is still listed once afterwards.
bool MsgCounts::RemoveId(ArraySortedSizeT& ids, size_t id)
{
    const int position = ids.Index(id);
    if (position < 0)
        return false;
    ids.RemoveAt(static_cast<size_t>(position));
    return true;
}

} // namespace Dravnel::Core
