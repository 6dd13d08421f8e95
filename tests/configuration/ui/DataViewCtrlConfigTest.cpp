/*
 * Checks how the look of a data-view tree, meaning its column widths, sorting and expanded nodes,
 * moves between the control and the settings class named in the config object. The fixture
 * completes the settings from the defaults, then shows a real window over an in-memory model whose
 * nodes have fixed pre-order numbers. Cases either write fields, call Restore and read the
 * control, or change the control, call Store and read the fields. Widths and row positions become
 * current only after Settle has let GTK work.
 */
#include "configuration/ui/DataViewCtrlConfig.h"

#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/utils.h>

using namespace Dravnel::Configuration;

namespace
{

// A small tree model: every node has a text in column 0 and a one-digit number in the others.
class TreeModel : public wxDataViewModel
{
public:
    struct Node
    {
        wxString text;
        long number;
        Node* parent;
        std::vector<std::unique_ptr<Node>> children;
    };

    // Appends under `parent`, or at the top level when it is null. The nodes are held by
    // unique_ptr, so the returned pointer stays valid when a list grows; the data-view items use
    // it as their ID. No notice goes to a control, so the nodes must be added before the model is
    // associated.
    Node* Add(Node* parent, const wxString& text, long number)
    {
        auto& list = parent ? parent->children : m_roots;
        list.push_back(std::unique_ptr<Node>(new Node{text, number, parent, {}}));
        return list.back().get();
    }

    unsigned GetColumnCount() const override { return 5; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const override
    {
        const Node* node = NodeOf(item);
        // The numbers go out as text and are therefore sorted as text. This agrees with numeric
        // order only while they have one digit: "10" would come before "3".
        value = column == 0 ? node->text : wxString::Format("%ld", node->number);
    }
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned) override { return false; }
    // Without this, wxDataViewCtrl would leave the number columns empty for nodes with children.
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    wxDataViewItem GetParent(const wxDataViewItem& item) const override
    {
        // A top-level node has a null parent, which gives the invalid item that wxDataViewCtrl
        // takes as the invisible root. IsContainer and GetChildren treat an invalid item the same
        // way.
        return wxDataViewItem(item.IsOk() ? NodeOf(item)->parent : nullptr);
    }
    bool IsContainer(const wxDataViewItem& item) const override
    {
        return !item.IsOk() || !NodeOf(item)->children.empty();
    }
    unsigned GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override
    {
        const auto& list = item.IsOk() ? NodeOf(item)->children : m_roots;
        for (const auto& child : list)
            children.Add(wxDataViewItem(child.get()));
        return static_cast<unsigned>(list.size());
    }

private:
    static Node* NodeOf(const wxDataViewItem& item) { return static_cast<Node*>(item.GetID()); }

    std::vector<std::unique_ptr<Node>> m_roots;
};

// A shown frame with a data-view tree over this model, numbered in pre-order:
// 0 A (1 A1), 2 B (3 B1 (4 B1a)), 5 C (6 C1), 7 D (8 D1), 9 E.
// The numbers of the top-level nodes are 3, 1, 5, 2, 4.
class TreeViewState : public testing::Test
{
protected:
    void SetUp() override
    {
        // Field() hands out pointers that the tests use unchecked, so the defaults must have
        // created each class and field they name.
        SettingsFile::CompleteFromDefault(Settings::GetInstance());
        MakeTree();
    }

    void TearDown() override
    {
        DestroyTree();
        delete Settings::GetInstance();
    }

    void MakeTree()
    {
        // MakeTree can run again after DestroyTree, and the old pointers lead into a model that
        // went with its tree.
        nodes.clear();
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(800, 600));
        tree = new wxDataViewCtrl(frame, wxID_ANY);
        model = new TreeModel();
        TreeModel::Node* a = model->Add(nullptr, "A", 3);
        nodes.push_back(a);
        nodes.push_back(model->Add(a, "A1", 1));
        TreeModel::Node* b = model->Add(nullptr, "B", 1);
        nodes.push_back(b);
        TreeModel::Node* b1 = model->Add(b, "B1", 1);
        nodes.push_back(b1);
        nodes.push_back(model->Add(b1, "B1a", 1));
        TreeModel::Node* c = model->Add(nullptr, "C", 5);
        nodes.push_back(c);
        nodes.push_back(model->Add(c, "C1", 1));
        TreeModel::Node* d = model->Add(nullptr, "D", 2);
        nodes.push_back(d);
        nodes.push_back(model->Add(d, "D1", 1));
        nodes.push_back(model->Add(nullptr, "E", 4));
        tree->AssociateModel(model);
        // AssociateModel took a reference of its own. Dropping the creator's leaves the control as
        // the owner, so the model is freed with it.
        model->DecRef();
        tree->AppendTextColumn("name", 0, wxDATAVIEW_CELL_INERT, 100, wxALIGN_LEFT, wxDATAVIEW_COL_SORTABLE);
        for (unsigned column = 1; column < 5; ++column)
            tree->AppendTextColumn(wxString::Format("c%u", column), column, wxDATAVIEW_CELL_INERT, 40, wxALIGN_RIGHT,
                                   wxDATAVIEW_COL_SORTABLE);
        frame->Show();
        Settle();
    }

