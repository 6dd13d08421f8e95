#pragma once

#include "data/PointerArray.h"

#include <wx/bitmap.h>
#include <wx/clntdata.h>
#include <wx/dataview.h>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

class NavigateTreeModelNode;

/// Child nodes in stored order; found and removed by identity.
class NavigateTreeModelNodePtrArray : public Core::PointerArray<NavigateTreeModelNode>
{
};

/// One row of a navigator tree. Owns its children and its client data; its item is its
/// own address.
class NavigateTreeModelNode
{
public:
    /// A leaf with zero counters and priority, enabled, not expanded; takes the client data.
    NavigateTreeModelNode(NavigateTreeModelNode* parent, const wxString& name, const wxBitmap& bitmap,
                          const wxBitmap& expandedBitmap, wxClientData* clientData);
    /// Deletes the whole subtree, then the client data.
    ~NavigateTreeModelNode();
    NavigateTreeModelNode(const NavigateTreeModelNode&) = delete;
    NavigateTreeModelNode& operator=(const NavigateTreeModelNode&) = delete;

    void Append(NavigateTreeModelNode* child) { m_children.Add(child); }
    void Insert(NavigateTreeModelNode* child, size_t index) { m_children.Insert(child, index); }
    size_t GetChildCount() const { return m_children.GetCount(); }
    NavigateTreeModelNodePtrArray& GetChildren() { return m_children; }
    const NavigateTreeModelNodePtrArray& GetChildren() const { return m_children; }
    NavigateTreeModelNode* GetParent() const { return m_parent; }
    wxDataViewItem GetItem() const { return wxDataViewItem(const_cast<NavigateTreeModelNode*>(this)); }
    bool IsContainer() const { return m_container; }

    wxString m_name;
    unsigned long long m_totalNumber = 0;
    unsigned long long m_newNumber = 0;
    double m_priority = 0.0;
    wxBitmap m_bitmap;
    wxBitmap m_expandedBitmap;
    /// Owned.
    wxClientData* m_clientData;
    /// Order of insertion among the siblings: the default sort key.
    int m_position = 0;
    bool m_container = false;
    bool m_expanded = false;
    bool m_bold = false;
    /// Sorts before its siblings in the name and priority columns.
    bool m_top = false;
    /// Stands for a search request: such siblings sort by name.
    bool m_criteria = false;
    bool m_enabled = true;

private:
    NavigateTreeModelNode* m_parent;
    NavigateTreeModelNodePtrArray m_children;
};

} // namespace Dravnel::UI::Controls
