/*
 * Keeps a list of items as rows, with a header row in front of each group, and keeps three
 * structures in step: the rows, which own items and group data, m_groups, which points at the
 * headers' groups in row order, and m_itemsById for lookup by id. Found items wait in a locked
 * cache until MoveCache merges them in sort order or MoveCacheOnTop puts them in front. Because
 * closed groups hide their items, the conversion methods translate between positions among all
 * rows and positions among the visible ones, using the group sizes. CreateDateTimeGroupInfo builds
 * the date definitions shared between lists.
 */
#include "data/ItemsInGroupsBase.h"

#include "data/Bisect.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>
#include <wx/intl.h>

namespace Dravnel::Core
{

ArrayGroupInfo ItemsInGroupsBase::m_datesGroupInfo;

namespace
{

wxDateTime g_fixedToday; // invalid: use the clock

/// Every date definition ever made. Lists' groups point at them and a list is only
/// reloaded after the shared definitions were rebuilt, so none is freed before exit.
std::vector<std::unique_ptr<GroupInfo>>& DateDefinitionStore()
{
    static std::vector<std::unique_ptr<GroupInfo>> store;
    return store;
}

GroupInfo* NewDateDefinition(const wxString& title)
{
    // The store holds pointers, so its growth moves only those and the addresses given out stay
    // valid.
    DateDefinitionStore().push_back(std::make_unique<GroupInfo>());
    GroupInfo* info = DateDefinitionStore().back().get();
    info->SetTitle(title);
    return info;
}

GroupInfo* NewDateInterval(const wxDateTime& left, const wxDateTime& right, const wxString& title)
{
    GroupInfo* info = NewDateDefinition(title);
    info->SetInterval(left, right);
    return info;
}

} // namespace

ItemsInGroupsBase::ItemsInGroupsBase() = default;

ItemsInGroupsBase::~ItemsInGroupsBase()
{
    {
        wxCriticalSectionLocker lock(m_listLock);
        // m_groups and m_itemsById only borrow what the rows own, so they are emptied before
        // DeleteRows frees it.
        m_groups.Clear();
        m_itemsById.Clear();
        DeleteRows();
        m_stringGroupInfo.Clear();
    }
    wxCriticalSectionLocker lock(m_cacheLock);
    DeleteCache();
}

bool ItemsInGroupsBase::Compare(const ItemDataBase* item) const
{
    return m_currentGroupInfo && m_indexInGroupInfo < m_currentGroupInfo->GetCount() &&
           CompareGroupAndItem((*m_currentGroupInfo)[m_indexInGroupInfo], item) == 0;
}

void ItemsInGroupsBase::DeleteRows()
{
    for (size_t i = 0; i < GetCount(); ++i)
        delete Item(i);
    ArrayItemOrGroupData::Clear();
}

void ItemsInGroupsBase::DeleteCache()
{
    for (size_t i = m_cache.GetCount(); i > 0; --i)
        delete m_cache[i - 1];
    m_cache.Clear();
    m_cacheById.clear();
}

void ItemsInGroupsBase::ClearAll()
{
    {
        wxCriticalSectionLocker lock(m_listLock);
        m_groups.Clear();
        DeleteRows();
        m_stringGroupInfo.Clear();
    }
    {
        wxCriticalSectionLocker lock(m_cacheLock);
        DeleteCache();
    }
    // Fetched before SetSortedAscending, which derives the starting definition from this array's
    // count.
    m_currentGroupInfo = GetCurrentGroupInfo();
    m_stringGroupInfo.SetSorted(m_ascending);
    SetSortedAscending(m_ascending);
    m_itemsById.Clear();
}

void ItemsInGroupsBase::ClearCache()
{
    wxCriticalSectionLocker lock(m_cacheLock);
    DeleteCache();
}

void ItemsInGroupsBase::PinDefinitions()
{
    // Text definitions already belong to this list, and a second call must not clear the pinned
    // array while it is the source.
    if (!m_currentGroupInfo || m_currentGroupInfo == &m_stringGroupInfo || m_currentGroupInfo == &m_pinnedGroupInfo)
        return;
    m_pinnedGroupInfo.Clear();
    // Copies the pointers only; a later rebuild of the shared array then leaves this list's order
    // and count of definitions as they were.
    for (size_t i = 0; i < m_currentGroupInfo->GetCount(); ++i)
        m_pinnedGroupInfo.Add((*m_currentGroupInfo)[i]);
    m_pinnedGroupInfo.SetSorted(m_currentGroupInfo->IsSorted());
    m_currentGroupInfo = &m_pinnedGroupInfo;
}

void ItemsInGroupsBase::TakeRows(ItemsInGroupsBase& other)
{
    // Only this list's lock is taken, so `other` must not be in use on another thread.
    wxCriticalSectionLocker lock(m_listLock);
    SwapRows(other);
    m_groups.Swap(other.m_groups);
    m_stringGroupInfo.Swap(other.m_stringGroupInfo);
    m_itemsById.Swap(other.m_itemsById);
    std::swap(m_indexInGroupInfo, other.m_indexInGroupInfo);
    // The groups point at the definitions the other list was filled with: its pinned copy
    // of the shared ones (which may have moved on since, past midnight for dates) or its own
    // text definitions, now this list's.
    // The summary goes with the rows it counted.
    Summary summary = std::move(other.m_summary);
    other.SetSummary(std::move(m_summary));
    SetSummary(std::move(summary));
    // The pointer refers to a member of `other`, so it cannot simply be copied; the case is
    // remembered here and the pointer is then aimed at this list's own member.
    const bool pinned = other.m_currentGroupInfo == &other.m_pinnedGroupInfo;
    m_pinnedGroupInfo.Swap(other.m_pinnedGroupInfo);
    m_currentGroupInfo = pinned ? &m_pinnedGroupInfo : GetCurrentGroupInfo();
    // Until definitions are chosen for it again, the other list counts as ungrouped.
    other.m_currentGroupInfo = nullptr;
}

ItemsInGroupsBase::Summary ItemsInGroupsBase::TakeSummary()
{
    Summary summary = std::move(m_summary);
    m_summary = nullptr;
    // A summary is handed out at most once after it is set, and one made for another revision of
    // the rows is dropped and null returned.
    return m_summaryRevision == GetRevision() ? summary : nullptr;
}

std::vector<ItemDataBase*> ItemsInGroupsBase::TakeItems()
{
    std::vector<ItemDataBase*> items;
    wxCriticalSectionLocker lock(m_listLock);
    items.reserve(m_itemsById.GetCount());
    for (size_t i = 0; i < GetCount(); ++i)
    {
        ItemOrGroupData* row = Item(i);
        if (!row->IsGroup() && row->GetItem())
        {
            items.push_back(row->GetItem());
            // Detaching the item keeps DeleteRows from freeing it; from here on the caller owns it
            // through the returned vector.
            row->SetItem(nullptr);
        }
    }
    m_groups.Clear();
    DeleteRows();
    m_stringGroupInfo.Clear();
    m_itemsById.Clear();
    return items;
}

void ItemsInGroupsBase::SetSortedAscending(bool ascending)
{
    m_ascending = ascending;
    InitIndexInGroupInfo();
}

void ItemsInGroupsBase::InitIndexInGroupInfo()
{
    if (!m_currentGroupInfo)
        return;
    const size_t count = m_currentGroupInfo->GetCount();
    // Descending lists begin at the last definition, index 4 of 5; the zero test keeps count - 1
    // from wrapping.
    m_indexInGroupInfo = (m_ascending || count == 0) ? 0 : count - 1;
}

bool ItemsInGroupsBase::IsGrouped() const
{
    // Text definitions are created as items arrive, so an empty array of them still means a
    // grouped list.
    return m_currentGroupInfo && (m_currentGroupInfo == &m_stringGroupInfo || !m_currentGroupInfo->IsEmpty());
}

void ItemsInGroupsBase::AppendGroup(GroupInfo* info)
{
    auto* group = new GroupData(info, GetCurrentColumnName());
    ArrayItemOrGroupData::Add(new ItemOrGroupData(group));
    m_groups.Add(group);
}

void ItemsInGroupsBase::Add(ItemDataBase* item)
{
    Append(item, item->GetId(), [&](const GroupInfo*) { return Compare(item); });
}

void ItemsInGroupsBase::ReserveMore(size_t count)
{
    const size_t groups = m_currentGroupInfo ? m_currentGroupInfo->GetCount() : 0;
    // Adds room for one header per definition known now; text groups created later may still make
    // the array grow.
    ArrayItemOrGroupData::Reserve(GetCount() + count + groups);
    m_itemsById.Reserve(m_itemsById.GetCount() + count);
}

GroupInfo* ItemsInGroupsBase::GroupInfoForInsert(const ItemDataBase* item)
{
    ArrayGroupInfo& infos = *m_currentGroupInfo;
    const int found = infos.Index(item, *this);
    if (found >= 0)
        return infos[found];
    if (&infos == &m_stringGroupInfo)
    {
        GroupInfo* info = CreateStrinGroupInfo(item);
        infos.Insert(info, infos.IndexForInsert(item, *this));
        return info;
    }
    // Shared definitions cover every value of their column; an item that fits none joins
    // the nearest definition so that rows and groups stay consistent.
    const size_t nearest = infos.IndexForInsert(item, *this);
    // Past the last of five definitions the search gives 5, which is brought back to index 4.
    return infos[nearest < infos.GetCount() ? nearest : infos.GetCount() - 1];
}

void ItemsInGroupsBase::Insert(ItemDataBase* item)
{
    auto* row = new ItemOrGroupData(item);
    if (IsGrouped())
    {
        bool found = false;
        const size_t position = m_groups.IndexForInsert(item, m_ascending, *this, found);
        if (found)
        {
            GroupData* group = m_groups[position];
            group->SetItemsCount(group->GetItemsCount() + 1);
            ArrayItemOrGroupData::Insert(row, IndexForInsert(item));
        }
        else
        {
            auto* group = new GroupData(GroupInfoForInsert(item), GetCurrentColumnName());
            // The header's place is searched once the definition is known and before any row goes
            // in; with the header at 7 the item lands at 8, directly below it.
            const size_t header = IndexForInsert(group->GetGroupInfo());
            ArrayItemOrGroupData::Insert(new ItemOrGroupData(group), header);
            m_groups.Insert(group, position);
            ArrayItemOrGroupData::Insert(row, header + 1);
        }
    }
    else
    {
        ArrayItemOrGroupData::Insert(row, IndexForInsert(item));
    }
    m_itemsById.Add(item);
}

void ItemsInGroupsBase::Insert(ItemDataBase* item, size_t row)
{
    // Takes the position as given, end of list at the latest, and leaves the group sizes alone.
    ArrayItemOrGroupData::Insert(new ItemOrGroupData(item), row < GetCount() ? row : GetCount());
    m_itemsById.Add(item);
}

void ItemsInGroupsBase::AddOnTop(ItemDataBase* item)
{
    if (m_groups.IsEmpty())
    {
        ArrayItemOrGroupData::Insert(new ItemOrGroupData(item), 0);
    }
    else
    {
        // Row 0 is the first group's header, so the item goes to row 1 and joins that group
        // whatever its value.
        m_groups[0]->SetItemsCount(m_groups[0]->GetItemsCount() + 1);
        ArrayItemOrGroupData::Insert(new ItemOrGroupData(item), 1);
    }
    m_itemsById.Add(item);
}

bool ItemsInGroupsBase::RemoveItem(size_t row)
{
    if (row >= GetCount() || Item(row)->IsGroup())
        return false;
    // Remove reads the item's id, so it has to run before the row deletes the item.
    m_itemsById.Remove(Item(row)->GetItem());
    delete Item(row);
    RemoveAt(row);

    // The group whose rows held the item: found by walking the group sizes, which is
    // exact even for items put on top without comparison.
    size_t header = 0;
    // The sizes still count the removed item, so the old row number fits them. With groups of 3
    // and 2 items, row 5 is not below the first end, 4, but is below the second, 7, so the second
    // group shrinks.
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        GroupData* group = m_groups[i];
        const size_t end = header + 1 + group->GetItemsCount();
        if (row < end)
        {
            group->SetItemsCount(group->GetItemsCount() - 1);
            if (group->GetItemsCount() > 0)
                return false;
            // The header row owns the group, so the pointer leaves m_groups first. The true result
            // tells the caller that a second row, the header, went as well.
            m_groups.RemoveAt(i);
            delete Item(header);
            RemoveAt(header);
            return true;
        }
        header = end;
    }
    return false;
}

