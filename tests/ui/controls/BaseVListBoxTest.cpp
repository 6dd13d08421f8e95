#include "ui/controls/BaseVListBox.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/GroupData.h"
#include "data/NumberGroupedList.h"
#include "support/GuiTest.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlListHeaderEvent.h"
#include "ui/controls/ItemEvents.h"

#include <cstring>
#include <memory>
#include <vector>
#include <wx/panel.h>

using namespace Dravnel::UI::Controls;
using Dravnel::Core::ItemOrGroupData;
using Dravnel::Test::NumberGroupedList;
using Dravnel::Test::NumberItem;

namespace
{

/// Rows measure 40 and the list adds a margin line above and below.
const int itemHeight = 40;
const int rowHeight = itemHeight + 2;
const wxColour stripe(227, 227, 227);
const wxColour openBar(129, 152, 177);
const wxColour closedPlus(241, 243, 246);
/// The symbol colour of the hover look of the row buttons.
const wxColour hoverSymbol(41, 98, 161);

/// A list of the kind the offer and contact rows build: items show their number, a call
/// button at the right edge and a delete button at x 200; headings are drawn by the base.
class TestListBox : public BaseVListBox
{
public:
    explicit TestListBox(wxWindow* parent) : BaseVListBox(parent, true)
    {
        InitBitmap();
        auto* call = new ButtonInformation();
        call->rect = wxRect(10, 3, 33, 33);
        call->align = wxALIGN_RIGHT;
        call->action = HtmlButtonAction::Call;
        call->normal = g_btmPhone;
        call->hover = g_btmPhoneHover;
        call->pressed = g_btmPhonePressed;
        m_buttons.Add(call);
        auto* remove = new ButtonInformation();
        remove->rect = wxRect(200, 3, 33, 33);
        remove->action = HtmlButtonAction::Delete;
        remove->normal = g_btmDelete;
        remove->hover = g_btmDeleteHover;
        remove->pressed = g_btmDeletePressed;
        m_buttons.Add(remove);
    }

    using BaseVListBox::GetEntry;

    std::vector<HtmlButtonAction> m_actions;
    wxPoint m_actionPoint;
    /// Rows drawn so far.
    mutable size_t m_drawnRows = 0;

protected:
    wxCoord OnMeasureItem(size_t) const override { return itemHeight; }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override
    {
        ++m_drawnRows;
        ItemOrGroupData* entry = GetEntry(row);
        if (!entry)
            return;
        if (entry->IsGroup())
        {
            DrawGroupItem(dc, rect, row, entry);
            return;
        }
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::Format("%d", static_cast<NumberItem*>(entry->GetItem())->m_number), rect.x + 30,
                    rect.y + 10);
        for (const ButtonInformation* button : m_buttons)
            DrawButton(dc, button, rect, row);
    }

    void SetActiveButtons(size_t row) override
    {
        const ItemOrGroupData* entry = GetEntry(row);
        for (ButtonInformation* button : m_buttons)
            button->active = entry && !entry->IsGroup();
    }

    void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event) override
    {
        m_actions.push_back(action);
        m_actionPoint = event.GetPosition();
        if (action == HtmlButtonAction::Call)
        {
            Dravnel::Core::CallPopUpStruct call;
            call.point = ClientToScreen(event.GetPosition());
            call.phones = "+49301234,+49305678";
            call.country = "de";
            SendToParent(wxEVT_MESSAGE_CALL_CLICK_EVENT, &call);
        }
        else if (action == HtmlButtonAction::Delete)
        {
            uint64_t index = m_items->ConvertIndex(m_hoverRow);
            SendToParent(wxEVT_MESSAGE_DELETE_CLICK_EVENT, &index);
        }
    }
};

class BaseVListBoxTest : public Dravnel::Test::GuiTest
{
protected:
    BaseVListBoxTest()
    {
        SetFrameClientSize(wxSize(500, 400));
        m_host = new wxPanel(GetFrame(), 321);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_host->SetSizer(sizer);
        m_list = new TestListBox(m_host);
        sizer->Add(m_list, 1, wxEXPAND);
        GetFrame()->SendSizeEvent();
        Pump();
    }

