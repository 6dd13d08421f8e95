/*
 * Saves how a tree control looks into four settings fields and puts that look back later. The
 * constructor finds the fields once, and Restore and Store then read or overwrite their values
 * directly. Both walk the tree's model from its hidden root, parent before children, and must
 * count nodes identically, because an expanded node is remembered only by its number.
 */
#include "configuration/ui/DataViewCtrlConfig.h"

#include "configuration/Settings.h"

namespace Dravnel::Configuration
{

namespace
{

bool IsList(FieldInfo* field) { return field && field->GetValue().GetType() == "list"; }

} // namespace

DataViewCtrlConfig::DataViewCtrlConfig(const wxString& className)
{
    Settings* settings = Settings::GetInstance();
    m_columnsWidth = settings->GetField(className, "ColumnsWidth");
    m_indexSortColumn = settings->GetField(className, "IndexSortColumn");
    m_ascendingSort = settings->GetField(className, "AscendingSort");
    m_expandedItems = settings->GetField(className, "ExpandedItems");
    wxASSERT_MSG(m_columnsWidth && m_indexSortColumn && m_ascendingSort && m_expandedItems,
                 "the built-in default settings hold the fields of every tree");
}

bool DataViewCtrlConfig::Restore(wxDataViewCtrl* tree)
{
    if (!IsList(m_columnsWidth))
        return false;

    long counter = 0;
    unsigned long position = 0;
    MoveOnTreeToRestore(tree, wxDataViewItem(), counter, position);

    const wxVariant& widths = m_columnsWidth->GetValue();
    const long sortIndex = m_indexSortColumn ? m_indexSortColumn->GetValue().GetLong() : -1;
    wxDataViewColumn* sorting = nullptr;
    // Widths stored for columns the tree does not have are skipped: with 5 widths and 3 columns,
    // indexes 4 and 3 are passed over and 2 to 0 are set.
    for (long i = static_cast<long>(widths.GetCount()) - 1; i >= 0; --i)
    {
        if (static_cast<unsigned>(i) >= tree->GetColumnCount())
            continue;
        wxDataViewColumn* column = tree->GetColumn(i);
        column->SetWidth(static_cast<int>(widths[i].GetLong()));
        if (i == sortIndex)
            sorting = column;
    }
    if (sorting)
    {
        // Setting the order only marks the column; the rows move when the model is resorted.
        sorting->SetSortOrder(m_ascendingSort && m_ascendingSort->GetValue().GetBool());
        tree->GetModel()->Resort();
    }
    return true;
}

void DataViewCtrlConfig::Store(wxDataViewCtrl* tree)
{
    wxDataViewColumn* sorting = tree->GetSortingColumn();
    long sortIndex = -1;
    if (IsList(m_columnsWidth))
    {
        wxVariant& widths = m_columnsWidth->GetValue();
        for (size_t i = 0; i < widths.GetCount() && i < tree->GetColumnCount(); ++i)
        {
            wxDataViewColumn* column = tree->GetColumn(i);
            if (column == sorting)
                sortIndex = static_cast<long>(i);
            widths[i] = static_cast<long>(column->GetWidth());
        }
    }
    if (m_indexSortColumn)
        m_indexSortColumn->GetValue() = sortIndex;
    if (sorting && m_ascendingSort)
        m_ascendingSort->GetValue() = sorting->IsSortOrderAscending();

    if (!m_expandedItems)
        return;
    wxVariant& expanded = m_expandedItems->GetValue();
    // Append needs a list, so a value of another type is first turned into an empty one.
    if (expanded.GetType() == "list")
        expanded.ClearList();
    else
        expanded.NullList();
    long counter = 0;
    MoveOnTreeToStore(tree, wxDataViewItem(), counter, false);
}

void DataViewCtrlConfig::MoveOnTreeToRestore(wxDataViewCtrl* tree, const wxDataViewItem& item, long& counter,
                                             unsigned long& position)
{
    if (!IsList(m_expandedItems))
        return;
    const wxVariant& expanded = m_expandedItems->GetValue();
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(item, children);
    for (const wxDataViewItem& child : children)
    {
        if (position >= expanded.GetCount())
            return;
        // Entries are matched strictly in ascending order, so one that fits no node keeps those
        // after it from being expanded.
        if (expanded[position].GetLong() == counter)
        {
            tree->Expand(child);
            ++position;
        }
        ++counter;
        MoveOnTreeToRestore(tree, child, counter, position);
    }
}

void DataViewCtrlConfig::MoveOnTreeToStore(wxDataViewCtrl* tree, const wxDataViewItem& item, long& counter,
                                           bool expanded)
{
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(item, children);
    if (children.empty())
        return;
    // The caller has already counted this node, hence the minus one. With roots A (children A1,
    // A2) and B (child B1), both expanded, A is recorded as 0 and B as 3, the numbers the
    // restoring walk gives them. The hidden root comes in with false, so no -1 is stored for it.
    if (expanded)
        m_expandedItems->GetValue().Append(wxVariant(counter - 1));
    for (const wxDataViewItem& child : children)
    {
        ++counter;
        MoveOnTreeToStore(tree, child, counter, tree->IsExpanded(child));
    }
}

} // namespace Dravnel::Configuration
