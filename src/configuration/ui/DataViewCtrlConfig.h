#pragma once

#include <wx/dataview.h>

namespace Dravnel::Configuration
{

class FieldInfo;

/// The look of a navigator tree kept in a settings class of its own: column widths, the
/// sorting column and its direction, and the expanded nodes. Nodes are named by their
/// pre-order position in the tree's model, so the numbers hold only while the tree is
/// built the same way. Values are changed in place; no listener is asked. Main thread only.
class DataViewCtrlConfig
{
public:
    /// Looks up "ColumnsWidth", "IndexSortColumn", "AscendingSort" and "ExpandedItems" of
    /// the class; the store must hold them and outlive this object.
    explicit DataViewCtrlConfig(const wxString& className);
    DataViewCtrlConfig(const DataViewCtrlConfig&) = delete;
    DataViewCtrlConfig& operator=(const DataViewCtrlConfig&) = delete;

    /// Expands the stored nodes, sets the stored widths and sorting; false, with the widths
    /// and sorting untouched and nothing expanded, when "ColumnsWidth" is not a list.
    bool Restore(wxDataViewCtrl* tree);
    /// Writes the tree's state; only as many widths as "ColumnsWidth" already holds.
    void Store(wxDataViewCtrl* tree);

    /// Walks the children of `item`, expanding those whose number comes next in
    /// "ExpandedItems"; `position` is the next entry to match.
    void MoveOnTreeToRestore(wxDataViewCtrl* tree, const wxDataViewItem& item, long& counter, unsigned long& position);
    /// Records `item` when it is expanded and has children, then walks its children.
    void MoveOnTreeToStore(wxDataViewCtrl* tree, const wxDataViewItem& item, long& counter, bool expanded);

private:
    // Fields of the tree's settings class, not owned; null only when the store lacks one.
    FieldInfo* m_columnsWidth;
    FieldInfo* m_indexSortColumn;
    FieldInfo* m_ascendingSort;
    FieldInfo* m_expandedItems;
};

} // namespace Dravnel::Configuration
