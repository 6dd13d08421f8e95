/*
 * Drives a list control whose header window sits above a separate list box body, and checks that
 * the two stay in step. Columns are inserted into the control, and the tests compare the widths it
 * stores with the header's height, the body's position and the scroll offset. Simulated mouse
 * input goes to the header window, while its effects are read back as list events and column
 * widths on the control. Events arrive asynchronously, so the tests pump or wait before they look
 * at a result. One test outside the fixture covers a control whose frame is never shown.
 */
#include "ui/controls/wxHtmlListCtrl.h"

#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "ui/controls/HtmlListHeaderEvent.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/wxHtmlListHeaderWindow.h"

#include <vector>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// The control as the offer view builds it: body and footer-less, one column per field.
class TestListCtrl : public wxHtmlListCtrl
{
public:
    // The body is made as a child of this control, so Create has to build the control's own window
    // before SetListBox gets a body.
    explicit TestListCtrl(wxWindow* parent)
    {
        Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(600, 300));
        SetListBox(new MessageListBox(this, true));
    }
};

// Gives each test a fresh 600 x 300 control that fills the frame's client area, so client
// coordinates in the frame and in the control agree. The frame is the control's parent and deletes
// it.
class wxHtmlListCtrlTest : public Dravnel::Test::GuiTest
{
protected:
    wxHtmlListCtrlTest()
    {
        SetFrameClientSize(wxSize(600, 300));
        m_ctrl = new TestListCtrl(GetFrame());
        m_ctrl->SetSize(0, 0, 600, 300);
        Pump();
    }

    /// The width of the text in the control's font.
    int TextWidth(const wxString& text) const
    {
        // A client DC need not start out with the font that the control reports, so the font is
        // set before measuring; the width tests depend on this number to the pixel.
        wxClientDC dc(m_ctrl);
        dc.SetFont(m_ctrl->GetFont());
        return dc.GetTextExtent(text).x;
    }

    Dravnel::Test::LogCapture m_log;
    TestListCtrl* m_ctrl = nullptr;
};

TEST_F(wxHtmlListCtrlTest, HeaderHasTheNativeHeight)
{
    const int native = wxRendererNative::Get().GetHeaderButtonHeight(m_ctrl->GetHeaderWindow());
    EXPECT_EQ(native, m_ctrl->GetHeaderHeight());
    EXPECT_EQ(native, m_ctrl->GetHeaderWindow()->GetSize().y);
    // One pixel row stays free between header and body, so the body starts at native + 1 and its
    // height loses that same pixel.
    EXPECT_EQ(native + 1, m_ctrl->GetListBox()->GetPosition().y);
    EXPECT_EQ(m_ctrl->GetClientSize().y - native - 1, m_ctrl->GetListBox()->GetSize().y);
}