void ItemsInGroupsBase::AddToCache(ItemDataBase* item)
{
    wxCriticalSectionLocker lock(m_cacheLock);
    m_cache.Add(item);
    m_cacheById.try_emplace(item->GetId(), item);
}

std::vector<ItemDataBase*> ItemsInGroupsBase::TakeUnlistedFromCache()
{
    // The caller holds m_cacheLock. With 9 already listed, cached ids 7, 9, 7, 0, 0 give back 7,
    // 0, 0: the 9 and the second 7 are deleted.
    std::vector<ItemDataBase*> taken;
    taken.reserve(m_cache.GetCount());
    std::unordered_set<size_t> cachedIds;
    for (size_t i = 0; i < m_cache.GetCount(); ++i)
    {
        ItemDataBase* item = m_cache[i];
        const size_t id = item->GetId();
        // An item without an id yet cannot be listed already.
        if (id != 0 && (m_itemsById.FindById(id) || !cachedIds.insert(id).second))
            delete item;
        else
            taken.push_back(item);
    }
    m_cache.Clear();
    m_cacheById.clear();
    return taken;
}

void ItemsInGroupsBase::MoveCache(std::vector<ItemDataBase*>* moved)
{
    InitIndexInGroupInfo();
    {
        wxCriticalSectionLocker lock(m_cacheLock);
        const std::vector<ItemDataBase*> taken = TakeUnlistedFromCache();
        // Newest first, the reverse of the order in which they were cached. The pointers are
        // borrowed, as the rows take the items over in Merge.
        if (moved)
            moved->insert(moved->end(), taken.rbegin(), taken.rend());
        Merge(taken);
    }
    InitIndexInGroupInfo();
}

