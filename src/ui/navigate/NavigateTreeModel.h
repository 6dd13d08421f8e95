#pragma once

#include "ui/navigate/NavigateTreeModelNode.h"

#include <wx/dataview.h>

namespace Dravnel::UI::Controls
{

/// The model of every navigator tree: a name with its icon (column 0), two counters whose
/// meaning each page chooses (columns 1 and 2) and a priority (column 3). It never notifies
/// the control: the tree control sends every notification. The invalid item addresses the
/// hidden root. Main thread only.
class NavigateTreeModel : public wxDataViewModel
{
public:
    NavigateTreeModel();
    ~NavigateTreeModel() override;

    unsigned int GetColumnCount() const override { return 4; }
    wxString GetColumnType(unsigned int column) const override;
    void GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int column) const override;
    bool SetValue(const wxVariant& variant, const wxDataViewItem& item, unsigned int column) override;
    /// Puts the node's bold flag into the attribute; true when that changed it.
    bool GetAttr(const wxDataViewItem& item, unsigned int column, wxDataViewItemAttr& attr) const override;
    bool IsEnabled(const wxDataViewItem& item, unsigned int column) const override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;
    /// The top node first in the name and priority columns; request nodes by name; every
    /// other order, and the counter columns, by insertion position.
    int Compare(const wxDataViewItem& a, const wxDataViewItem& b, unsigned int column, bool ascending) const override;
    bool HasDefaultCompare() const override { return true; }

    /// The new item; the client data is the node's from now on.
    wxDataViewItem AppendItem(const wxDataViewItem& parent, const wxString& text, const wxBitmap& bitmap,
                              const wxBitmap& expandedBitmap, wxClientData* data);
    wxDataViewItem AppendContainerItem(const wxDataViewItem& parent, const wxString& text, const wxBitmap& bitmap,
                                       const wxBitmap& expandedBitmap, wxClientData* data);
    /// The new item placed before `before`; the invalid item, and nothing made, when
    /// `before` is not a child of the parent.
    wxDataViewItem InsertItem(const wxDataViewItem& parent, const wxDataViewItem& before, const wxString& text,
                              const wxBitmap& bitmap, const wxBitmap& expandedBitmap, wxClientData* data);
    wxDataViewItem InsertContainerItem(const wxDataViewItem& parent, const wxDataViewItem& before, const wxString& text,
                                       const wxBitmap& bitmap, const wxBitmap& expandedBitmap, wxClientData* data);
    /// Deletes the node with its subtree and client data; the invalid item is ignored.
    void DeleteItem(const wxDataViewItem& item);
    /// False when the item is invalid or not among its parent's children.
    bool MakeContainerItem(const wxDataViewItem& item, bool container);

    void SetItemText(const wxDataViewItem& item, const wxString& text);
    wxString GetItemText(const wxDataViewItem& item) const;
    void SetItemBitmap(const wxDataViewItem& item, const wxBitmap& bitmap);
    wxBitmap GetItemBitmap(const wxDataViewItem& item) const;
    void SetItemExpandedBitmap(const wxDataViewItem& item, const wxBitmap& bitmap);
    wxBitmap GetItemExpandedBitmap(const wxDataViewItem& item) const;
    /// The node owns the data; the previous data is the caller's.
    void SetItemData(const wxDataViewItem& item, wxClientData* data);
    wxClientData* GetItemData(const wxDataViewItem& item) const;
    void SetTotalNumber(const wxDataViewItem& item, unsigned long number);
    unsigned long GetTotalNumber(const wxDataViewItem& item) const;
    void SetNewNumber(const wxDataViewItem& item, unsigned long number);
    unsigned long GetNewNumber(const wxDataViewItem& item) const;
    /// Stored unchanged (unlike `SetValue` of column 3).
    void SetPriority(const wxDataViewItem& item, double priority);
    double GetPriority(const wxDataViewItem& item) const;
    void SetBold(const wxDataViewItem& item, bool bold);
    bool GetBold(const wxDataViewItem& item) const;
    void SetTop(const wxDataViewItem& item);
    void SetCriteria(const wxDataViewItem& item);
    void SetEnable(const wxDataViewItem& item, bool enabled);
    bool IsEnable(const wxDataViewItem& item) const;
    void SetExpanded(const wxDataViewItem& item, bool expanded);

    /// The node of the item; the root for the invalid item.
    NavigateTreeModelNode* FindNode(const wxDataViewItem& item) const;
    NavigateTreeModelNode* GetRoot() const { return m_root; }
    unsigned int GetChildrenCount(const wxDataViewItem& item) const;

private:
    wxDataViewItem AddNode(const wxDataViewItem& parent, const wxString& text, const wxBitmap& bitmap,
                           const wxBitmap& expandedBitmap, wxClientData* data, bool container);
    wxDataViewItem InsertNode(const wxDataViewItem& parent, const wxDataViewItem& before, const wxString& text,
                              const wxBitmap& bitmap, const wxBitmap& expandedBitmap, wxClientData* data,
                              bool container);

    NavigateTreeModelNode* m_root;
};

} // namespace Dravnel::UI::Controls
