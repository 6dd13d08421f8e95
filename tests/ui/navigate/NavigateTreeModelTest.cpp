/*
 * Drives the navigator's tree model directly, with no control attached: rows are appended,
 * inserted and deleted, then read back through calls a data view makes, such as Compare, GetValue
 * and GetAttr. Each fixture test starts with its own empty model. Columns 1 and 2 hold the total
 * and new counters but sort by row position, while column 3 holds the priority and sorts by it.
 * The last test needs no model and checks the bitmap array alone.
 */
#include "ui/navigate/NavigateTreeModel.h"

#include "support/LogCapture.h"
#include "ui/navigate/wxDataViewBitmapText.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace Dravnel::Test
{
namespace
{

using UI::Controls::NavigateTreeModel;

/// Client data that reports its deletion.
class CountedData : public wxClientData
{
public:
    explicit CountedData(int& deleted) : m_deleted(deleted) {}
    ~CountedData() override { ++m_deleted; }

private:
    int& m_deleted;
};

class NavigateTreeModelTest : public testing::Test
{
protected:
    NavigateTreeModelTest() : model(new NavigateTreeModel()) {}
    // A wxDataViewModel starts with a reference count of one; giving that reference back frees it,
    // so no delete may follow.
    ~NavigateTreeModelTest() override { model->DecRef(); }

    wxDataViewItem Leaf(const wxString& name, const wxDataViewItem& parent = wxDataViewItem())
    {
        return model->AppendItem(parent, name, wxNullBitmap, wxNullBitmap, nullptr);
    }
    /// The sign of the comparison: -1, 0 or 1.
    int Order(const wxDataViewItem& a, const wxDataViewItem& b, unsigned int column, bool ascending) const
    {
        const int result = model->Compare(a, b, column, ascending);
        // Compare may return any positive or negative number: 5 becomes 1 - 0 = 1 and -5 becomes 0
        // - 1 = -1, so the tables can hold exact values.
        return (result > 0) - (result < 0);
    }

    NavigateTreeModel* model;
};

TEST_F(NavigateTreeModelTest, CompareKeepsTheTopFirstSortsRequestsByNameAndTheRestByPosition)
{
    const wxDataViewItem top = Leaf("zz all sites");
    const wxDataViewItem site = Leaf("b site");
    // requestB goes in before requestA, so name order and position order disagree and the result
    // shows which one was used.
    const wxDataViewItem requestB = Leaf("b request");
    const wxDataViewItem requestA = Leaf("a request");
    model->SetTop(top);
    model->SetCriteria(requestA);
    model->SetCriteria(requestB);
    // Counters and priorities opposite to the insertion order, never consulted by 0, 1, 2.
    model->SetTotalNumber(site, 100);
    model->SetNewNumber(requestA, 100);
    model->SetPriority(site, 1.0);
    // Equal priorities make the requests tie in column 3; the expected 0 shows that neither name
    // nor position breaks the tie.
    model->SetPriority(requestB, 5.0);
    model->SetPriority(requestA, 5.0);

    struct Case
    {
        wxDataViewItem a;
        wxDataViewItem b;
        unsigned int column;
        bool ascending;
        int expected;
    };
    // Compare itself reverses the sign for a descending sort. top stays ahead in both directions
    // in columns 0 and 3, but in column 1 descending it follows site like any other row. Column 0
    // also keeps site before the requests and reverses only the requests among themselves.
    const Case cases[] = {
        {top, site, 0, true, -1},       {top, site, 0, false, -1},         {site, top, 3, true, 1},
        {site, top, 3, false, 1},       {requestA, requestB, 0, true, -1}, {requestA, requestB, 0, false, 1},
        {site, requestA, 0, true, -1},  {site, requestA, 0, false, -1},    {requestA, site, 0, false, 1},
        {site, requestB, 3, true, -1},  {site, requestB, 3, false, 1},     {requestA, requestB, 3, true, 0},
        {site, requestA, 1, true, -1},  {site, requestA, 1, false, 1},     {requestA, site, 2, true, 1},
        {requestA, site, 2, false, -1}, {top, site, 1, false, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        EXPECT_EQ(c.expected, Order(c.a, c.b, c.column, c.ascending)) << "case " << i;
    }
}

TEST_F(NavigateTreeModelTest, DeletingAMiddleChildKeepsTheOrderOfTheOthers)
{
    const wxDataViewItem first = Leaf("one");
    const wxDataViewItem middle = Leaf("two");
    const wxDataViewItem last = Leaf("three");
    model->DeleteItem(middle);
    EXPECT_EQ(2u, model->GetChildrenCount(wxDataViewItem()));
    for (unsigned int column : {0u, 1u, 2u})
    {
        EXPECT_LT(model->Compare(first, last, column, true), 0) << column;
        // Column 0 keeps these plain rows in one order for both directions, so its descending
        // result is still negative and the factor -1 turns it positive.
        EXPECT_GT(model->Compare(first, last, column, false) * (column == 0 ? -1 : 1), 0) << column;
    }
}

TEST_F(NavigateTreeModelTest, PriorityGetsTheMeanCharacterCodeInMillionthsAndNothingForAnEmptyName)
{
    const wxDataViewItem ab = Leaf("ab");
    const wxDataViewItem unnamed = Leaf("");
    ASSERT_TRUE(model->SetValue(wxVariant(50.0), ab, 3));
    ASSERT_TRUE(model->SetValue(wxVariant(50.0), unnamed, 3));
    // The codes 97 and 98 have the mean 97.5, and 97.5 millionths added to 50 give 50.0000975. An
    // empty name has nothing to average and adds nothing.
    EXPECT_DOUBLE_EQ(50.0000975, model->GetPriority(ab));
    EXPECT_DOUBLE_EQ(50.0, model->GetPriority(unnamed));

    model->SetPriority(ab, 12.5);
    EXPECT_DOUBLE_EQ(12.5, model->GetPriority(ab));
}

TEST_F(NavigateTreeModelTest, WrongColumnsAndItemsAreRefusedAndLogged)
{
    const wxDataViewItem item = Leaf("node");
    LogCapture log;
    wxVariant variant(wxString("untouched"));
    // Valid columns run from 0 to 3. A refused read must leave the caller's variant as it was.
    model->GetValue(variant, item, 4);
    EXPECT_EQ("untouched", variant.GetString());
    EXPECT_TRUE(log.Contains("NavigateTreeModel::GetValue: wrong column 4"));

    EXPECT_FALSE(model->SetValue(wxVariant(1L), item, 5));
    EXPECT_TRUE(log.Contains("NavigateTreeModel::SetValue: wrong column"));
    log.Clear();
    // The column is valid here and only the item is not: the call is refused without a message.
    EXPECT_FALSE(model->SetValue(wxVariant(1L), wxDataViewItem(), 1));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(NavigateTreeModelTest, InsertBeforeANonChildAddsNothingAndInsertRenumbers)
{
    const wxDataViewItem parent =
        model->AppendContainerItem(wxDataViewItem(), "parent", wxNullBitmap, wxNullBitmap, nullptr);
    const wxDataViewItem stranger = Leaf("stranger");
    const wxDataViewItem child = Leaf("child", parent);

    // stranger is a top-level row, not a child of parent, so there is no place to insert before
    // and an invalid item comes back.
    EXPECT_FALSE(model->InsertItem(parent, stranger, "lost", wxNullBitmap, wxNullBitmap, nullptr).IsOk());
    EXPECT_EQ(1u, model->GetChildrenCount(parent));

    const wxDataViewItem inserted = model->InsertItem(parent, child, "first", wxNullBitmap, wxNullBitmap, nullptr);
    ASSERT_TRUE(inserted.IsOk());
    wxDataViewItemArray children;
    ASSERT_EQ(2u, model->GetChildren(parent, children));
    EXPECT_EQ(inserted, children[0]);
    EXPECT_EQ(parent, model->GetParent(inserted));
    EXPECT_FALSE(model->GetParent(parent).IsOk());
    // Column 1 sorts by position. inserted was created after child, so it compares lower only if
    // the insertion renumbered the children.
    EXPECT_LT(model->Compare(inserted, child, 1, true), 0);
}

TEST_F(NavigateTreeModelTest, DeletingAContainerFreesEveryClientDataBelowIt)
{
    int deleted = 0;
    const wxDataViewItem top =
        model->AppendContainerItem(wxDataViewItem(), "top", wxNullBitmap, wxNullBitmap, new CountedData(deleted));
    const wxDataViewItem inner =
        model->AppendContainerItem(top, "inner", wxNullBitmap, wxNullBitmap, new CountedData(deleted));
    model->AppendItem(inner, "leaf", wxNullBitmap, wxNullBitmap, new CountedData(deleted));
    model->AppendItem(top, "leaf 2", wxNullBitmap, wxNullBitmap, new CountedData(deleted));
    const wxDataViewItem kept =
        model->AppendItem(wxDataViewItem(), "kept", wxNullBitmap, wxNullBitmap, new CountedData(deleted));

    // An invalid item means the root when rows are added or counted, but deleting it must not
    // empty the tree.
    model->DeleteItem(wxDataViewItem());
    EXPECT_EQ(0, deleted);
    model->DeleteItem(top);
    EXPECT_EQ(4, deleted);
    EXPECT_EQ(1u, model->GetChildrenCount(wxDataViewItem()));
    EXPECT_NE(nullptr, model->GetItemData(kept));
}

TEST_F(NavigateTreeModelTest, NameCellShowsTheExpandedBitmapOnlyForAnExpandedContainer)
{
    // Both bitmaps have the same size and the same black pixels, so the comparisons below tell
    // them apart as bitmap objects, not by content.
    const wxBitmap closed(wxImage(4, 4));
    const wxBitmap open(wxImage(4, 4));
    const wxDataViewItem folder = model->AppendContainerItem(wxDataViewItem(), "folder", closed, open, nullptr);

    wxVariant variant;
    model->GetValue(variant, folder, 0);
    EXPECT_EQ("wxDataViewBitmapText", variant.GetType());
    wxDataViewBitmapText value;
    value << variant;
    EXPECT_EQ(wxDataViewBitmapText("folder", closed), value);

    model->SetExpanded(folder, true);
    model->GetValue(variant, folder, 0);
    value << variant;
    EXPECT_EQ(wxDataViewBitmapText("folder", open), value);
    EXPECT_NE(wxDataViewBitmapText("folder", closed), value);

    ASSERT_TRUE(model->SetValue(wxVariant(7L), folder, 1));
    ASSERT_TRUE(model->SetValue(wxVariant(3L), folder, 2));
    EXPECT_EQ(7u, model->GetTotalNumber(folder));
    EXPECT_EQ(3u, model->GetNewNumber(folder));
}

TEST_F(NavigateTreeModelTest, BoldAttributeReportsOnlyAChange)
{
    const wxDataViewItem item = Leaf("bold");
    wxDataViewItemAttr attr;
    EXPECT_FALSE(model->GetAttr(item, 0, attr));
    model->SetBold(item, true);
    EXPECT_TRUE(model->GetAttr(item, 0, attr));
    EXPECT_TRUE(attr.GetBold());
    // Nothing changed since the last call, so the answer is false although the row is still bold.
    EXPECT_FALSE(model->GetAttr(item, 0, attr));
}

TEST(ArrayOfBitmapsTest, IndexFindsTheStoredCopyByIdentity)
{
    ArrayOfBitmaps bitmaps;
    const wxBitmap bitmap(wxImage(2, 2));
    bitmaps.Add(bitmap);
    bitmaps.Add(bitmap);
    // Both elements are copies of one bitmap, yet index 1 is found and not 0: Index looks for the
    // element's own address, which the local bitmap does not share.
    EXPECT_EQ(1, bitmaps.Index(bitmaps[1]));
    EXPECT_EQ(wxNOT_FOUND, bitmaps.Index(bitmap));
}

} // namespace
} // namespace Dravnel::Test
