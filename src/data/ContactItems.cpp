/*
 * Supplies the grouping base class with the contact list's order and groups, both of which hang on
 * the sort column: the date column gives date groups and real comparisons, the others no groups
 * and a constant 1. SetSortedBy switches the column, and GetItemPosition turns a contact into its
 * visible row.
 */
#include "data/ContactItems.h"

#include "data/Contact.h"

#include <wx/intl.h>

namespace Dravnel::Core
{

wxArrayString ContactItems::m_columnNames;

namespace
{

// The cast is unchecked, so the list must hold contacts only.
const wxDateTime& DateOf(const ItemDataBase* item) { return static_cast<const Contact*>(item)->GetDateInsert(); }

} // namespace

ContactItems::ContactItems() { CreateGroupsInfo(); }

int ContactItems::CompareGroupAndItem(const GroupInfo* info, const ItemDataBase* item) const
{
    return IsDateSorted() ? info->Compare(DateOf(item)) : 1;
}

int ContactItems::CompareItems(const ItemDataBase* first, const ItemDataBase* second) const
{
    return IsDateSorted() ? GroupInfo::Compare(DateOf(first), DateOf(second)) : 1;
}

int ContactItems::CompareGroup(const GroupInfo* first, const GroupInfo* second) const
{
    return IsDateSorted() ? first->Compare(second, GroupInfo::VALUE_DATETIME) : 1;
}

void ContactItems::CreateGroupsInfo()
{
    if (m_columnNames.IsEmpty())
    {
        m_columnNames.Add(_("Date"));
        m_columnNames.Add(_("Name"));
        m_columnNames.Add(_("Country"));
        m_columnNames.Add(_("City"));
        m_columnNames.Add(_("Address"));
    }
    if (GetDatesGroupInfo().IsEmpty())
        CreateDateTimeGroupInfo();
}

ArrayGroupInfo* ContactItems::GetCurrentGroupInfo() { return IsDateSorted() ? &GetDatesGroupInfo() : nullptr; }

GroupInfo* ContactItems::CreateStrinGroupInfo(const ItemDataBase*) { return nullptr; }

wxString ContactItems::GetCurrentColumnName() const
{
    // Without a sort column this gives the first name, Date; SORT_RATING is 5, past the five
    // names, and gives an empty text.
    return GetColumnName(m_sortBy == SORT_NONE ? 0 : static_cast<size_t>(m_sortBy));
}

void ContactItems::SetSortedBy(SORT_BY sortBy)
{
    // Set first, because GetCurrentGroupInfo reads it.
    m_sortBy = sortBy;
    m_currentGroupInfo = GetCurrentGroupInfo();
    InitIndexInGroupInfo();
}

int ContactItems::GetItemPosition(const Contact* contact) const
{
    if (!contact)
        return -1;
    int visible = 0;
    for (size_t row = 0; row < GetCount(); ++visible)
    {
        const ItemOrGroupData* data = Item(row);
        if (data->IsGroup())
        {
            const GroupData* group = data->GetGroup();
            // A closed group's items are skipped in row but not counted in visible. With a closed
            // group of 3 items at row 0 and an open group at row 4, the item at row 5 is visible
            // row 2.
            row += group->IsOpen() ? 1 : 1 + group->GetItemsCount();
            continue;
        }
        if (data->GetItem() && data->GetItem()->GetId() == contact->GetId())
            return visible;
        ++row;
    }
    return -1;
}

wxString ContactItems::GetColumnName(size_t index)
{
    return index < m_columnNames.GetCount() ? m_columnNames[index] : wxString();
}

} // namespace Dravnel::Core
