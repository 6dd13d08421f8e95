/*
 * Items sit in one growing vector, and the handle given out for an item is its index plus one cast
 * to a pointer, so the root at index 0 still has a non-null handle. Deletion clears a flag instead
 * of erasing, which keeps older handles and parent indexes valid. Tests read the `calls` log for
 * the order of events and Paths() for the tree that results. AddFavoriteRoot has to come before
 * the first append, because node 0 is taken to be the root.
 */
#pragma once

// A favourite-folder view that keeps its items as a list and records every call the model
// makes of it.

#include "core/views/ITreeFavoriteFolders.h"
#include "data/FavoriteFolder.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

class FolderViewDouble : public Core::ITreeFavoriteFolders
{
public:
    /// `dataView` chooses which of the two handles the view's items carry.
    explicit FolderViewDouble(bool dataView = false) : m_dataView(dataView) {}

    Core::FavoriteItem AddFavoriteRoot(const wxString& text, int, int) override
    {
        calls.push_back("root");
        // A repeated call is logged, but it keeps the existing root and its old text.
        if (m_nodes.empty())
            m_nodes.push_back({nullptr, 0, text, true});
        return Handle(0);
    }
    Core::FavoriteItem GetFavoriteRootItem() const override { return Handle(0); }
    Core::FavoriteItem AppendFavoriteItem(const Core::FavoriteItem& parent, Core::FavoriteFolder* folder, int image,
                                          int selectedImage) override
    {
        // These expectations report a mismatch without stopping, so the node is appended even when
        // one of them fails.
        EXPECT_EQ(0, image);
        EXPECT_EQ(1, selectedImage);
        EXPECT_EQ(m_dataView, parent.IsDataViewItem()) << "an item of the other kind of view";
        EXPECT_TRUE(IsShown(parent)) << folder->GetName();
        calls.push_back("append:" + folder->GetName());
        m_nodes.push_back({folder, IndexOf(parent), folder->GetName(), true});
        return Handle(m_nodes.size() - 1);
    }
    void UpdateItem(const Core::FavoriteItem& item) override
    {
        Node& node = m_nodes.at(IndexOf(item));
        node.text = node.folder->GetName();
        calls.push_back("update:" + node.text);
    }
    Core::FavoriteFolder* GetFolderByItemId(const Core::FavoriteItem& item) override
    {
        // A null or hidden item gives nullptr, and so does the root, whose node has no folder.
        return IsShown(item) ? m_nodes[IndexOf(item)].folder : nullptr;
    }
    Core::FavoriteItem FindTreeItemIdByFolder(Core::FavoriteFolder* folder) override
    {
        // Starts at 1 because the root's null folder would otherwise match a search for nullptr.
        for (size_t i = 1; i < m_nodes.size(); ++i)
            if (m_nodes[i].shown && m_nodes[i].folder == folder)
                return Handle(i);
        return Core::FavoriteItem();
    }
    void SelectFavoriteItem(const Core::FavoriteItem& item) override
    {
        calls.push_back("select:" + m_nodes.at(IndexOf(item)).text);
    }
    void DeleteFavoriteItem(const Core::FavoriteItem& item) override
    {
        const size_t index = IndexOf(item);
        calls.push_back("delete:" + m_nodes.at(index).text);
        Hide(index);
    }

    /// The shown items below the root as paths of their texts ("All/Cars"), in the order
    /// they were added.
    std::vector<wxString> Paths() const
    {
        std::vector<wxString> paths;
        for (size_t i = 1; i < m_nodes.size(); ++i)
            if (m_nodes[i].shown)
                paths.push_back(PathOf(i));
        return paths;
    }

    std::vector<wxString> calls;

private:
    struct Node
    {
        Core::FavoriteFolder* folder;
        size_t parent;
        wxString text;
        bool shown;
    };

    Core::FavoriteItem Handle(size_t index) const
    {
        // The offset of one keeps index 0 apart from a null handle: index 0 becomes 1, index 4
        // becomes 5. IndexOf() takes it off again.
        void* handle = reinterpret_cast<void*>(index + 1);
        return m_dataView ? Core::FavoriteItem::FromDataViewItem(handle) : Core::FavoriteItem::FromTreeItem(handle);
    }
    size_t IndexOf(const Core::FavoriteItem& item) const
    {
        // A null handle wraps round to the largest size_t, so IsShown() tests IsOk() first and
        // other methods go through at(), which throws.
        return reinterpret_cast<size_t>(m_dataView ? item.GetDataViewItem() : item.GetTreeItem()) - 1;
    }
    bool IsShown(const Core::FavoriteItem& item) const
    {
        return item.IsOk() && IndexOf(item) < m_nodes.size() && m_nodes[IndexOf(item)].shown;
    }
    void Hide(size_t index)
    {
        m_nodes[index].shown = false;
        // A child is appended after its parent, so its index is higher and the scan need not look
        // back. Recursion takes the deeper levels.
        for (size_t i = index + 1; i < m_nodes.size(); ++i)
            if (m_nodes[i].shown && m_nodes[i].parent == index)
                Hide(i);
    }
    wxString PathOf(size_t index) const
    {
        // The recursion ends at an item directly below the root, so the root's own text stays out
        // of the path.
        return m_nodes[index].parent == 0 ? m_nodes[index].text
                                          : PathOf(m_nodes[index].parent) + "/" + m_nodes[index].text;
    }

    bool m_dataView;
    std::vector<Node> m_nodes;
};

} // namespace Dravnel::Test
