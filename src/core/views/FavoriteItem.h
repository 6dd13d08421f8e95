#pragma once

namespace Dravnel::Core
{

/// A position in a favourite-folder view: the handle of an item of a classic tree control
/// or of a data-view tree, of which one is set. The handles are kept as the opaque values
/// that wxTreeItemId and wxDataViewItem wrap, so that code without windows can pass them
/// around; the views convert them back.
class FavoriteItem
{
public:
    /// An item that is not OK.
    FavoriteItem() = default;

    /// The item of a classic tree control with the value of wxTreeItemId::GetID.
    static FavoriteItem FromTreeItem(void* treeItem) { return FavoriteItem(treeItem, nullptr); }
    /// The item of a data-view tree with the value of wxDataViewItem::GetID.
    static FavoriteItem FromDataViewItem(void* dataViewItem) { return FavoriteItem(nullptr, dataViewItem); }

    void* GetTreeItem() const { return m_treeItem; }
    void* GetDataViewItem() const { return m_dataViewItem; }
    /// True when either handle is set.
    bool IsOk() const { return m_treeItem || m_dataViewItem; }
    bool IsDataViewItem() const { return m_dataViewItem != nullptr; }

    bool operator==(const FavoriteItem& other) const
    {
        return m_treeItem == other.m_treeItem && m_dataViewItem == other.m_dataViewItem;
    }
    bool operator!=(const FavoriteItem& other) const { return !(*this == other); }

private:
    FavoriteItem(void* treeItem, void* dataViewItem) : m_treeItem(treeItem), m_dataViewItem(dataViewItem) {}

    void* m_treeItem = nullptr;
    void* m_dataViewItem = nullptr;
};

} // namespace Dravnel::Core
