/*
 * Drives the bin favourites dialog with simulated mouse and keyboard input and checks which offer
 * ids it hands back. The fixture places the screen in a test frame and gives it a caller panel
 * that records the result and client data of each close event. Tests fill the list, tick rows,
 * then press a button or key and wait for the recorded state to change. The id array has two
 * phases: after filling it holds the ids of all rows, and after OK just those of the ticked ones.
 * The last test feeds the screen from a real database and passes the chosen ids on to the storage
 * provider.
 */
#include "ui/screens/binfavoritescreen/BinFavoriteScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "database/OfferStoreFixture.h"
#include "support/GuiTest.h"
#include "ui/controls/MessageListBox.h"
#include "ui/screens/binfavoritescreen/BinListCtrl.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/button.h>

using namespace Dravnel;
using Dravnel::UI::BinFavoriteScreen;
using Dravnel::UI::BinListCtrl;

namespace
{

/// The fixture database of the storage tests, opened inside a window test.
class OfferStore : public Dravnel::Test::OfferStoreFixture
{
public:
    // googletest runs SetUp only on the fixture of the running test, so a fixture created as a
    // local object has to be set up by hand.
    void Open() { SetUp(); }
    // The base class leaves this pure virtual; without an override the class could not be
    // instantiated.
    void TestBody() override {}
    using OfferStoreFixture::Count;
    using OfferStoreFixture::Exec;
    using OfferStoreFixture::Existing;
    using OfferStoreFixture::GivePhotos;
    using OfferStoreFixture::m_provider;
    using OfferStoreFixture::NewOffer;
    using OfferStoreFixture::Store;
};

struct Row
{
    size_t id;
    const char* category;
    const char* mark;
    const char* model;
};

// The ids are neither ascending nor descending, so a list that sorted by id would fail the order
// checks.
const Row kRows[] = {{41, "Sedan", "AUDI", "A4"}, {17, "Van", "FORD", "Transit"}, {99, "SUV", "BMW", "X5"}};

class BinFavoriteScreenTest : public Dravnel::Test::GuiTest
{
protected:
    BinFavoriteScreenTest()
    {
        // Comes before the screen is created, because the screen takes its size from the frame's
        // client area.
        SetFrameClientSize(wxSize(900, 420));
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        m_caller->Bind(UI::wxEVT_SCREEN_CLOSE,
                       [this](UI::wxScreenEvent& event)
                       {
                           m_results.push_back(event.GetResult());
                           m_data.push_back(event.GetClientData());
                       });
        m_screen = new BinFavoriteScreen(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize());
        m_screen->SetCaller(m_caller);
        m_list = m_screen->GetList();
        // Counts tick notifications on their way through. Skip lets the event go on to other
        // handlers; without it, handling would end in this lambda.
        m_screen->Bind(UI::wxEVT_BIN_CHECH_CLICK_EVENT,
                       [this](wxCommandEvent& event)
                       {
                           ++m_checkEvents;
                           event.Skip();
                       });
    }

    /// The screen as the bin page shows it: filled from a list of offer rows, newest first.
    void Fill(const std::vector<Row>& rows)
    {
        Core::CatalogItems offers;
        for (const Row& row : rows)
        {
            auto* offer = new Core::CatalogItem;
            offer->SetId(row.id);
            offer->SetCategory(row.category);
            offer->SetMark(row.mark);
            offer->SetModel(row.model);
            offer->SetDateCreated(wxDateTime::Now() - wxTimeSpan::Hours(3));
            offer->SetManufactureDate(2015);
            offer->SetMileage(120000);
            offer->SetPrice(15000);
            offer->SetCurrencyId(801);
            offers.Add(offer);
        }
        // The screen gets the address of a local list, so FillScreen has to run before this method
        // returns and the list is destroyed.
        m_screen->SetFavoriteMessage(&offers);
        m_screen->FillScreen();
        Settle(m_screen);
    }