    ~BaseVListBoxTest() override
    {
        // The list goes before the model it shows.
        m_host->Destroy();
        SetSetting("MessageOnTop", true);
        SetSetting("AutoScrollOnTop", false);
    }

    static void SetSetting(const wxString& name, bool value)
    {
        Dravnel::Configuration::Settings::GetInstance()->GetField("MessagesScreen", name)->GetValue() = value;
    }

    /// A list grouped by tens: every number makes an item of its group.
    void Fill(NumberGroupedList::Column column, const std::vector<int>& numbers)
    {
        m_model = std::make_unique<NumberGroupedList>(column);
        m_model->Load(true);
        size_t id = 1;
        for (int number : numbers)
            m_model->Add(new NumberItem(id++, number));
        m_list->SetItems(m_model.get(), true);
        m_list->SetItemCount(m_model->GetGroupCount());
    }

    /// Client point in the middle of a displayed row, at x.
    wxPoint RowPoint(size_t row, int x) const
    {
        return wxPoint(x, static_cast<int>(row - m_list->GetVisibleRowsBegin()) * rowHeight + rowHeight / 2);
    }

    wxPoint CallButtonCentre(size_t row) const
    {
        const int width = m_list->GetClientSize().x;
        return wxPoint(width - 10 - 17, static_cast<int>(row - m_list->GetVisibleRowsBegin()) * rowHeight + 3 + 17);
    }

    wxRect CallButtonRect(size_t row) const
    {
        const wxPoint centre = CallButtonCentre(row);
        return wxRect(centre.x - 16, centre.y - 16, 33, 33);
    }

    /// The row's background away from text and buttons.
    wxColour RowColour(const Dravnel::Test::Screenshot& shot, size_t row) const
    {
        return shot.ColourAt(RowPoint(row, 400));
    }

    wxPanel* m_host = nullptr;
    TestListBox* m_list = nullptr;
    std::unique_ptr<NumberGroupedList> m_model;
};

} // namespace

TEST_F(BaseVListBoxTest, GroupedListShowsStripesHeadingsAndSquares)
{
    Fill(NumberGroupedList::COLUMN_NUMBER, {1, 2, 11, 12, 13, 21});
    // [0-10] 1 2 [10-20] 11 12 13 [20-30] 21
    ASSERT_EQ(9u, m_list->GetItemCount());
    const Dravnel::Test::Screenshot shot = Shoot(m_list);

    const bool heading[] = {true, false, false, true, false, false, false, true, false};
    for (size_t row = 0; row < 9; ++row)
    {
        // Nine rows added to none flip the parity from odd to even rows; a heading stays white.
        const wxColour expected = row % 2 == 0 && !heading[row] ? stripe : *wxWHITE;
        EXPECT_EQ(expected, RowColour(shot, row)) << "row " << row;
        if (heading[row])
        {
            // The open square at (5, 7) of the row's drawing area, which starts a line lower.
            EXPECT_EQ(openBar, shot.ColourAt(RowPoint(row, 5).x, RowPoint(row, 0).y - rowHeight / 2 + 8))
                << "row " << row;
            EXPECT_EQ(openBar, shot.ColourAt(5 + 6, static_cast<int>(row) * rowHeight + 1 + 7 + 6));
            // The bold title in dark grey right of the square.
            EXPECT_GT(
                shot.CountColour(wxRect(25, static_cast<int>(row) * rowHeight + 4, 200, 22), wxColour(78, 78, 78)), 20u)
                << "row " << row;
        }
    }
    EXPECT_EQ("Column: 10-20 (Cars: 3)", m_list->GetEntry(3)->GetGroup()->GetTitle());
}