TEST_F(wxHtmlListCtrlTest, AutomaticWidthsDifferByOperation)
{
    // AssignImageList hands the list over to the control, which deletes it; SetImageList would
    // leave it to the caller.
    auto* images = new wxImageList(16, 16, true, 1);
    images->Add(wxBitmap(16, 16));
    m_ctrl->AssignImageList(images);
    const wxString label("Price");
    const int text = TextWidth(label);

    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_WIDTH);
    item.SetText(label);
    item.SetImage(0);
    item.SetWidth(wxLIST_AUTOSIZE_USEHEADER);
    // The same automatic width gives three results, depending on the call. For a label 30 pixels
    // wide with the 16 pixel image, InsertColumn gives 30 + 10 + 16 = 56, SetColumnWidth gives 30
    // + 10 + 8 + 16 + 2 = 66, and SetColumn gives 30 + 10 = 40.
    m_ctrl->InsertColumn(0, item);
    EXPECT_EQ(text + 10 + 16, m_ctrl->GetColumnWidth(0));
    EXPECT_EQ(text + 10 + 16, item.GetWidth());

    EXPECT_TRUE(m_ctrl->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER));
    EXPECT_EQ(text + 10 + 8 + 16 + 2, m_ctrl->GetColumnWidth(0));

    // InsertColumn wrote the computed pixel width back into the item, so the automatic constant
    // has to be set again before the item is reused.
    item.SetWidth(wxLIST_AUTOSIZE_USEHEADER);
    EXPECT_TRUE(m_ctrl->SetColumn(0, item));
    EXPECT_EQ(text + 10, m_ctrl->GetColumnWidth(0));

    // A negative width that is not the header constant, be it wxLIST_AUTOSIZE or an arbitrary -7,
    // becomes 80. Zero is a real width and is kept, as is 33.
    const struct
    {
        int width;
        int expected;
    } widths[] = {{wxLIST_AUTOSIZE, 80}, {-7, 80}, {0, 0}, {33, 33}};
    for (const auto& w : widths)
    {
        EXPECT_TRUE(m_ctrl->SetColumnWidth(0, w.width));
        EXPECT_EQ(w.expected, m_ctrl->GetColumnWidth(0)) << w.width;
    }
    // Only column 0 exists here: setting the width of a missing column reports failure, and
    // reading it gives 0.
    EXPECT_FALSE(m_ctrl->SetColumnWidth(1, 10));
    EXPECT_EQ(0, m_ctrl->GetColumnWidth(1));

    // An index past the end appends, so 5 becomes column 1. A negative width given here ends as 0,
    // while SetColumnWidth turned -7 into 80.
    m_ctrl->InsertColumn(5, "Appended", wxLIST_FORMAT_LEFT, -3);
    ASSERT_EQ(2u, m_ctrl->GetColumnCount());
    EXPECT_EQ(0, m_ctrl->GetColumnWidth(1));
}

TEST_F(wxHtmlListCtrlTest, HeaderWidthIsPostedOncePerChange)
{
    m_ctrl->InsertColumn(0, "A", wxLIST_FORMAT_LEFT, 100);
    m_ctrl->InsertColumn(1, "B", wxLIST_FORMAT_LEFT, 150);
    int posted = 0;
    // The handler is bound to the body because that is where the event arrives. Skip lets handlers
    // bound earlier see it too, so counting does not replace them.
    m_ctrl->GetListBox()->Bind(wxEVT_HTML_LIST_HEADER_EVENT,
                               [&](wxCommandEvent& event)
                               {
                                   ++posted;
                                   event.Skip();
                               });
    // The sum is 100 + 150 = 250. Reading it twice before the queue is pumped must still lead to a
    // single event.
    EXPECT_EQ(250, m_ctrl->GetHeaderWidth());
    EXPECT_EQ(250, m_ctrl->GetHeaderWidth());
    Pump();
    EXPECT_EQ(1, posted);
    // The new sum, 100 + 50 = 150, differs from the last one announced, so exactly one more event
    // is due.
    m_ctrl->SetColumnWidth(1, 50);
    EXPECT_EQ(150, m_ctrl->GetHeaderWidth());
    Pump();
    EXPECT_EQ(2, posted);
}

TEST_F(wxHtmlListCtrlTest, DividerDragFollowsAndStopsAtSeven)
{
    m_ctrl->InsertColumn(0, "First", wxLIST_FORMAT_LEFT, 120);
    m_ctrl->InsertColumn(1, "Second", wxLIST_FORMAT_LEFT, 100);
    Settle(m_ctrl);
    std::vector<wxEventType> events;
    const auto record = [&](wxListEvent& event) { events.push_back(event.GetEventType()); };
    m_ctrl->Bind(wxEVT_LIST_COL_BEGIN_DRAG, record);
    m_ctrl->Bind(wxEVT_LIST_COL_END_DRAG, record);

    // The first column spans x 0 to 120, so the press at 120 takes its right divider. As the
    // column starts at 0, the pointer's x is the new width: 170 gives 170, while 2 is held at 7.
    wxWindow* header = m_ctrl->GetHeaderWindow();
    MoveTo(header, wxPoint(120, 5));
    Press();
    // The move must not be sent before the header has handled the press, or it would count as
    // plain hovering.
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->GetHeaderWindow()->IsResizing(); }));
    MoveTo(header, wxPoint(170, 5));
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->GetColumnWidth(0) == 170; })) << m_ctrl->GetColumnWidth(0);
    MoveTo(header, wxPoint(2, 5));
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->GetColumnWidth(0) == 7; })) << m_ctrl->GetColumnWidth(0);
    Release();
    ASSERT_TRUE(WaitFor([&] { return !m_ctrl->GetHeaderWindow()->IsResizing(); }));
    EXPECT_EQ(7, m_ctrl->GetColumnWidth(0));
    EXPECT_EQ(100, m_ctrl->GetColumnWidth(1));
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_LIST_COL_BEGIN_DRAG, wxEVT_LIST_COL_END_DRAG}), events);
}