void ItemsInGroupsBase::Merge(const std::vector<ItemDataBase*>& items)
{
    if (items.empty())
        return;
    // The groups come first, so that every item finds its place among the rows as they are
    // now; then all items go in with one move of the rows. One insert per item would move
    // the whole tail of a long list once per found offer.
    if (IsGrouped())
        for (ItemDataBase* item : items)
        {
            bool found = false;
            const size_t position = m_groups.IndexForInsert(item, m_ascending, *this, found);
            if (found)
            {
                GroupData* group = m_groups[position];
                group->SetItemsCount(group->GetItemsCount() + 1);
                continue;
            }
            auto* group = new GroupData(GroupInfoForInsert(item), GetCurrentColumnName());
            ArrayItemOrGroupData::Insert(new ItemOrGroupData(group), IndexForInsert(group->GetGroupInfo()));
            // Later items of the loop find this group through m_groups and only raise its size,
            // though their rows come later.
            m_groups.Insert(group, position);
        }
    std::vector<std::pair<size_t, ItemOrGroupData*>> rows;
    rows.reserve(items.size());
    for (ItemDataBase* item : items)
    {
        // Places are measured with all new headers in but none of the new items, so they do not
        // depend on the order of this loop.
        rows.emplace_back(IndexForInsert(item), new ItemOrGroupData(item));
        m_itemsById.Add(item);
    }
    // Items of one place go in in list order; equal ones as the statement lists them, by id.
    std::sort(
        rows.begin(), rows.end(),
        [this](const std::pair<size_t, ItemOrGroupData*>& first, const std::pair<size_t, ItemOrGroupData*>& second)
        {
            if (first.first != second.first)
                return first.first < second.first;
            const ItemDataBase* a = first.second->GetItem();
            const ItemDataBase* b = second.second->GetItem();
            // A positive CompareItems puts the first item in front in an ascending list, the sign
            // IndexForInsert uses as well; the negation turns the order round for descending
            // lists.
            const int order = m_ascending ? CompareItems(a, b) : -CompareItems(a, b);
            if (order != 0)
                return order > 0;
            return a->GetId() < b->GetId();
        });
    ArrayItemOrGroupData::InsertAt(rows);
}