    void DestroyTree()
    {
        // Destroy puts off the deletion of a top-level window until events have been handled,
        // which Settle then does.
        frame->Destroy();
        Settle();
    }

    // Lets GTK lay the tree out, so that widths and row positions are current.
    static void Settle()
    {
        // One round may not be enough, since handling an event can queue more layout work.
        for (int i = 0; i < 5; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    }

    wxDataViewItem Item(size_t number) const { return wxDataViewItem(nodes[number]); }
    std::vector<size_t> Expanded() const
    {
        std::vector<size_t> expanded;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (tree->IsExpanded(Item(i)))
                expanded.push_back(i);
        return expanded;
    }
    static FieldInfo* Field(const wxString& className, const wxString& name)
    {
        return Settings::GetInstance()->GetField(className, name);
    }
    static void SetLongs(const wxString& className, const wxString& name, const std::vector<long>& values)
    {
        // GetValue gives a reference, so the list is changed in place and no listener is asked.
        // NullList turns whatever the field held into an empty list.
        wxVariant& list = Field(className, name)->GetValue();
        list.NullList();
        for (long value : values)
            list.Append(wxVariant(value));
    }
    static std::vector<long> Longs(const wxString& className, const wxString& name)
    {
        std::vector<long> values;
        const wxVariant& list = Field(className, name)->GetValue();
        for (size_t i = 0; i < list.GetCount(); ++i)
            values.push_back(list[i].GetLong());
        return values;
    }
    // Widths of the first four columns: GTK stretches the last one over the rest of the window.
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (unsigned i = 0; i < 4; ++i)
            widths.push_back(tree->GetColumn(i)->GetWidth());
        return widths;
    }
    // Top-level rows by their place on the screen.
    std::vector<wxString> TopLevelOrder() const
    {
        std::vector<std::pair<int, wxString>> rows;
        // The rows must be in view, because wxDataViewCtrl gives an empty rectangle for an item
        // that is not. Pairs sort by their first part, so y decides the order.
        for (size_t number : {0, 2, 5, 7, 9})
            rows.emplace_back(tree->GetItemRect(Item(number)).y, nodes[number]->text);
        std::sort(rows.begin(), rows.end());
        std::vector<wxString> order;
        for (const auto& row : rows)
            order.push_back(row.second);
        return order;
    }

    wxFrame* frame = nullptr;
    wxDataViewCtrl* tree = nullptr;
    TreeModel* model = nullptr;
    std::vector<TreeModel::Node*> nodes;
};

} // namespace

TEST_F(TreeViewState, FilterTreeDefaultSetsWidthsAndSortsByLastColumnDescending)
{
    DataViewCtrlConfig config("FilterTree");
    ASSERT_TRUE(config.Restore(tree));
    Settle();
    EXPECT_EQ((std::vector<int>{200, 50, 51, 67}), Widths());
    ASSERT_EQ(tree->GetColumn(3), tree->GetSortingColumn());
    EXPECT_FALSE(tree->GetColumn(3)->IsSortOrderAscending());
    // Descending by the numbers: C 5, E 4, A 3, D 2, B 1.
    EXPECT_EQ((std::vector<wxString>{"C", "E", "A", "D", "B"}), TopLevelOrder());
}

TEST_F(TreeViewState, SortIndexOutsideTheStoredWidthsChangesNoSorting)
{
    // With two stored widths the usable indexes are 0 and 1. Index 2 is a real column of this tree
    // but has no stored width, and 7 lies beyond both; each leaves the tree unsorted while Restore
    // still succeeds.
    for (long index : {-1L, 2L, 7L})
    {
        SetLongs("BinTree", "ColumnsWidth", {120, 60});
        Field("BinTree", "IndexSortColumn")->GetValue() = index;
        DataViewCtrlConfig config("BinTree");
        EXPECT_TRUE(config.Restore(tree)) << index;
        EXPECT_EQ(nullptr, tree->GetSortingColumn()) << index;
    }
}

TEST_F(TreeViewState, ContactTreeDefaultExpandsTheFirstTopLevelNode)
{
    DataViewCtrlConfig config("ContactTree");
    ASSERT_TRUE(config.Restore(tree));
    EXPECT_EQ((std::vector<size_t>{0}), Expanded());
}

TEST_F(TreeViewState, ExpandedNodesAreMatchedInAscendingOrderOnly)
{
    // 5 matches; 3 lies behind it and never matches, which also stops 7.
    SetLongs("FavoriteTree", "ExpandedItems", {5, 3, 7});
    DataViewCtrlConfig config("FavoriteTree");
    ASSERT_TRUE(config.Restore(tree));
    // Node 7 has a child and could be expanded, so it stays closed just because the unmatched 3
    // stands before it.
    EXPECT_EQ((std::vector<size_t>{5}), Expanded());
}