TEST_F(BaseVListBoxTest, RowsAddedAtTheTopKeepTheirStripes)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3, 4});
    const Dravnel::Test::Screenshot before = Shoot(m_list);
    std::vector<wxColour> old;
    for (size_t row = 0; row < 4; ++row)
        old.push_back(RowColour(before, row));
    EXPECT_EQ(*wxWHITE, old[0]);
    EXPECT_EQ(stripe, old[1]);

    // One new row on top: the old rows move down one and keep their colours.
    m_model->Insert(new NumberItem(10, 0), 0);
    m_list->SetItemCount(5);
    const Dravnel::Test::Screenshot one = Shoot(m_list);
    for (size_t row = 0; row < 4; ++row)
        EXPECT_EQ(old[row], RowColour(one, row + 1)) << "old row " << row;

    // Two more: the parity stays, so the rows move two and keep them as well.
    m_model->Insert(new NumberItem(11, -1), 0);
    m_model->Insert(new NumberItem(12, -2), 0);
    m_list->SetItemCount(7);
    const Dravnel::Test::Screenshot three = Shoot(m_list);
    for (size_t row = 0; row < 4; ++row)
        EXPECT_EQ(old[row], RowColour(three, row + 3)) << "old row " << row;

    // Emptied, the list starts again from odd rows grey, which seven new rows flip.
    m_list->SetItemCount(0);
    m_list->SetItemCount(7);
    const Dravnel::Test::Screenshot again = Shoot(m_list);
    EXPECT_EQ(stripe, RowColour(again, 0));
    EXPECT_EQ(*wxWHITE, RowColour(again, 1));
}

// Rows merged into a long list while the user looks at its middle: rows merged out of view draw
// no row again and leave every shown row as it was, its stripe included (an odd number merged
// below the shown rows used to flip them all); rows merged among the shown rows draw the rows
// from there down, not those above. The toolkit's own scroll to the top and back on every new
// count is not seen.
TEST_F(BaseVListBoxTest, ARefillDrawsOnlyTheRowsItChanged)
{
    struct Case
    {
        const char* where;
        /// Places of the new rows, counted from the first shown row.
        std::vector<long> places;
        /// Shown rows from the first one that changed on; none when -1.
        long firstChanged;
    };
    for (const Case& c : {Case{"above", {-100, -40, -1}, -1}, Case{"below", {60}, -1}, Case{"among", {3}, 3},
                          Case{"above and among", {-7, 5, 5}, 5}})
    {
        std::vector<int> numbers;
        for (int i = 0; i < 200; ++i)
            numbers.push_back(i);
        Fill(NumberGroupedList::COLUMN_NONE, numbers);
        m_list->ScrollToRow(100);
        Settle(m_list);
        const size_t top = m_list->GetVisibleRowsBegin();
        const size_t shown = m_list->GetVisibleRowsEnd() - top;
        const Dravnel::Test::Screenshot before = Shoot(m_list);
        std::vector<ItemOrGroupData*> entries;
        std::vector<wxColour> colours;
        for (size_t row = top; row < top + shown; ++row)
        {
            entries.push_back(m_list->GetEntry(row));
            colours.push_back(RowColour(before, row));
        }

        m_list->InitFirstVisible(true);
        size_t added = 0;
        for (long place : c.places)
        {
            const long at = static_cast<long>(top + added) + place;
            m_model->Insert(new NumberItem(1000 + added, -1), static_cast<size_t>(at));
            ++added;
        }
        const size_t drawn = m_list->m_drawnRows;
        m_list->SetItemCount(m_model->GetGroupCount());
        WaitForFrames(m_list);

        const size_t unchanged = c.firstChanged < 0 ? shown : static_cast<size_t>(c.firstChanged);
        ASSERT_EQ(entries[0], m_list->GetEntry(m_list->GetVisibleRowsBegin())) << c.where;
        EXPECT_GE(shown - unchanged + 1, m_list->m_drawnRows - drawn) << c.where;
        EXPECT_LE(shown - unchanged, m_list->m_drawnRows - drawn) << c.where;
        const Dravnel::Test::Screenshot after = Shoot(m_list);
        for (size_t row = 0; row < unchanged; ++row)
        {
            EXPECT_EQ(entries[row], m_list->GetEntry(m_list->GetVisibleRowsBegin() + row)) << c.where << " " << row;
            EXPECT_EQ(colours[row], RowColour(after, m_list->GetVisibleRowsBegin() + row)) << c.where << " " << row;
        }
    }
}