    // Copies the screen's id array into a vector so that it can be compared with a literal list,
    // order included.
    std::vector<size_t> Ids() const
    {
        const Core::ArraySizeT& ids = m_screen->GetDeletedMessageIds();
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    wxPoint RowCentre(long row) const
    {
        wxRect rect;
        // EXPECT rather than ASSERT, since the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(m_list->GetItemRect(row, rect));
        // Sixty pixels in is the middle of the first column, which is 120 wide; the height is
        // halved to stay clear of the neighbouring rows.
        return wxPoint(rect.x + 60, rect.y + rect.height / 2);
    }

    void DoubleClickRow(long row)
    {
        // A click elsewhere first: GTK would count a press soon after a double click on the
        // same spot as the third click of that one.
        Click(m_screen->GetMainPanel(), wxPoint(3, m_screen->GetMainPanel()->GetSize().y - 3));
        // The double click carries no position of its own and lands where the pointer is, so the
        // move has to come first.
        MoveTo(m_list, RowCentre(row));
        m_simulator.MouseDblClick();
        Pump();
    }

    void ClickButton(int id)
    {
        wxWindow* button = m_screen->FindWindow(id);
        // A failed ASSERT leaves just this helper; the calling test goes on and fails at its next
        // wait.
        ASSERT_NE(nullptr, button);
        Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    }

    bool DeleteEnabled() const { return m_screen->GetDeleteButton()->IsEnabled(); }

    wxPanel* m_caller;
    BinFavoriteScreen* m_screen;
    BinListCtrl* m_list;
    int m_checkEvents = 0;
    std::vector<int> m_results;
    std::vector<void*> m_data;
};

TEST_F(BinFavoriteScreenTest, ListsTheOffersUntickedWithDeleteDisabled)
{
    Fill({kRows[0], kRows[1], kRows[2]});
    Shoot(m_screen);
    ASSERT_EQ(3, m_list->GetItemCount());
    EXPECT_EQ(7, m_list->GetColumnCount());
    // The widths add up to 780, which fits in the 900 pixel wide frame.
    const int widths[] = {120, 130, 130, 100, 100, 100, 100};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(widths[column], m_list->GetColumnWidth(column)) << column;
    EXPECT_EQ((std::vector<size_t>{41, 17, 99}), Ids());
    for (long row = 0; row < 3; ++row)
    {
        EXPECT_FALSE(m_list->IsChecked(row)) << row;
        EXPECT_EQ(kRows[row].category, m_list->GetItemText(row, 1));
        EXPECT_EQ(kRows[row].mark, m_list->GetItemText(row, 2));
        EXPECT_EQ(kRows[row].model, m_list->GetItemText(row, 3));
    }
    // The expected text comes from a second reading of the clock, so it matches as long as the
    // moments since Fill do not change the wording.
    EXPECT_EQ(UI::Controls::MessageListBox::GetAdvanceTime(wxDateTime::Now() - wxTimeSpan::Hours(3)),
              m_list->GetItemText(0, 0));
    EXPECT_FALSE(m_list->GetItemText(0, 4).empty()) << "the year is filled in";
    EXPECT_FALSE(m_list->GetItemText(0, 5).empty()) << "the mileage is filled in";
    EXPECT_FALSE(m_list->GetItemText(0, 6).empty()) << "the price is filled in";
    EXPECT_TRUE(m_list->IsAllUnChecked());
    EXPECT_FALSE(DeleteEnabled());
    // Valid rows are 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(m_list->IsChecked(3)) << "a row that does not exist is not ticked";
}

TEST_F(BinFavoriteScreenTest, DoubleClickTicksARowAndASecondOneUnticksIt)
{
    Fill({kRows[0], kRows[1], kRows[2]});
    DoubleClickRow(1);
    ASSERT_TRUE(WaitFor([this] { return m_list->IsChecked(1); }));
    EXPECT_TRUE(DeleteEnabled());
    EXPECT_FALSE(m_list->IsChecked(0));
    EXPECT_FALSE(m_list->IsChecked(2));
    Shoot(m_screen);

    DoubleClickRow(1);
    ASSERT_TRUE(WaitFor([this] { return !m_list->IsChecked(1); }));
    EXPECT_FALSE(DeleteEnabled());
    // Ticking and unticking must not close the screen.
    EXPECT_TRUE(m_results.empty());
}

TEST_F(BinFavoriteScreenTest, SelectAllKeepsEveryIdAndUnselectDisablesDelete)
{
    Fill({kRows[0], kRows[1], kRows[2]});
    ClickButton(6500);
    ASSERT_TRUE(WaitFor([this] { return DeleteEnabled(); }));
    EXPECT_EQ(1, m_checkEvents) << "one event for all rows";
    for (long row = 0; row < 3; ++row)
        EXPECT_TRUE(m_list->IsChecked(row)) << row;

    ClickButton(6501);
    ASSERT_TRUE(WaitFor([this] { return !DeleteEnabled(); }));
    EXPECT_TRUE(m_list->IsAllUnChecked());

    // Ticks everything again after the unselect, so that OK has all three ids to keep.
    ClickButton(6500);
    ASSERT_TRUE(WaitFor([this] { return DeleteEnabled(); }));
    ClickButton(wxID_OK);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; }));
    EXPECT_EQ(wxID_OK, m_results[0]);
    EXPECT_EQ(nullptr, m_data[0]);
    EXPECT_EQ((std::vector<size_t>{41, 17, 99}), Ids());
}

