/*
 * Keeps a tree of nodes and serves it to a data view control: names with icons, two counts, a
 * priority and the row order. An item carries a node's address, and FindNode turns an invalid item
 * into the hidden root, so first-level rows need no special case. Appending and inserting link a
 * node into its parent's list and number its position, which Compare sorts by. The setters change
 * the nodes without notifying the control, so the caller has to announce changes.
 */
#include "ui/navigate/NavigateTreeModel.h"

#include "ui/navigate/wxDataViewBitmapText.h"

#include <wx/log.h>

namespace Dravnel::UI::Controls
{

NavigateTreeModel::NavigateTreeModel()
    : m_root(new NavigateTreeModelNode(nullptr, wxString(), wxNullBitmap, wxNullBitmap, nullptr))
{
    // The control asks for its first level with an invalid item, which resolves to this node, so
    // it has to be an open container.
    m_root->m_container = true;
    m_root->m_expanded = true;
}

NavigateTreeModel::~NavigateTreeModel() { delete m_root; }

// The names must match the variants that GetValue fills; column 3 holds a double and takes the
// default branch.
wxString NavigateTreeModel::GetColumnType(unsigned int column) const
{
    switch (column)
    {
    case 0:
        return "wxDataViewBitmapText";
    case 1:
    case 2:
        return "long";
    default:
        return "double";
    }
}

void NavigateTreeModel::GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int column) const
{
    const NavigateTreeModelNode* node = FindNode(item);
    switch (column)
    {
    case 0:
    {
        // A container shows its expanded bitmap only while m_expanded is set, which SetExpanded
        // records; a leaf keeps the plain bitmap whatever the flag says.
        const bool expanded = node->m_container && node->m_expanded;
        variant << wxDataViewBitmapText(node->m_name, expanded ? node->m_expandedBitmap : node->m_bitmap);
        break;
    }
    case 1:
        variant = static_cast<long>(node->m_totalNumber);
        break;
    case 2:
        variant = static_cast<long>(node->m_newNumber);
        break;
    case 3:
        variant = node->m_priority;
        break;
    default:
        wxLogError("NavigateTreeModel::GetValue: wrong column %d", static_cast<int>(column));
    }
}

bool NavigateTreeModel::SetValue(const wxVariant& variant, const wxDataViewItem& item, unsigned int column)
{
    // Without this check FindNode would return the root, and the edit would land on the hidden
    // node.
    if (!item.IsOk())
        return false;
    NavigateTreeModelNode* node = FindNode(item);
    switch (column)
    {
    case 0:
    {
        wxDataViewBitmapText value;
        value << variant;
        node->m_name = value.GetText();
        node->m_bitmap = value.GetBitmap();
        return true;
    }
    case 1:
        node->m_totalNumber = static_cast<unsigned long>(variant.GetLong());
        return true;
    case 2:
        node->m_newNumber = static_cast<unsigned long>(variant.GetLong());
        return true;
    case 3:
    {
        // The mean character code of the name, in millionths, keeps equal priorities of
        // different nodes apart; the one-decimal display hides it. An empty name has no
        // mean, so it gets nothing added.
        double addend = 0.0;
        // A zero length would give NaN, which equals nothing and would upset the sorting. For the
        // name "AB" the sum is 65 + 66 = 131 and the addend 131 / 2000000 = 0.0000655, so a
        // priority of 1.5 is stored as 1.5000655.
        if (!node->m_name.empty())
        {
            double sum = 0.0;
            for (wxUniChar ch : node->m_name)
                sum += static_cast<double>(ch.GetValue());
            addend = sum / (static_cast<double>(node->m_name.length()) * 1000000.0);
        }
        node->m_priority = variant.GetDouble() + addend;
        return true;
    }
    default:
        wxLogError("NavigateTreeModel::SetValue: wrong column");
        return false;
    }
}

bool NavigateTreeModel::GetAttr(const wxDataViewItem& item, unsigned int, wxDataViewItemAttr& attr) const
{
    const bool bold = FindNode(item)->m_bold;
    // False means the attribute already has the right weight, so a fresh attribute for a non-bold
    // node passes through untouched.
    if (attr.GetBold() == bold)
        return false;
    attr.SetBold(bold);
    return true;
}

bool NavigateTreeModel::IsEnabled(const wxDataViewItem& item, unsigned int) const { return FindNode(item)->m_enabled; }

wxDataViewItem NavigateTreeModel::GetParent(const wxDataViewItem& item) const
{
    const NavigateTreeModelNode* parent = FindNode(item)->GetParent();
    // First-level nodes report an invalid parent because the control must not see the root; the
    // root itself has no parent and gives the same answer.
    if (!parent || parent == m_root)
        return wxDataViewItem();
    return parent->GetItem();
}