// The user scrolls a row or two, then rows come in and the list goes back to rows it showed
// before the scroll: the screen shows what a full repaint draws, whichever rows the list's own
// picture of them held.
TEST_F(BaseVListBoxTest, ARefillAfterAScrollShowsTheRowsItNowHolds)
{
    struct Case
    {
        const char* name;
        bool onTop;
        /// The scrolls before the refill, to these rows.
        std::vector<size_t> scrolls;
    };
    for (const Case& c :
         {Case{"back on top by the settings", true, {1}},
          Case{"back on top by the settings after two scrolls", true, {2, 3}}, Case{"kept where it was", false, {101}}})
    {
        SetSetting("AutoScrollOnTop", c.onTop);
        std::vector<int> numbers;
        for (int i = 0; i < 200; ++i)
            numbers.push_back(i);
        Fill(NumberGroupedList::COLUMN_NONE, numbers);
        m_list->ScrollToRow(c.onTop ? 0 : 100);
        Settle(m_list);
        // The top row the refill keeps is the one shown before the scrolls.
        m_list->InitFirstVisible(true);
        for (size_t row : c.scrolls)
        {
            m_list->ScrollToRow(row);
            WaitForFrames(m_list);
        }

        m_model->Add(new NumberItem(1000, 1000));
        m_list->SetItemCount(m_model->GetGroupCount());
        WaitForFrames(m_list);
        const Dravnel::Test::Screenshot shown = Shoot(m_list);
        m_list->Refresh();
        WaitForFrames(m_list);
        const Dravnel::Test::Screenshot repainted = Shoot(m_list);
        const wxImage& a = shown.GetImage();
        const wxImage& b = repainted.GetImage();
        ASSERT_EQ(a.GetSize(), b.GetSize()) << c.name;
        EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth() * a.GetHeight() * 3)))
            << c.name << ": " << shown.Save() << " against " << repainted.Save();
    }
}

TEST_F(BaseVListBoxTest, ClickOnAnOpenGroupSquareClosesIt)
{
    Fill(NumberGroupedList::COLUMN_NUMBER, {1, 2, 11, 12, 13, 21});
    Settle(m_list);
    // The square of the second heading (row 3), whose group holds 3 offers.
    Click(m_list, wxPoint(5 + 2, 3 * rowHeight + 7 + 6));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetItemCount() == 6; }));
    EXPECT_FALSE(m_list->GetEntry(3)->GetGroup()->IsOpen());
    EXPECT_FALSE(m_list->IsSelected(3));
    EXPECT_EQ(21, static_cast<NumberItem*>(m_list->GetEntry(5)->GetItem())->m_number);

    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    EXPECT_EQ(closedPlus, shot.ColourAt(5 + 6, 3 * rowHeight + 1 + 7 + 6));
    EXPECT_EQ(openBar, shot.ColourAt(5 + 6, 0 * rowHeight + 1 + 7 + 6));

    // Clicked again, over 5 pixels from the first click so that the two make no double
    // click, it opens.
    Click(m_list, wxPoint(5 + 11, 3 * rowHeight + 7 + 6));
    EXPECT_TRUE(WaitFor([this] { return m_list->GetItemCount() == 9; }));
}