TEST_F(BinFavoriteScreenTest, OkKeepsOnlyTheTickedIdsInListOrder)
{
    Fill({kRows[0], kRows[1], kRows[2]});
    m_list->Check(0, true);
    m_list->Check(2, true);
    // Read without waiting: each Check call has to raise its event before it returns, two calls
    // giving two events.
    EXPECT_EQ(2, m_checkEvents);
    ASSERT_TRUE(DeleteEnabled());
    ClickButton(wxID_OK);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; }));
    EXPECT_EQ(wxID_OK, m_results[0]);
    EXPECT_EQ((std::vector<size_t>{41, 99}), Ids());
}

TEST_F(BinFavoriteScreenTest, EscapeInTheListTogglesTheRowAndElsewhereCancels)
{
    Fill({kRows[0], kRows[1], kRows[2]});
    // Selects the row first, as Escape acts on the selected row.
    Click(m_list, RowCentre(2));
    ASSERT_TRUE(WaitFor([this] { return m_list->GetItemState(2, wxLIST_STATE_SELECTED) != 0; }));
    // The generic list's rows lie in an inner window, which takes the keyboard focus.
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() && m_list->IsDescendant(wxWindow::FindFocus()); }));
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return m_list->IsChecked(2); }));
    EXPECT_TRUE(DeleteEnabled());
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return !m_list->IsChecked(2); }));
    EXPECT_FALSE(DeleteEnabled());
    // Lets a queued close event arrive before checking that there was none.
    Pump();
    EXPECT_TRUE(m_results.empty()) << "Escape in the list does not cancel";

    // Any focus outside the list will do; row 2 is unticked again by now, so the cancel starts
    // from a clean list.
    wxWindow* selectAll = m_screen->FindWindow(6500);
    selectAll->SetFocus();
    ASSERT_TRUE(WaitFor([selectAll] { return selectAll->HasFocus(); }));
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; })) << "elsewhere Escape cancels";
    EXPECT_EQ(wxID_CANCEL, m_results[0]);
    EXPECT_TRUE(m_list->IsAllUnChecked());
}

