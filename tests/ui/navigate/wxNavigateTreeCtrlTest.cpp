#include "ui/navigate/wxNavigateTreeCtrl.h"

#include "support/GuiTest.h"
#include "support/TextFit.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/navigate/wxDataViewBitmapTextRenderer.h"
#include "ui/navigate/wxDataViewPecentRenderer.h"

#include <gtk/gtk.h>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

namespace Dravnel::Test
{
namespace
{

using UI::Controls::wxDataViewPecentRenderer;
using UI::Controls::wxNavigateTreeCtrl;

constexpr wxWindowID TreeId = 2002;

/// A solid square icon of the colour.
wxBitmap Square(const wxColour& colour)
{
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

struct Activation
{
    wxWindowID id;
    wxDataViewItem item;
};

/// Counts the model's notifications.
class CountingNotifier : public wxDataViewModelNotifier
{
public:
    bool ItemAdded(const wxDataViewItem&, const wxDataViewItem&) override { return ++changes > 0; }
    bool ItemDeleted(const wxDataViewItem&, const wxDataViewItem&) override { return ++changes > 0; }
    bool ItemChanged(const wxDataViewItem&) override { return ++changes > 0; }
    bool ValueChanged(const wxDataViewItem&, unsigned int) override { return ++changes > 0; }
    bool Cleared() override { return true; }
    void Resort() override {}

    int changes = 0;
};

class wxNavigateTreeCtrlTest : public GuiTest
{
protected:
    wxNavigateTreeCtrlTest()
    {
        SetFrameClientSize(wxSize(360, 240));
        tree = new wxNavigateTreeCtrl(GetFrame(), TreeId);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
        tree->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                   [this](wxDataViewEvent& event)
                   {
                       activations.push_back({event.GetId(), event.GetItem()});
                       timestamps.push_back(event.GetTimestamp());
                   });
    }

    wxNavigateTreeCtrl* tree;
    std::vector<Activation> activations;
    std::vector<long> timestamps;
};

TEST_F(wxNavigateTreeCtrlTest, ASelectionAfterAQuietSpellActivatesWithoutWaitingForATimer)
{
    // Regression: every selection waited 350 ms for a timer before its page was asked for.
    const wxDataViewItem first = tree->AppendItem(wxDataViewItem(), "first");
    tree->AppendItem(wxDataViewItem(), "second");
    Settle(tree);

    tree->SelectItem(first);
    EXPECT_TRUE(activations.empty()) << "activated inside the toolkit's handling of the change";
    // Posted calls only: no timer runs here.
    wxTheApp->ProcessPendingEvents();

    ASSERT_EQ(1u, activations.size());
    EXPECT_EQ(TreeId, activations[0].id);
    EXPECT_EQ(first, activations[0].item);
}

TEST_F(wxNavigateTreeCtrlTest, ABurstActivatesItsFirstSelectionAtOnceAndItsLastWhenItEnds)
{
    std::vector<wxDataViewItem> items;
    for (const char* name : {"one", "two", "three"})
        items.push_back(tree->AppendItem(wxDataViewItem(), name));
    Settle(tree);

    struct Case
    {
        const char* what;
        std::vector<size_t> selected;
        std::vector<size_t> activated;
    };
    const Case cases[] = {
        {"a burst ending elsewhere", {0, 1, 2}, {0, 2}},
        {"a burst back where it started", {1, 2, 1}, {1}},
        {"a burst of one", {2}, {2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A quiet spell first: the burst before has ended.
        ASSERT_TRUE(WaitFor([this] { return !tree->IsActivationPending(); }));
        tree->Select(items[(c.selected.front() + 1) % items.size()]);
        ASSERT_TRUE(WaitFor([this] { return !tree->IsActivationPending(); }));
        activations.clear();
        // Each change handled before the next comes, as the user's clicks and keys are.
        for (size_t index : c.selected)
        {
            tree->SelectItem(items[index]);
            wxTheApp->ProcessPendingEvents();
        }
        ASSERT_TRUE(WaitFor([this] { return !tree->IsActivationPending(); }));
        // Whatever comes later than the burst's end would be a stray activation.
        Pump();
        std::vector<wxDataViewItem> expected;
        for (size_t index : c.activated)
            expected.push_back(items[index]);
        std::vector<wxDataViewItem> got;
        for (const Activation& activation : activations)
            got.push_back(activation.item);
        EXPECT_EQ(expected, got);
    }
}

TEST_F(wxNavigateTreeCtrlTest, AClickedRowsActivationCarriesTheClicksServerTime)
{
    tree->AppendItem(wxDataViewItem(), "first");
    const wxDataViewItem second = tree->AppendItem(wxDataViewItem(), "second");
    Settle(tree);
    timestamps.clear();
    const wxRect row = tree->GetItemRect(second);
    Click(tree, wxPoint(row.x + row.width / 2, row.y + row.height / 2));
    ASSERT_TRUE(WaitFor([this] { return !activations.empty(); }));
    EXPECT_EQ(second, activations.back().item);
    ASSERT_FALSE(timestamps.empty());
    // The X server's time of the click: what the offer list times its rows from.
    EXPECT_NE(0, timestamps.back());
    // A selection made by the program, after the click's burst, has no input behind it.
    ASSERT_TRUE(WaitFor([this] { return !tree->IsActivationPending(); }));
    tree->SelectFirstItem();
    wxTheApp->ProcessPendingEvents();
    ASSERT_FALSE(timestamps.empty());
    EXPECT_EQ(0, timestamps.back());
}

TEST_F(wxNavigateTreeCtrlTest, ActivationAtABurstsEndCarriesTheSelectionThen)
{
    const wxDataViewItem first = tree->AppendItem(wxDataViewItem(), "first");
    const wxDataViewItem second = tree->AppendItem(wxDataViewItem(), "second");
    const wxDataViewItem third = tree->AppendItem(wxDataViewItem(), "third");
    Settle(tree);
    tree->SelectFirstItem();
    wxTheApp->ProcessPendingEvents();
    // A change within the burst, then the selection moved without an event.
    tree->SelectItem(second);
    tree->Select(third);
    ASSERT_TRUE(WaitFor([this] { return activations.size() >= 2; }));
    EXPECT_EQ(first, activations[0].item);
    EXPECT_EQ(third, activations[1].item);
}

TEST_F(wxNavigateTreeCtrlTest, DeletingTheOnlyChildMakesTheParentALeafAndSelectsIt)
{
    const wxDataViewItem parent = tree->AppendContainerItem(wxDataViewItem(), "parent");
    const wxDataViewItem other = tree->AppendContainerItem(wxDataViewItem(), "other");
    const wxDataViewItem child = tree->AppendItem(parent, "child");
    tree->AppendItem(other, "a");
    const wxDataViewItem b = tree->AppendItem(other, "b");
    tree->Expand(parent);
    Settle(tree);

    tree->DeleteItem(b);
    EXPECT_TRUE(tree->GetStore()->IsContainer(other));
    tree->DeleteItem(child);
    EXPECT_FALSE(tree->GetStore()->IsContainer(parent));
    EXPECT_EQ(parent, tree->GetSelection());
}

TEST_F(wxNavigateTreeCtrlTest, BoldWithTheStoredValueSendsNoNotification)
{
    const wxDataViewItem item = tree->AppendItem(wxDataViewItem(), "item");
    auto* notifier = new CountingNotifier();
    tree->GetStore()->AddNotifier(notifier);
    tree->SetItemBold(item, false);
    EXPECT_EQ(0, notifier->changes);
    tree->SetItemBold(item, true);
    EXPECT_EQ(1, notifier->changes);
    tree->GetStore()->RemoveNotifier(notifier);
}

TEST_F(wxNavigateTreeCtrlTest, ImagesAreLookedUpInTheImageListAndMissingOnesAreNull)
{
    const wxDataViewItem early = tree->AppendItem(wxDataViewItem(), "early", 0);
    auto* images = new ArrayOfBitmaps();
    images->Add(Square(*wxRED));
    tree->SetImageList(images);
    // The first list goes with the second (the address sanitizer sees a leak otherwise).
    images = new ArrayOfBitmaps();
    images->Add(Square(*wxBLUE));
    tree->SetImageList(images);
    const wxDataViewItem late = tree->AppendItem(wxDataViewItem(), "late", 0);
    const wxDataViewItem none = tree->AppendItem(wxDataViewItem(), "none", -1);
    EXPECT_FALSE(tree->GetStore()->GetItemBitmap(early).IsOk());
    EXPECT_TRUE(tree->GetStore()->GetItemBitmap(late).IsSameAs((*images)[0]));
    EXPECT_FALSE(tree->GetStore()->GetItemBitmap(none).IsOk());
}

TEST_F(wxNavigateTreeCtrlTest, FilledTreeShowsIconsGreyDisabledBoldAndPercentages)
{
    auto* images = new ArrayOfBitmaps();
    images->Add(Square(wxColour(200, 30, 30)));
    images->Add(Square(wxColour(30, 30, 200)));
    tree->SetImageList(images);
    tree->AppendColumn(new wxDataViewColumn("Priority", new wxDataViewPecentRenderer("double"), 3, 90));

    const wxDataViewItem site = tree->AppendContainerItem(wxDataViewItem(), "All sites", 0, 1);
    const wxDataViewItem bold = tree->AppendItem(site, "Bold request", 0);
    const wxDataViewItem grey = tree->AppendItem(site, "Disabled request", 0);
    tree->AppendItem(site, "Text only");
    tree->SetItemBold(bold, true);
    tree->SetEnable(grey, false);
    tree->GetStore()->SetPriority(bold, 12.34);
    tree->GetStore()->SetPriority(site, 100.0);
    tree->GetStore()->ValueChanged(bold, 3);
    tree->GetStore()->ValueChanged(site, 3);
    tree->Expand(site);
    Settle(tree);

    const Screenshot shot = Shoot(tree);
    const wxRect siteRect = tree->GetItemRect(site, tree->GetColumn(0));
    const wxRect greyRect = tree->GetItemRect(grey, tree->GetColumn(0));
    // The icon is in the name cell, before the text.
    EXPECT_GT(shot.CountColour(siteRect, wxColour(30, 30, 200)), 100u) << "expanded icon";
    // The disabled row's text is light grey and has no black; an enabled row has black.
    EXPECT_GT(shot.CountColour(greyRect, *wxLIGHT_GREY), 10u);
    EXPECT_EQ(0u, shot.CountColour(greyRect, *wxBLACK));
    EXPECT_GT(shot.CountColour(tree->GetItemRect(bold, tree->GetColumn(0)), *wxBLACK), 10u);

    wxDataViewRenderer* percent = tree->GetColumn(1)->GetRenderer();
    wxVariant shown;
    ASSERT_TRUE(percent->SetValue(wxVariant(12.34)));
    percent->GetValue(shown);
    EXPECT_EQ("12.3%", shown.GetString());
    ASSERT_TRUE(percent->SetValue(wxVariant(100.0)));
    percent->GetValue(shown);
    EXPECT_EQ("100.0%", shown.GetString());
    ASSERT_TRUE(percent->SetValue(wxVariant(0.0)));
    percent->GetValue(shown);
    EXPECT_EQ("0.0%", shown.GetString());
}

TEST(wxDataViewBitmapTextRendererTest, NameWiderThanItsCellEndsInAnEllipsis)
{
    // A long request name in the narrow navigator was cut off mid-letter at the column's edge.
    UI::Controls::wxDataViewBitmapTextRenderer renderer;
    // The control sets the state before each rendering; wx leaves it unset until then.
    renderer.SetEnabled(true);
    const struct
    {
        int width;
        bool whole;
    } cases[] = {{400, true}, {120, false}, {40, false}};
    for (const auto& c : cases)
    {
        wxVariant value;
        value << wxDataViewBitmapText("New search request for estate cars", Square(*wxRED));
        ASSERT_TRUE(renderer.SetValue(value));
        TextRecordingDC dc(wxSize(400, 20));
        const wxRect cell(0, 0, c.width, 20);
        ASSERT_TRUE(renderer.Render(cell, &dc, 0));
        ASSERT_EQ(1u, dc.GetTexts().size()) << c.width;
        const DrawnText& drawn = dc.GetTexts()[0];
        // A glyph's ink may reach one pixel past its advance.
        EXPECT_LE(drawn.rect.GetRight(), cell.GetRight() + 1) << c.width << " " << drawn.text;
        EXPECT_EQ(c.whole, drawn.text == "New search request for estate cars") << drawn.text;
        if (!c.whole)
        {
            EXPECT_TRUE(drawn.text.EndsWith(wxString::FromUTF8("\u2026")) || drawn.text.EndsWith("...")) << drawn.text;
        }
    }
}

/// Whether the two pictures of one window differ inside the client rectangle.
bool Differ(const Screenshot& one, const Screenshot& other, const wxRect& rect)
{
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            if (one.ColourAt(x, y) != other.ColourAt(x, y))
                return true;
    return false;
}

TEST_F(wxNavigateTreeCtrlTest, CountsWrittenWithoutNotificationAreDrawnAtTheRefreshNotWhenThePointerPasses)
{
    // The search-request tree writes its counts into the model without notifications and
    // refreshes the control; the rows kept the counts drawn before (All sites 20 / 20 while
    // the list and the database held 60) until something else repainted them.
    tree->AppendColumn(new wxDataViewColumn("New", new wxDataViewTextRenderer("long"), 1, 80));
    const wxDataViewItem site = tree->AppendContainerItem(wxDataViewItem(), "All sites");
    const wxDataViewItem page = tree->AppendItem(site, "Cars");
    tree->Expand(site);
    for (const wxDataViewItem& row : {site, page})
        tree->GetStore()->SetTotalNumber(row, 20);
    Settle(tree);
    // A new tree view measures its rows when idle and redraws them by itself: the test waits
    // until it stopped drawing, as a tree that has been shown a while has.
    int draws = 0;
    const gulong handler = g_signal_connect(tree->GtkGetTreeView(), "draw",
                                            G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer count) -> gboolean
                                                       {
                                                           ++*static_cast<int*>(count);
                                                           return FALSE;
                                                       }),
                                            &draws);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const int drawn = draws;
            WaitForFrames(tree);
            return draws == drawn;
        }))
        << "the tree view kept drawing";
    g_signal_handler_disconnect(tree->GtkGetTreeView(), handler);
    const Screenshot before(tree);

    for (const wxDataViewItem& row : {site, page})
        tree->GetStore()->SetTotalNumber(row, 60);
    tree->Refresh();
    WaitForFrames(tree);
    const Screenshot refreshed(tree);
    gtk_widget_queue_draw(tree->GtkGetTreeView());
    WaitForFrames(tree);
    const Screenshot redrawn(tree);

    for (const wxDataViewItem& row : {site, page})
    {
        const wxRect count = tree->GetItemRect(row, tree->GetColumn(1));
        EXPECT_TRUE(Differ(before, refreshed, count)) << tree->GetStore()->GetItemText(row) << " still shows 20";
        EXPECT_FALSE(Differ(refreshed, redrawn, count)) << tree->GetStore()->GetItemText(row);
    }
}

TEST_F(wxNavigateTreeCtrlTest, BuildArrayToFillSkipsCollapsedSubtrees)
{
    const wxDataViewItem open = tree->AppendContainerItem(wxDataViewItem(), "open");
    const wxDataViewItem inner = tree->AppendItem(open, "inner");
    const wxDataViewItem closed = tree->AppendContainerItem(wxDataViewItem(), "closed");
    tree->AppendItem(closed, "hidden");
    tree->Expand(open);
    Settle(tree);

    wxDataViewItemArray rows;
    tree->BuildArrayToFill(tree->GetStore()->GetRoot(), rows);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(open, rows[0]);
    EXPECT_EQ(inner, rows[1]);
    EXPECT_EQ(closed, rows[2]);
}

} // namespace
} // namespace Dravnel::Test
