#pragma once

#include "data/ContactFilter.h"
#include "data/ItemsInGroupsBase.h"

#include <wx/arrstr.h>

namespace Dravnel::Core
{

class Contact;

/// The grouped, sorted contact list of the contacts views. Only the insertion-date column
/// groups it, with the date groups shared by all lists; other columns give a flat list.
/// Main thread only.
class ContactItems : public ItemsInGroupsBase
{
public:
    /// Sort column, numbered like the list view's columns.
    enum SORT_BY
    {
        SORT_NONE = -1,
        SORT_DATE = 0,
        SORT_NAME = 1,
        SORT_COUNTRY = 2,
        SORT_CITY = 3,
        SORT_ADDRESS = 4,
        SORT_RATING = 5
    };

    ContactItems();

    int CompareGroupAndItem(const GroupInfo* info, const ItemDataBase* item) const override;
    int CompareItems(const ItemDataBase* first, const ItemDataBase* second) const override;
    int CompareGroup(const GroupInfo* first, const GroupInfo* second) const override;
    /// Fills the shared column names and date groups when they are still empty.
    void CreateGroupsInfo() override;
    /// The shared date groups for the date column, null otherwise.
    ArrayGroupInfo* GetCurrentGroupInfo() override;
    /// Null: the contact list never groups by item values.
    GroupInfo* CreateStrinGroupInfo(const ItemDataBase* item) override;
    wxString GetCurrentColumnName() const override;

    /// Makes `sortBy` the sort column and takes its groups; the rows are not re-sorted,
    /// the caller reloads the list.
    void SetSortedBy(SORT_BY sortBy);
    SORT_BY GetSortedBy() const { return m_sortBy; }
    /// The list's filter, for the filter panel to fill and the loader to read.
    ContactFilter* GetFilter() { return &m_filter; }

    /// The visible row of the item whose contact has the contact's id; -1 when there is
    /// none or it lies in a closed group.
    int GetItemPosition(const Contact* contact) const;

    /// 5 once a contact list exists, 0 before.
    static size_t GetCountColumnName() { return m_columnNames.GetCount(); }
    static wxString GetColumnName(size_t index);

private:
    bool IsDateSorted() const { return m_sortBy == SORT_DATE; }

    SORT_BY m_sortBy = SORT_NONE;
    ContactFilter m_filter;

    static wxArrayString m_columnNames;
};

} // namespace Dravnel::Core