TEST_F(BaseVListBoxTest, TheSquareOfAnItemRowIsNoButton)
{
    Fill(NumberGroupedList::COLUMN_NUMBER, {1, 2, 11});
    Settle(m_list);
    MoveTo(m_list, wxPoint(5 + 6, 1 * rowHeight + 7 + 6));
    EXPECT_TRUE(m_list->GetCursor().IsSameAs(*wxSTANDARD_CURSOR) || !m_list->GetCursor().IsOk());
    Click(m_list, wxPoint(5 + 6, 1 * rowHeight + 7 + 6));
    EXPECT_TRUE(WaitFor([this] { return m_list->IsSelected(1); }));
    EXPECT_EQ(5u, m_list->GetItemCount());
}

TEST_F(BaseVListBoxTest, HoveringAButtonShowsTheHandAndTheHoverPicture)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3});
    Settle(m_list);
    MoveTo(m_list, CallButtonCentre(1));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetHover() != nullptr; }));
    EXPECT_EQ(HtmlButtonAction::Call, m_list->GetHover()->action);
    EXPECT_EQ(1u, m_list->GetHoverRow());
    EXPECT_TRUE(m_list->GetCursor().IsSameAs(m_list->GetHandCursor()));
    const Dravnel::Test::Screenshot hovered = Shoot(m_list);
    EXPECT_GT(hovered.CountColour(CallButtonRect(1), hoverSymbol), 20u);
    EXPECT_EQ(0u, hovered.CountColour(CallButtonRect(2), hoverSymbol));

    // Over to the other button of the row: the first shows its normal picture again.
    MoveTo(m_list, wxPoint(200 + 17, rowHeight + 3 + 17));
    ASSERT_TRUE(
        WaitFor([this] { return m_list->GetHover() && m_list->GetHover()->action == HtmlButtonAction::Delete; }));
    const Dravnel::Test::Screenshot moved = Shoot(m_list);
    EXPECT_EQ(0u, moved.CountColour(CallButtonRect(1), hoverSymbol));

    // Off the buttons: arrow and normal pictures.
    MoveTo(m_list, RowPoint(1, 120));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetHover() == nullptr; }));
    EXPECT_TRUE(m_list->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
    const Dravnel::Test::Screenshot left = Shoot(m_list);
    EXPECT_EQ(0u, left.CountColour(CallButtonRect(1), hoverSymbol));
}

TEST_F(BaseVListBoxTest, LeavingTheWindowDropsTheHover)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3});
    Settle(m_list);
    MoveTo(m_list, CallButtonCentre(0));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetHover() != nullptr; }));
    MoveTo(GetFrame(), wxPoint(GetFrame()->GetClientSize().x + 100, 10));
    EXPECT_TRUE(WaitFor([this] { return m_list->GetHover() == nullptr; }));
    EXPECT_TRUE(m_list->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
}

TEST_F(BaseVListBoxTest, ReleaseOnAButtonSendsItsEventToTheParent)
{
    Fill(NumberGroupedList::COLUMN_NUMBER, {1, 2, 11});
    Settle(m_list);
    int calls = 0;
    int id = 0;
    wxObject* object = nullptr;
    Dravnel::Core::CallPopUpStruct received;
    m_host->Bind(wxEVT_MESSAGE_CALL_CLICK_EVENT,
                 [&](wxCommandEvent& event)
                 {
                     ++calls;
                     id = event.GetId();
                     object = event.GetEventObject();
                     received = *static_cast<Dravnel::Core::CallPopUpStruct*>(event.GetClientData());
                 });
    bool selected = false;
    m_host->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { selected = true; });

    MoveTo(m_list, CallButtonCentre(2));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetHover() != nullptr; }));
    Press();
    ASSERT_TRUE(WaitFor([this] { return m_list->IsPressed(); }));
    Shoot(m_list);
    EXPECT_EQ(0, calls);
    Release();
    ASSERT_TRUE(WaitFor([&calls] { return calls == 1; }));
    EXPECT_FALSE(m_list->IsPressed());
    EXPECT_EQ(321, id);
    EXPECT_EQ(m_host, object);
    EXPECT_EQ("+49301234,+49305678", received.phones);
    EXPECT_EQ("de", received.country);
    // The action gets the button's bottom centre in the row.
    const int width = m_list->GetClientSize().x;
    EXPECT_EQ(wxPoint(width - 10 - 16, 2 * rowHeight + 3 + 33), m_list->m_actionPoint);
    EXPECT_EQ(m_list->ClientToScreen(m_list->m_actionPoint), received.point);
    // A button click selects nothing.
    EXPECT_FALSE(selected);
    EXPECT_FALSE(m_list->IsSelected(2));
}

