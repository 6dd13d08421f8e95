/*
 * Builds a small in-memory list that groups its items by number, by text or by date, depending on
 * the column given to the constructor. The column decides every comparison and which group
 * definitions are handed out. Number groups are built once in the constructor, date groups come
 * from the base class, and a text group is made from an item's own text. The comparisons and the
 * definitions must agree on the column, or items would be tested against the wrong kind of value.
 */
#pragma once

// A grouped list of simple items for tests and benchmarks: each item has a number, a text
// and a date, and the list groups by one of them.

#include "data/ItemsInGroupsBase.h"

#include <memory>

namespace Dravnel::Test
{

// The list's comparisons read the three values directly. When omitted, the text is empty and the
// date is an invalid wxDateTime.
class NumberItem : public Core::ItemDataBase
{
public:
    NumberItem(size_t id, int number, const wxString& text = wxString(), const wxDateTime& date = wxDateTime())
        : ItemDataBase(id), m_number(number), m_text(text), m_date(date)
    {
    }

    int m_number;
    wxString m_text;
    wxDateTime m_date;
};

class NumberGroupedList : public Core::ItemsInGroupsBase
{
public:
    enum Column
    {
        COLUMN_NONE,
        COLUMN_NUMBER,
        COLUMN_TEXT,
        COLUMN_DATE
    };

    /// Number definitions: at most 0, then intervals of `width` up to groups * width, then
    /// above it.
    explicit NumberGroupedList(Column column, int width = 10, int groups = 4) : m_column(column)
    {
        // With the defaults the titles are "none", "0-10", "10-20", "20-30", "30-40" and "more".
        // With groups = 0 only "none" and "more" remain, both bounded by 0.
        auto* lower = new Core::GroupInfo();
        lower->SetToCheckLess(0);
        lower->SetTitle("none");
        m_numberDefinitions.Add(lower);
        for (int i = 0; i < groups; ++i)
        {
            auto* info = new Core::GroupInfo();
            info->SetInterval(i * width, (i + 1) * width);
            info->SetTitle(wxString::Format("%d-%d", i * width, (i + 1) * width));
            m_numberDefinitions.Add(info);
        }
        auto* upper = new Core::GroupInfo();
        // The bound equals the end of the last interval, 4 * 10 = 40 by default, so no gap is left
        // between them.
        upper->SetToCheckGreater(groups * width);
        upper->SetTitle("more");
        m_numberDefinitions.Add(upper);
        // A virtual call in a constructor runs this class's own version, and m_column is already
        // set by then.
        CreateGroupsInfo();
    }

    int CompareGroupAndItem(const Core::GroupInfo* info, const Core::ItemDataBase* item) const override
    {
        // The cast is unchecked, so the list may hold nothing but NumberItem objects.
        const auto* number = static_cast<const NumberItem*>(item);
        switch (m_column)
        {
        case COLUMN_NUMBER:
            return info->Compare(number->m_number);
        case COLUMN_TEXT:
            return info->Compare(number->m_text);
        case COLUMN_DATE:
            return info->Compare(number->m_date);
        default:
            return 0;
        }
    }
    int CompareItems(const Core::ItemDataBase* first, const Core::ItemDataBase* second) const override
    {
        const auto* a = static_cast<const NumberItem*>(first);
        const auto* b = static_cast<const NumberItem*>(second);
        switch (m_column)
        {
        case COLUMN_TEXT:
            return Core::GroupInfo::Compare(a->m_text, b->m_text);
        case COLUMN_DATE:
            return Core::GroupInfo::Compare(a->m_date, b->m_date);
        // COLUMN_NONE also orders by number, although it has no groups.
        default:
            return Core::GroupInfo::Compare(a->m_number, b->m_number);
        }
    }
    int CompareGroup(const Core::GroupInfo* first, const Core::GroupInfo* second) const override
    {
        // The kind must name the same value type that CompareGroupAndItem tests for this column.
        const auto kind = m_column == COLUMN_TEXT   ? Core::GroupInfo::VALUE_STRING
                          : m_column == COLUMN_DATE ? Core::GroupInfo::VALUE_DATETIME
                                                    : Core::GroupInfo::VALUE_INT32;
        return first->Compare(second, kind);
    }
    void CreateGroupsInfo() override
    {
        if (m_column == COLUMN_DATE)
            CreateDateTimeGroupInfo();
    }
    Core::ArrayGroupInfo* GetCurrentGroupInfo() override
    {
        switch (m_column)
        {
        case COLUMN_NUMBER:
            return &m_numberDefinitions;
        case COLUMN_TEXT:
            return &m_stringGroupInfo;
        case COLUMN_DATE:
            return &GetDatesGroupInfo();
        default:
            return nullptr;
        }
    }
    // The group's interval and title are both the item's text, so items with equal text belong
    // together.
    Core::GroupInfo* CreateStrinGroupInfo(const Core::ItemDataBase* item) override
    {
        auto* info = new Core::GroupInfo();
        info->SetInterval(static_cast<const NumberItem*>(item)->m_text);
        info->SetTitle(static_cast<const NumberItem*>(item)->m_text);
        return info;
    }
    wxString GetCurrentColumnName() const override { return "Column"; }

    /// Loads items given in list order, as the database layer would.
    void Load(bool ascending)
    {
        SetSortedAscending(ascending);
        ClearAll();
    }

private:
    Column m_column;
    Core::ArrayGroupInfo m_numberDefinitions{true};
};

} // namespace Dravnel::Test