TEST_F(wxHtmlListCtrlTest, VetoedBeginDragChangesNothing)
{
    m_ctrl->InsertColumn(0, "First", wxLIST_FORMAT_LEFT, 120);
    Settle(m_ctrl);
    // The press lands one pixel right of the divider at 120. A vetoed begin event must leave the
    // header out of its resizing state, so the width stays 120.
    m_ctrl->Bind(wxEVT_LIST_COL_BEGIN_DRAG, [](wxListEvent& event) { event.Veto(); });
    Click(m_ctrl->GetHeaderWindow(), wxPoint(121, 5));
    Pump();
    EXPECT_FALSE(m_ctrl->GetHeaderWindow()->IsResizing());
    EXPECT_EQ(120, m_ctrl->GetColumnWidth(0));
}

TEST_F(wxHtmlListCtrlTest, ClicksSendTheColumn)
{
    m_ctrl->InsertColumn(0, "First", wxLIST_FORMAT_LEFT, 120);
    m_ctrl->InsertColumn(1, "Second", wxLIST_FORMAT_LEFT, 100);
    Settle(m_ctrl);
    std::vector<int> clicks;
    std::vector<int> rightClicks;
    m_ctrl->Bind(wxEVT_LIST_COL_CLICK, [&](wxListEvent& event) { clicks.push_back(event.GetColumn()); });
    m_ctrl->Bind(wxEVT_LIST_COL_RIGHT_CLICK, [&](wxListEvent& event) { rightClicks.push_back(event.GetColumn()); });
    // GetColumn fills in only what the item's mask asks for, so the state mask is set before the
    // call and the bit is tested afterwards.
    const auto selected = [&](int col)
    {
        wxListItem item;
        item.SetStateMask(wxLIST_STATE_SELECTED);
        m_ctrl->GetColumn(col, item);
        return (item.GetState() & wxLIST_STATE_SELECTED) != 0;
    };

    // The columns cover x 0 to 119 and 120 to 219: 170 hits column 1, 60 hits column 0, and 400
    // lies past both and is reported as -1. A left click moves the selection, or clears it when it
    // hits no column; a right click leaves it alone.
    Click(m_ctrl->GetHeaderWindow(), wxPoint(170, 10));
    ASSERT_TRUE(WaitFor([&] { return clicks.size() == 1; }));
    EXPECT_EQ(1, clicks[0]);
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));

    Click(m_ctrl->GetHeaderWindow(), wxPoint(60, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return rightClicks.size() == 1; }));
    EXPECT_EQ(0, rightClicks[0]);
    EXPECT_TRUE(selected(1));

    Click(m_ctrl->GetHeaderWindow(), wxPoint(400, 10));
    ASSERT_TRUE(WaitFor([&] { return clicks.size() == 2; }));
    EXPECT_EQ(-1, clicks[1]);
    EXPECT_FALSE(selected(0));
    EXPECT_FALSE(selected(1));
}