TEST_F(BaseVListBoxTest, StaleHoverRowOrHeadingTakesNoAction)
{
    Fill(NumberGroupedList::COLUMN_NUMBER, {1, 2, 3, 4, 5});
    Settle(m_list);
    // Row 4 under the mouse, then the list shrinks under it.
    EXPECT_FALSE(m_list->IsButtonOut(CallButtonCentre(4).x, CallButtonCentre(4).y));
    m_list->ButtonAction(HtmlButtonAction::Delete);
    ASSERT_EQ(1u, m_list->m_actions.size());
    m_model->RemoveItem(5);
    m_model->RemoveItem(4);
    m_list->SetItemCount(m_model->GetGroupCount());
    ASSERT_EQ(4u, m_list->GetItemCount());
    m_list->ButtonAction(HtmlButtonAction::Delete);
    EXPECT_EQ(1u, m_list->m_actions.size());

    // The heading row: no action either.
    m_list->IsButtonOut(300, rowHeight / 2);
    EXPECT_EQ(0u, m_list->GetHoverRow());
    m_list->ButtonAction(HtmlButtonAction::Edit);
    EXPECT_EQ(1u, m_list->m_actions.size());
}

TEST_F(BaseVListBoxTest, RefillKeepsTheTopEntryAlsoBelowAClosedGroup)
{
    std::vector<int> numbers = {1, 2, 3, 4, 11, 12, 13, 14};
    for (int i = 0; i < 20; ++i)
        numbers.push_back(20 + i / 2);
    Fill(NumberGroupedList::COLUMN_NUMBER, numbers);
    // The first group closed: displayed rows and model places differ by its items.
    m_model->Item(0)->GetGroup()->Close();
    m_list->SetItemCount(m_model->GetGroupCount());
    Settle(m_list);
    ItemOrGroupData* top = m_list->GetEntry(12);
    ASSERT_FALSE(top->IsGroup());

    struct Case
    {
        bool messageOnTop;
        bool autoScroll;
        bool showsRowZero;
    };
    for (const Case& c :
         {Case{true, false, false}, Case{false, true, false}, Case{false, false, false}, Case{true, true, true}})
    {
        SetSetting("MessageOnTop", c.messageOnTop);
        SetSetting("AutoScrollOnTop", c.autoScroll);
        m_list->ScrollToRow(m_model->GetIndex(top));
        m_list->InitFirstVisible(true);
        // A new offer at the top of the closed group moves every entry's model place.
        m_model->AddOnTop(new NumberItem(100 + m_model->GetCount(), 0));
        m_list->SetItemCount(m_model->GetGroupCount());
        Pump();
        if (c.showsRowZero)
            EXPECT_EQ(0u, m_list->GetVisibleRowsBegin());
        else
            EXPECT_EQ(top, m_list->GetEntry(m_list->GetVisibleRowsBegin())) << c.messageOnTop << " " << c.autoScroll;
    }
}

TEST_F(BaseVListBoxTest, SelectionFollowsItsEntriesThroughARefill)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3, 4, 5, 6});
    m_list->SetSelection(2);
    m_list->SetSelection(4);
    m_list->SaveSelected();
    ASSERT_NE(nullptr, m_list->GetSelectedItem());
    EXPECT_EQ(3, static_cast<NumberItem*>(m_list->GetSelectedItem())->m_number);

    m_model->Insert(new NumberItem(20, 0), 0);
    m_list->SetItemCount(7);
    Dravnel::Core::ArraySizeT rows;
    m_list->FillSelectedItems(rows);
    ASSERT_EQ(2u, rows.GetCount());
    EXPECT_EQ(3u, rows[0]);
    EXPECT_EQ(5u, rows[1]);

    // With the rows deselected behind the list's back, the remembered entries are selected
    // again, never row 0, which nobody chose.
    m_list->DeselectAll();
    m_list->SetItemCount(7);
    rows.Clear();
    m_list->FillSelectedItems(rows);
    ASSERT_EQ(2u, rows.GetCount());
    EXPECT_EQ(3u, rows[0]);
    EXPECT_EQ(5u, rows[1]);
}