void ItemsInGroupsBase::MoveCacheOnTop(std::vector<ItemDataBase*>* moved)
{
    wxCriticalSectionLocker lock(m_cacheLock);
    const std::vector<ItemDataBase*> taken = TakeUnlistedFromCache();
    if (taken.empty())
        return;
    // One block in front of the rows: item by item, every item would move the whole list.
    std::vector<ItemOrGroupData*> rows;
    rows.reserve(taken.size());
    for (ItemDataBase* item : taken)
        rows.push_back(new ItemOrGroupData(item));
    // The index takes them newest first, as one by one on top did.
    for (auto item = taken.rbegin(); item != taken.rend(); ++item)
    {
        m_itemsById.Add(*item);
        if (moved)
            moved->push_back(*item);
    }
    if (m_groups.IsEmpty())
    {
        ArrayItemOrGroupData::Insert(rows, 0);
    }
    else
    {
        m_groups[0]->SetItemsCount(m_groups[0]->GetItemsCount() + rows.size());
        ArrayItemOrGroupData::Insert(rows, 1);
    }
}

bool ItemsInGroupsBase::IsHash()
{
    wxCriticalSectionLocker lock(m_cacheLock);
    return !m_cache.IsEmpty();
}

size_t ItemsInGroupsBase::GetCacheCount()
{
    wxCriticalSectionLocker lock(m_cacheLock);
    return m_cache.GetCount();
}