TEST_F(TreeViewState, StoreRecordsExpandedNodesWithChildrenInPreOrder)
{
    DataViewCtrlConfig config("FavoriteTree");
    tree->Expand(Item(2));
    config.Store(tree);
    EXPECT_EQ((std::vector<long>{2}), Longs("FavoriteTree", "ExpandedItems"));

    tree->Expand(Item(3));
    tree->Expand(Item(7));
    // The second Store replaces the list instead of adding to it: {2} becomes {2, 3, 7}, not {2,
    // 2, 3, 7}.
    config.Store(tree);
    EXPECT_EQ((std::vector<long>{2, 3, 7}), Longs("FavoriteTree", "ExpandedItems"));
}

TEST_F(TreeViewState, StoredStateIsRestoredIntoAFreshTree)
{
    DataViewCtrlConfig config("FilterTree");
    tree->Expand(Item(2));
    tree->Expand(Item(3));
    tree->GetColumn(0)->SetWidth(150);
    tree->GetColumn(2)->SetWidth(70);
    tree->GetColumn(1)->SetSortOrder(true);
    Settle();
    config.Store(tree);
    // Four widths are stored for five columns, as many as the default list of this class holds.
    // Columns 1 and 3 keep the 40 they were created with.
    EXPECT_EQ((std::vector<long>{150, 40, 70, 40}), Longs("FilterTree", "ColumnsWidth"));
    EXPECT_EQ(1, Field("FilterTree", "IndexSortColumn")->GetValue().GetLong());
    EXPECT_TRUE(Field("FilterTree", "AscendingSort")->GetValue().GetBool());

    // The new tree has new node objects, so the expanded ones can be found again only by their
    // pre-order numbers.
    DestroyTree();
    MakeTree();
    ASSERT_TRUE(config.Restore(tree));
    Settle();
    EXPECT_EQ((std::vector<size_t>{2, 3}), Expanded());
    EXPECT_EQ((std::vector<int>{150, 40, 70, 40}), Widths());
    ASSERT_EQ(tree->GetColumn(1), tree->GetSortingColumn());
    EXPECT_TRUE(tree->GetColumn(1)->IsSortOrderAscending());
    // Ascending by the numbers: B 1, D 2, A 3, E 4, C 5.
    EXPECT_EQ((std::vector<wxString>{"B", "D", "A", "E", "C"}), TopLevelOrder());
}

TEST_F(TreeViewState, UnsortedTreeStoresNoSortIndexAndKeepsTheDirection)
{
    // The default direction is descending, so a true that survives Store cannot be mistaken for
    // the default.
    Field("FilterTree", "AscendingSort")->GetValue() = true;
    DataViewCtrlConfig config("FilterTree");
    config.Store(tree);
    EXPECT_EQ(-1, Field("FilterTree", "IndexSortColumn")->GetValue().GetLong());
    EXPECT_TRUE(Field("FilterTree", "AscendingSort")->GetValue().GetBool());
}

TEST_F(TreeViewState, ShorterWidthListCoversOnlyTheFirstColumns)
{
    SetLongs("BinTree", "ColumnsWidth", {120, 60});
    DataViewCtrlConfig config("BinTree");
    ASSERT_TRUE(config.Restore(tree));
    Settle();
    EXPECT_EQ((std::vector<int>{120, 60, 40, 40}), Widths());

    tree->GetColumn(1)->SetWidth(90);
    tree->GetColumn(4)->SetWidth(80);
    Settle();
    config.Store(tree);
    // The list keeps its length of two: column 1 is updated to 90, while the 80 of column 4 has no
    // entry to go to.
    EXPECT_EQ((std::vector<long>{120, 90}), Longs("BinTree", "ColumnsWidth"));
}

TEST_F(TreeViewState, WidthsOfTheWrongTypeRestoreNothingButStillStoreExpandedNodes)
{
    Field("ContactTree", "ColumnsWidth")->GetValue() = 5L;
    DataViewCtrlConfig config("ContactTree");
    EXPECT_FALSE(config.Restore(tree));
    // The default of this class expands node 0, so an empty result shows that the failed Restore
    // stopped before the nodes as well.
    EXPECT_TRUE(Expanded().empty());

    tree->GetColumn(2)->SetSortOrder(false);
    tree->Expand(Item(5));
    // Set to the column that is really sorted, so that the -1 below must have been written by
    // Store. With no width list, no column counts as covered, not even the sorted one.
    Field("ContactTree", "IndexSortColumn")->GetValue() = 2L;
    config.Store(tree);
    EXPECT_EQ(5, Field("ContactTree", "ColumnsWidth")->GetValue().GetLong());
    EXPECT_EQ(-1, Field("ContactTree", "IndexSortColumn")->GetValue().GetLong());
    EXPECT_EQ((std::vector<long>{5}), Longs("ContactTree", "ExpandedItems"));
}