// A refill finds the remembered rows by their items' ids: rows read anew are other objects, and
// one may stand at a freed one's address. The list selected row 0 for an entry it did not find,
// and a list of another source kept the selected row numbers: the offer in that row was shown
// and marked read, though nobody chose it.
TEST_F(BaseVListBoxTest, RegressionARefillSelectsOnlyTheRememberedItemsByTheirIds)
{
    NumberGroupedList other(NumberGroupedList::COLUMN_NONE);
    other.Load(true);
    for (size_t id = 1; id <= 6; ++id)
        other.Add(new NumberItem(id, static_cast<int>(id) * 10));
    enum Change
    {
        ReadAnew,
        Reset,
        OtherList
    };
    struct Case
    {
        const char* name;
        Change change;
        /// ReadAnew: the ids of the new items, in row order, each showing its id as its number.
        std::vector<size_t> ids;
        std::vector<int> selected;
    };
    const std::vector<Case> cases = {
        {"rows read anew in another order", ReadAnew, {7, 6, 5, 4, 3, 2, 1}, {5, 3}},
        {"one of them gone", ReadAnew, {1, 2, 3, 4}, {3}},
        {"both gone", ReadAnew, {1, 2, 4, 6}, {}},
        {"the same list reset", Reset, {}, {}},
        {"another list with the same ids", OtherList, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3, 4, 5, 6});
        m_list->SetSelection(2);
        m_list->SetSelection(4);
        m_list->SaveSelected();
        switch (c.change)
        {
        case ReadAnew:
            m_model->ClearAll();
            for (size_t id : c.ids)
                m_model->Add(new NumberItem(id, static_cast<int>(id)));
            m_list->SetItemCount(m_model->GetGroupCount());
            break;
        case Reset:
            m_list->SetItems(m_model.get(), true);
            m_list->SetItemCount(m_model->GetGroupCount());
            break;
        case OtherList:
            m_list->SetItems(&other, false);
            m_list->SetItemCount(other.GetGroupCount());
            break;
        }
        Dravnel::Core::ArraySizeT rows;
        m_list->FillSelectedItems(rows);
        std::vector<int> selected;
        for (size_t row : rows)
            selected.push_back(static_cast<NumberItem*>(m_list->GetEntry(row)->GetItem())->m_number);
        EXPECT_EQ(c.selected, selected);
        EXPECT_EQ(c.selected.empty(), m_list->GetSelectedItem() == nullptr);
    }
    m_list->SetItems(nullptr, true);
    m_list->SetItemCount(0);
}

TEST_F(BaseVListBoxTest, ControlClickTogglesTheRow)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3});
    Settle(m_list);
    Click(m_list, RowPoint(0, 120));
    ASSERT_TRUE(WaitFor([this] { return m_list->IsSelected(0); }));
    Click(m_list, RowPoint(2, 120), wxMOUSE_BTN_LEFT, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return m_list->IsSelected(2); }));
    EXPECT_TRUE(m_list->IsSelected(0));
    Dravnel::Core::ArraySizeT rows;
    m_list->FillSelectedItems(rows);
    EXPECT_EQ(2u, rows.GetCount());
    // The saved selection followed the event.
    EXPECT_EQ(1, static_cast<NumberItem*>(m_list->GetSelectedItem())->m_number);
    // Away from the first click, so that the two are no double click.
    Click(m_list, RowPoint(2, 160), wxMOUSE_BTN_LEFT, wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([this] { return !m_list->IsSelected(2); }));
}