void ItemsInGroupsBase::SetSearchRequest(const wxString& request)
{
    m_searchRequest = request;
    m_search = true;
}

size_t ItemsInGroupsBase::IndexForInsert(const GroupInfo* info) const
{
    bool found = false;
    return Bisect(
        GetCount(),
        [&](size_t middle)
        {
            const ItemOrGroupData* row = Item(middle);
            if (row->IsGroup())
            {
                const int result = CompareGroup(row->GetGroup()->GetGroupInfo(), info);
                return m_ascending ? result : -result;
            }
            // Here the new definition is the first argument and the row the second, the reverse of
            // the header case, so the signs are swapped.
            const int result = CompareGroupAndItem(info, row->GetItem());
            return m_ascending ? -result : result;
        },
        found);
}

size_t ItemsInGroupsBase::IndexForInsert(const ItemDataBase* item) const
{
    bool found = false;
    return Bisect(
        GetCount(),
        [&](size_t middle)
        {
            const ItemOrGroupData* row = Item(middle);
            if (row->IsGroup())
            {
                const int result = CompareGroupAndItem(row->GetGroup()->GetGroupInfo(), item);
                if (result == 0)
                    return 1; // an item of this group goes below its header
                return m_ascending ? result : -result;
            }
            const int result = CompareItems(row->GetItem(), item);
            return m_ascending ? result : -result;
        },
        found);
}

size_t ItemsInGroupsBase::GetGroupCount() const
{
    size_t count = GetCount();
    // Nine rows in groups of 3 and 4 items, the second closed, leave 9 - 4 = 5 visible.
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        if (!m_groups[i]->IsOpen())
            count -= m_groups[i]->GetItemsCount();
    return count;
}

size_t ItemsInGroupsBase::ConvertIndex(size_t visible) const
{
    ArraySizeT one;
    one.Add(visible);
    return ConvertIndexs(one)[0];
}

ArraySizeT ItemsInGroupsBase::ConvertIndexs(const ArraySizeT& visible) const
{
    if (m_groups.IsEmpty())
        return visible;
    // One walk over the groups serves every entry, as the entries ascend.
    ArraySizeT rows;
    size_t group = 0, visibleStart = 0, fullStart = 0;
    for (size_t wanted : visible)
    {
        // With a closed group of 3 and an open one of 2, visible 3 passes the first group, which
        // moves the starts to 1 and 4, and ends at full row 4 + (3 - 1) = 6.
        while (group < m_groups.GetCount())
        {
            const GroupData* data = m_groups[group];
            const size_t visibleLength = 1 + (data->IsOpen() ? data->GetItemsCount() : 0);
            if (wanted < visibleStart + visibleLength)
                break;
            visibleStart += visibleLength;
            fullStart += 1 + data->GetItemsCount();
            ++group;
        }
        // An entry past the last group maps to the end of the rows.
        rows.Add(group < m_groups.GetCount() ? fullStart + (wanted - visibleStart) : fullStart);
    }
    return rows;
}

bool ItemsInGroupsBase::FullToVisible(size_t full, size_t& visible) const
{
    if (m_groups.IsEmpty())
    {
        visible = full;
        return true;
    }
    size_t fullStart = 0, visibleStart = 0;
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        const GroupData* data = m_groups[i];
        // With a closed group of 3 and an open one of 2, full row 6 is past 0 + 3, then within 4 +
        // 2, giving 1 + (6 - 4) = 3. Row 2 sits in the closed group and has no visible position,
        // while row 0, the header, does.
        if (full <= fullStart + data->GetItemsCount())
        {
            if (full != fullStart && !data->IsOpen())
                return false;
            visible = visibleStart + (full - fullStart);
            return true;
        }
        fullStart += 1 + data->GetItemsCount();
        visibleStart += 1 + (data->IsOpen() ? data->GetItemsCount() : 0);
    }
    visible = visibleStart + (full - fullStart);
    return true;
}

size_t ItemsInGroupsBase::GetIndex(const ItemOrGroupData* row) const
{
    const int full = Index(row);
    size_t visible = 0;
    // A missing or hidden row gives 0, the same as the first row.
    if (full < 0 || !FullToVisible(static_cast<size_t>(full), visible))
        return 0;
    return visible;
}