TEST_F(BinFavoriteScreenTest, CancelClosesWithoutDataAndAnEmptyListClosesAtOnce)
{
    Fill({kRows[0]});
    // A ticked row shows that cancelling passes no data even when something is chosen.
    m_list->Check(0, true);
    ClickButton(wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; }));
    EXPECT_EQ(wxID_CANCEL, m_results[0]);
    EXPECT_EQ(nullptr, m_data[0]);

    // Refills the same screen, so the tick from the first round must not survive. The recorded
    // results are not cleared, which is why the next close is the second entry.
    Fill({});
    EXPECT_EQ(0, m_list->GetItemCount());
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(m_list->IsAllUnChecked());
    EXPECT_FALSE(DeleteEnabled());
    // Delete is disabled for an empty list and a simulated click would have no effect, so the
    // button event is sent straight to the screen.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    m_screen->GetEventHandler()->ProcessEvent(ok);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 2; }));
    EXPECT_EQ(wxID_OK, m_results[1]);
    EXPECT_TRUE(Ids().empty());
}

/// What the bin page does with the screen's answer: the ticked binned favourites leave the
/// favourites and are deleted with their photo files; the others stay.
TEST_F(BinFavoriteScreenTest, TickedFavouritesAreDeletedWithTheirPhotosAndTheOthersStay)
{
    OfferStore store;
    store.Open();
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    std::vector<std::vector<wxString>> photos;
    for (int i = 0; i < 4; ++i)
    {
        offers.push_back(store.NewOffer(wxString::Format("offer%d", i), 200, 2));
        // Creation times lie one minute apart, offer 0 at 1700000000 and offer 3 at 1700000180,
        // which makes the newest-first order certain.
        offers.back()->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000 + i * 60)));
        offers.back()->GetIndexs();
        photos.push_back(store.GivePhotos(*offers.back(), wxString::Format("o%d", i)));
    }
    ASSERT_TRUE(store.Store(offers));
    // Offers 0 to 2 get a favourite entry; offer 3 gets none and must be left out of the list.
    for (int i = 0; i < 3; ++i)
        store.Exec(wxString::Format("INSERT INTO FavoriteCatalogItem VALUES (1, %zu)", offers[i]->GetId()));

    Core::CatalogItems favourites;
    ASSERT_TRUE(store.m_provider.ShowBinFavoriteItemsByPages(nullptr, &favourites, false));
    m_screen->SetFavoriteMessage(&favourites);
    m_screen->FillScreen();
    Settle(m_screen);
    // Newest first: offers 2, 1, 0; offer 3 is in no folder.
    ASSERT_EQ(3, m_list->GetItemCount());
    ASSERT_EQ((std::vector<size_t>{offers[2]->GetId(), offers[1]->GetId(), offers[0]->GetId()}), Ids());

    // Rows run opposite to the offers: row 0 is offer 2 and row 2 is offer 0, leaving offer 1 in
    // row 1 unticked.
    DoubleClickRow(0);
    ASSERT_TRUE(WaitFor([this] { return m_list->IsChecked(0); }));
    DoubleClickRow(2);
    ASSERT_TRUE(WaitFor([this] { return m_list->IsChecked(2); }));
    ClickButton(wxID_OK);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; }));
    ASSERT_EQ(wxID_OK, m_results[0]);
    // A reference to the screen's own array, not a copy, so the screen must not be refilled before
    // both delete calls have used it.
    const Core::ArraySizeT& chosen = m_screen->GetDeletedMessageIds();
    ASSERT_EQ((std::vector<size_t>{offers[2]->GetId(), offers[0]->GetId()}), Ids());

    ASSERT_TRUE(store.m_provider.DeleteFavoriteCatalogItems(&chosen));
    ASSERT_TRUE(store.m_provider.DeleteBinItems(&chosen, nullptr));
    for (int i = 0; i < 4; ++i)
    {
        // Offer 1 was listed but not ticked and offer 3 was never listed; both must keep their
        // record and all their photo files.
        const bool gone = i == 0 || i == 2;
        const wxString where = wxString::Format("catalogId=%zu", offers[i]->GetId());
        EXPECT_EQ(gone ? 0u : 1u, store.Count("CatalogItem", where)) << i;
        EXPECT_EQ(gone ? 0u : photos[i].size(), OfferStore::Existing(photos[i])) << i;
    }
    // Three entries were inserted and two deleted, which leaves the one for offer 1.
    EXPECT_EQ(1u, store.Count("FavoriteCatalogItem"));
}

} // namespace