bool NavigateTreeModel::IsContainer(const wxDataViewItem& item) const { return FindNode(item)->IsContainer(); }

unsigned int NavigateTreeModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    const NavigateTreeModelNode* node = FindNode(item);
    for (const NavigateTreeModelNode* child : node->GetChildren())
        children.Add(child->GetItem());
    return static_cast<unsigned int>(node->GetChildCount());
}

int NavigateTreeModel::Compare(const wxDataViewItem& a, const wxDataViewItem& b, unsigned int column,
                               bool ascending) const
{
    const NavigateTreeModelNode* first = FindNode(a);
    const NavigateTreeModelNode* second = FindNode(b);
    if (column == 0 || column == 3)
    {
        // Top nodes lead whether the sort is ascending or descending, so this is settled before
        // the direction is looked at.
        if (first->m_top)
            return -1;
        if (second->m_top)
            return 1;
    }
    if (column == 3)
    {
        if (first->m_priority == second->m_priority)
            return 0;
        const int order = first->m_priority > second->m_priority ? 1 : -1;
        return ascending ? order : -order;
    }
    if (column == 0)
    {
        // Two criteria nodes sort by name, case-sensitively, and follow the direction. Any other
        // pair keeps its position order, so reversing the sort doesn't swap it.
        if (first->m_criteria && second->m_criteria)
        {
            const int order = first->m_name.Cmp(second->m_name);
            return ascending ? order : -order;
        }
        return first->m_position - second->m_position;
    }
    // The count columns sort by position and not by the numbers shown: positions 0 and 3 give -3
    // ascending and 3 descending.
    return ascending ? first->m_position - second->m_position : second->m_position - first->m_position;
}

wxDataViewItem NavigateTreeModel::AppendItem(const wxDataViewItem& parent, const wxString& text, const wxBitmap& bitmap,
                                             const wxBitmap& expandedBitmap, wxClientData* data)
{
    return AddNode(parent, text, bitmap, expandedBitmap, data, false);
}

wxDataViewItem NavigateTreeModel::AppendContainerItem(const wxDataViewItem& parent, const wxString& text,
                                                      const wxBitmap& bitmap, const wxBitmap& expandedBitmap,
                                                      wxClientData* data)
{
    return AddNode(parent, text, bitmap, expandedBitmap, data, true);
}

wxDataViewItem NavigateTreeModel::InsertItem(const wxDataViewItem& parent, const wxDataViewItem& before,
                                             const wxString& text, const wxBitmap& bitmap,
                                             const wxBitmap& expandedBitmap, wxClientData* data)
{
    return InsertNode(parent, before, text, bitmap, expandedBitmap, data, false);
}

wxDataViewItem NavigateTreeModel::InsertContainerItem(const wxDataViewItem& parent, const wxDataViewItem& before,
                                                      const wxString& text, const wxBitmap& bitmap,
                                                      const wxBitmap& expandedBitmap, wxClientData* data)
{
    return InsertNode(parent, before, text, bitmap, expandedBitmap, data, true);
}

wxDataViewItem NavigateTreeModel::AddNode(const wxDataViewItem& parent, const wxString& text, const wxBitmap& bitmap,
                                          const wxBitmap& expandedBitmap, wxClientData* data, bool container)
{
    NavigateTreeModelNode* parentNode = FindNode(parent);
    auto* node = new NavigateTreeModelNode(parentNode, text, bitmap, expandedBitmap, data);
    node->m_container = container;
    parentNode->Append(node);
    // The count already includes the new node, so the third child gets position 2; taken before
    // Append it would be one too low.
    node->m_position = static_cast<int>(parentNode->GetChildCount()) - 1;
    return node->GetItem();
}

wxDataViewItem NavigateTreeModel::InsertNode(const wxDataViewItem& parent, const wxDataViewItem& before,
                                             const wxString& text, const wxBitmap& bitmap,
                                             const wxBitmap& expandedBitmap, wxClientData* data, bool container)
{
    NavigateTreeModelNode* parentNode = FindNode(parent);
    // `before` has to be a direct child of `parent`. An invalid `before` resolves to the root,
    // which is in no child list, so it isn't found either.
    const int index = parentNode->GetChildren().Index(FindNode(before));
    // Leaving before the node is created keeps the tree and `data` untouched.
    if (index < 0)
        return wxDataViewItem();
    auto* node = new NavigateTreeModelNode(parentNode, text, bitmap, expandedBitmap, data);
    node->m_container = container;
    parentNode->Insert(node, static_cast<size_t>(index));
    const NavigateTreeModelNodePtrArray& children = parentNode->GetChildren();
    // Everything from the insertion point on needs a new number: inserting at index 1 among three
    // children gives the new node 1 and the two after it 2 and 3.
    for (size_t i = static_cast<size_t>(index); i < children.GetCount(); ++i)
        children[i]->m_position = static_cast<int>(i);
    return node->GetItem();
}