ArraySizeT ItemsInGroupsBase::GetIndexs(const ArrayItemOrGroupData& rows) const
{
    ArraySizeT result;
    size_t position = 0;
    for (size_t i = 0; i < rows.GetCount(); ++i)
    {
        // The position only moves forward, so rows must come in list order; one that is not found
        // ahead ends the search with the results so far.
        while (position < GetCount() && Item(position) != rows[i])
            ++position;
        if (position == GetCount())
            break;
        size_t visible = 0;
        if (FullToVisible(position, visible))
            result.Add(visible);
    }
    return result;
}

wxDateTime ItemsInGroupsBase::GetToday()
{
    return g_fixedToday.IsValid() ? g_fixedToday.GetDateOnly() : wxDateTime::Today();
}

void ItemsInGroupsBase::SetToday(const wxDateTime& today) { g_fixedToday = today; }

void ItemsInGroupsBase::CreateDateTimeGroupInfo()
{
    const wxDateTime today = GetToday();
    const wxDateSpan day = wxDateSpan::Day(), week = wxDateSpan::Week(), month = wxDateSpan::Month();
    std::vector<GroupInfo*> ascending; // built from the latest group back

    GroupInfo* future = NewDateDefinition(_("Future:)"));
    future->SetToCheckGreater(today + day);
    ascending.push_back(future);
    ascending.push_back(NewDateInterval(today, today + day, _("Today")));
    ascending.push_back(NewDateInterval(today - day, today, _("Yesterday")));

    // Days of the current week before yesterday: none on Monday and Tuesday.
    static const char* const dayNames[] = {wxTRANSLATE("Monday"), wxTRANSLATE("Tuesday"), wxTRANSLATE("Wednesday"),
                                           wxTRANSLATE("Thursday"), wxTRANSLATE("Friday")};
    // wxDateTime numbers Sunday 0; as 7 it closes a week that starts on Monday.
    const int weekDay = today.GetWeekDay() == wxDateTime::Sun ? 7 : static_cast<int>(today.GetWeekDay());
    const wxDateTime monday = today - wxDateSpan::Days(weekDay - 1);
    // On Thursday, day 4, i runs 1 and 0, for Tuesday and Monday, as Wednesday is already
    // Yesterday. On Sunday it starts at 4, Friday, so five names are enough.
    for (int i = weekDay - 3; i >= 0; --i)
    {
        const wxDateTime start = monday + wxDateSpan::Days(i);
        ascending.push_back(NewDateInterval(start, start + day, wxGetTranslation(dayNames[i])));
    }

    static const char* const weekNames[] = {wxTRANSLATE("Last week"), wxTRANSLATE("Two weeks ago"),
                                            wxTRANSLATE("Three weeks ago"), wxTRANSLATE("Earlier this month")};
    // Weeks continue where the day groups stopped: at Monday from Wednesday on, otherwise at the
    // start of yesterday. A gap or overlap would leave a date in no group or in two.
    wxDateTime end = weekDay >= 3 ? monday : today - day;
    wxDateTime start = end - week;
    const int weeks = today.GetWeekOfMonth(wxDateTime::Monday_First) - 1;
    for (int i = 1; i <= weeks; ++i)
    {
        // Week groups stop at the first of this month. On Wednesday the 17th, with the 1st a
        // Monday, they run from 8 to 15 and from 1 to 8.
        if (start.GetMonth() != today.GetMonth() || start.GetYear() != today.GetYear())
            start = wxDateTime(1, today.GetMonth(), today.GetYear());
        ascending.push_back(NewDateInterval(start, end, i <= 4 ? wxGetTranslation(weekNames[i - 1]) : wxString()));
        end = start;
        start = start - week;
    }

    // end is now where the week groups stopped, so this group reaches one month back from there.
    ascending.push_back(NewDateInterval(end - month, end, _("Last month")));
    GroupInfo* older = NewDateDefinition(_("Older"));
    older->SetToCheckLess(end - month);
    ascending.push_back(older);

    m_datesGroupInfo.Clear();
    m_datesGroupInfo.SetSorted(true);
    // Added in reverse, oldest first, because the array is flagged as sorted ascending.
    for (auto info = ascending.rbegin(); info != ascending.rend(); ++info)
        m_datesGroupInfo.Add(*info);
}

} // namespace Dravnel::Core