TEST_F(wxHtmlListCtrlTest, NarrowListScrollsHeaderAndRowsTogether)
{
    Dravnel::Core::CatalogItems model;
    for (size_t id = 1; id <= 3; ++id)
    {
        auto* offer = new Dravnel::Core::CatalogItem();
        offer->SetId(id);
        offer->SetMark("Opel");
        offer->SetModel("Astra");
        offer->SetPriceText("9999");
        model.Add(offer);
    }
    auto* body = static_cast<MessageListBox*>(m_ctrl->GetListBox());
    body->SetItems(&model, true);
    // The rows are the model's groups, so the count comes from GetGroupCount and not from the
    // number of offers added.
    m_ctrl->SetItemCount(model.GetGroupCount());
    for (int i = 0; i < 6; ++i)
        m_ctrl->InsertColumn(i, wxString::Format("Column %d", i), wxLIST_FORMAT_LEFT, 150);
    // The control tells the body the columns' width by itself once it lays the columns out.
    ASSERT_TRUE(WaitFor([&] { return body->HasScrollbar(wxHORIZONTAL) && body->GetScrollRange(wxHORIZONTAL) == 900; }));
    // Six columns of 150 make 900, wider than the 600 pixel control, which is what makes
    // horizontal scrolling possible.
    EXPECT_EQ(900, m_ctrl->GetHeaderWidth());
    Settle(m_ctrl);
    // The frame: the control's client coordinates are its body's.
    const Dravnel::Test::Screenshot before = Shoot(GetFrame());

    // The scroll event goes straight to the body's handler, with no mouse on the scrollbar. The
    // control must report the same offset: view start 50, and client x 10 becomes 10 + 50 = 60.
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, 50, wxHORIZONTAL);
    body->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(50, body->GetShift());
    int x = 0;
    m_ctrl->GetViewStart(&x, nullptr);
    EXPECT_EQ(50, x);
    int xx = 0;
    m_ctrl->CalcUnscrolledPosition(10, 5, &xx, nullptr);
    EXPECT_EQ(60, xx);
    Settle(m_ctrl);
    const Dravnel::Test::Screenshot after = Shoot(GetFrame());
    // The first row's photo frame moves left by the shift, as the header does.
    const int y = m_ctrl->GetHeaderHeight() + 1 + 40;
    // Finds the last pixel of the frame's grey on one row within the first 300 columns, or -1 if
    // there is none.
    const auto rightEdge = [y](const Dravnel::Test::Screenshot& shot)
    {
        int edge = -1;
        for (int column = 0; column < 300; ++column)
            if (shot.ColourAt(column, y) == wxColour(125, 125, 125))
                edge = column;
        return edge;
    };
    const int edge = rightEdge(before);
    // The edge must lie beyond 100, which rules out the -1 of a missing frame and keeps the edge
    // in view after the shift of 50; an edge at 130 would move to 80.
    ASSERT_GT(edge, 100);
    EXPECT_EQ(edge - 50, rightEdge(after));
    // The body was given a pointer to this local model, so the list is emptied before the model
    // goes out of scope.
    model.ClearAll();
    m_ctrl->SetItemCount(0);
}

TEST_F(wxHtmlListCtrlTest, StyleChangeDropsColumns)
{
    m_ctrl->InsertColumn(0, "First");
    // Setting the very same flags again is enough to drop the columns, so callers have to insert
    // them anew after any such call.
    m_ctrl->SetWindowStyleFlag(m_ctrl->GetWindowStyleFlag());
    EXPECT_EQ(0u, m_ctrl->GetColumnCount());
    m_ctrl->InsertColumn(0, "First");
    m_ctrl->SetWindowStyleFlag(m_ctrl->GetWindowStyleFlag() | wxLC_NO_HEADER);
    EXPECT_EQ(0u, m_ctrl->GetColumnCount());
    EXPECT_FALSE(m_ctrl->GetHeaderWindow()->IsShown());
    // With the header hidden, its height and the free pixel row both go, and the body starts at
    // the top.
    EXPECT_EQ(0, m_ctrl->GetListBox()->GetPosition().y);
}

} // namespace

TEST(wxHtmlListCtrlHiddenTest, ConversionsOfAListNeverShownEnd)
{
    // GTK has not realised the inner list of a control in a frame never shown, so the list
    // asks its parent, which used to ask the list again without end.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    auto* ctrl = new TestListCtrl(frame);
    const wxPoint client = ctrl->GetListBox()->ScreenToClient(wxPoint(100, 100));
    const wxPoint screen = ctrl->GetListBox()->ClientToScreen(client);
    // Only the round trip is compared, since the client point in between depends on where the
    // window is taken to be.
    EXPECT_EQ(wxPoint(100, 100), screen);
    // Destroy on a top-level window only queues it for deletion, and the control goes with it as
    // its child.
    frame->Destroy();
}