TEST_F(BaseVListBoxTest, HorizontalShiftFollowsTheHeader)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2, 3});
    Settle(m_list);
    auto header = [this](int total)
    {
        wxCommandEvent event(wxEVT_HTML_LIST_HEADER_EVENT);
        event.SetClientData(&total);
        m_list->GetEventHandler()->ProcessEvent(event);
    };
    auto scroll = [this](wxEventType type, int position = 0)
    {
        wxScrollWinEvent event(type, position, wxHORIZONTAL);
        event.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(event);
        return m_list->GetShift();
    };
    const int total = 1000;
    header(total);
    EXPECT_EQ(total, m_list->GetScrollRange(wxHORIZONTAL));
    EXPECT_TRUE(m_list->HasScrollbar(wxHORIZONTAL));
    // The bar takes the bottom of the window.
    const Dravnel::Test::Screenshot bar = Shoot(m_list);
    EXPECT_LT(m_list->GetClientSize().y, m_list->GetSize().y);
    EXPECT_LT(bar.CountColour(wxRect(0, m_list->GetClientSize().y, 400, 1), *wxWHITE), 300u);

    struct Case
    {
        int start;
        wxEventType type;
        int expected;
    };
    const Case cases[] = {
        {total - 5, wxEVT_SCROLLWIN_LINEDOWN, total},
        {7, wxEVT_SCROLLWIN_LINEUP, 0},
        {500, wxEVT_SCROLLWIN_LINEDOWN, 510},
        {500, wxEVT_SCROLLWIN_PAGEUP, 400},
        {total - 50, wxEVT_SCROLLWIN_PAGEDOWN, total},
        {50, wxEVT_SCROLLWIN_PAGEUP, 0},
        {300, wxEVT_SCROLLWIN_TOP, 0},
        {300, wxEVT_SCROLLWIN_BOTTOM, total},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.start, scroll(wxEVT_SCROLLWIN_THUMBTRACK, c.start));
        EXPECT_EQ(c.expected, scroll(c.type)) << c.start;
        // The bar itself stops where its thumb reaches the end.
        EXPECT_EQ(std::min(c.expected, total - m_list->GetClientSize().x), m_list->GetScrollPos(wxHORIZONTAL));
    }
    // Screen points come out in row coordinates.
    scroll(wxEVT_SCROLLWIN_THUMBTRACK, 40);
    EXPECT_EQ(40 + 10, m_list->ScreenToClient(m_list->ClientToScreen(wxPoint(10, 0))).x);

    // Columns narrower than the list: no bar, no shift.
    header(m_list->GetClientSize().x - 100);
    EXPECT_EQ(0, m_list->GetShift());
    EXPECT_FALSE(m_list->HasScrollbar(wxHORIZONTAL));
}

TEST_F(BaseVListBoxTest, EmptyOrMissingModelDrawsNoStripes)
{
    m_list->SetItemCount(3);
    const Dravnel::Test::Screenshot noModel = Shoot(m_list);
    EXPECT_EQ(0u, noModel.CountColour(wxRect(0, 0, 400, 3 * rowHeight), stripe));
    EXPECT_TRUE(m_list->IsButtonOut(CallButtonCentre(1).x, CallButtonCentre(1).y));
    EXPECT_EQ(nullptr, m_list->GetSelectedItem());
}

TEST_F(BaseVListBoxTest, KeysTypedInTheListGoToTheHost)
{
    Fill(NumberGroupedList::COLUMN_NONE, {1, 2});
    wxString typed;
    m_host->Bind(wxEVT_CHAR, [&typed](wxKeyEvent& event) { typed += wxUniChar(event.GetUnicodeKey()); });
    Settle(m_list);
    MoveTo(m_list, RowPoint(0, 120));
    m_list->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return m_list->HasFocus(); }));
    Type("ab");
    EXPECT_TRUE(WaitFor([&typed] { return typed == "ab"; })) << typed;
}