void NavigateTreeModel::DeleteItem(const wxDataViewItem& item)
{
    if (!item.IsOk())
        return;
    NavigateTreeModelNode* node = FindNode(item);
    // The node leaves its parent's list before it is deleted, so the list never holds a dead
    // pointer. GetParent reads the node and has to run first too. Items that carry its address are
    // unusable afterwards.
    FindNode(GetParent(item))->GetChildren().Remove(node);
    delete node;
}

bool NavigateTreeModel::MakeContainerItem(const wxDataViewItem& item, bool container)
{
    if (!item.IsOk())
        return false;
    NavigateTreeModelNode* node = FindNode(item);
    if (FindNode(GetParent(item))->GetChildren().Index(node) < 0)
        return false;
    node->m_container = container;
    return true;
}

// An invalid item isn't rejected: the text would go to the hidden root. The same holds for the
// setters down to SetEnable.
void NavigateTreeModel::SetItemText(const wxDataViewItem& item, const wxString& text) { FindNode(item)->m_name = text; }

wxString NavigateTreeModel::GetItemText(const wxDataViewItem& item) const { return FindNode(item)->m_name; }

void NavigateTreeModel::SetItemBitmap(const wxDataViewItem& item, const wxBitmap& bitmap)
{
    FindNode(item)->m_bitmap = bitmap;
}

wxBitmap NavigateTreeModel::GetItemBitmap(const wxDataViewItem& item) const { return FindNode(item)->m_bitmap; }

void NavigateTreeModel::SetItemExpandedBitmap(const wxDataViewItem& item, const wxBitmap& bitmap)
{
    FindNode(item)->m_expandedBitmap = bitmap;
}

wxBitmap NavigateTreeModel::GetItemExpandedBitmap(const wxDataViewItem& item) const
{
    return FindNode(item)->m_expandedBitmap;
}

void NavigateTreeModel::SetItemData(const wxDataViewItem& item, wxClientData* data)
{
    FindNode(item)->m_clientData = data;
}

wxClientData* NavigateTreeModel::GetItemData(const wxDataViewItem& item) const { return FindNode(item)->m_clientData; }

void NavigateTreeModel::SetTotalNumber(const wxDataViewItem& item, unsigned long number)
{
    FindNode(item)->m_totalNumber = number;
}

unsigned long NavigateTreeModel::GetTotalNumber(const wxDataViewItem& item) const
{
    return static_cast<unsigned long>(FindNode(item)->m_totalNumber);
}

void NavigateTreeModel::SetNewNumber(const wxDataViewItem& item, unsigned long number)
{
    FindNode(item)->m_newNumber = number;
}

unsigned long NavigateTreeModel::GetNewNumber(const wxDataViewItem& item) const
{
    return static_cast<unsigned long>(FindNode(item)->m_newNumber);
}

void NavigateTreeModel::SetPriority(const wxDataViewItem& item, double priority)
{
    // Stored exactly as given, without the name-based addend that SetValue puts on column 3, so
    // equal priorities set here compare as equal.
    FindNode(item)->m_priority = priority;
}

double NavigateTreeModel::GetPriority(const wxDataViewItem& item) const { return FindNode(item)->m_priority; }

void NavigateTreeModel::SetBold(const wxDataViewItem& item, bool bold) { FindNode(item)->m_bold = bold; }

bool NavigateTreeModel::GetBold(const wxDataViewItem& item) const { return FindNode(item)->m_bold; }

void NavigateTreeModel::SetTop(const wxDataViewItem& item) { FindNode(item)->m_top = true; }

void NavigateTreeModel::SetCriteria(const wxDataViewItem& item) { FindNode(item)->m_criteria = true; }

void NavigateTreeModel::SetEnable(const wxDataViewItem& item, bool enabled) { FindNode(item)->m_enabled = enabled; }

bool NavigateTreeModel::IsEnable(const wxDataViewItem& item) const { return FindNode(item)->m_enabled; }

void NavigateTreeModel::SetExpanded(const wxDataViewItem& item, bool expanded)
{
    // Only records the state for GetValue's choice of bitmap and doesn't open or close the row.
    // The root keeps the flag from the constructor.
    if (item.IsOk())
        FindNode(item)->m_expanded = expanded;
}

NavigateTreeModelNode* NavigateTreeModel::FindNode(const wxDataViewItem& item) const
{
    // The ID is cast without a check, so the item has to come from this model and its node must
    // still exist.
    return item.IsOk() ? static_cast<NavigateTreeModelNode*>(item.GetID()) : m_root;
}

unsigned int NavigateTreeModel::GetChildrenCount(const wxDataViewItem& item) const
{
    return static_cast<unsigned int>(FindNode(item)->GetChildCount());
}

} // namespace Dravnel::UI::Controls
