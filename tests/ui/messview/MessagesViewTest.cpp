/*
 * The tests drive a MessagesView from outside, with clicks, keys, timer events and direct calls,
 * and check what the list, the footer, the database and the surrounding panel then show. The
 * fixture starts a real model and database, puts a controller double between the database and the
 * view, and places the view in a panel that records the events and calls reaching it. Offers go in
 * through Store, and Show reads them into the list shared by controller and view. Time comes from
 * a clock the fixture sets, so quiet periods pass by moving m_now and handing the view a timer
 * event. The hosts and the database must be in place before the view exists, and the view must go
 * before them.
 */
#include "ui/messview/MessagesView.h"

#include "ModelFixture.h"
#include "SiteBuilder.h"
#include "addinctrl/ComboBox.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/views/IItemsViewControler.h"
#include "data/AggregateInformation.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CounterHash.h"
#include "data/ExchangeRateInfo.h"
#include "data/FavoriteHash.h"
#include "data/GroupData.h"
#include "data/Inform.h"
#include "data/ItemOrGroupData.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBaseProvider.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SearchFilterPanel.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "ui/messview/IMessagesScreen.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/popups/FavoritePopup.h"

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace Dravnel::Test
{

namespace
{

using Core::CatalogItem;
using Core::CatalogItems;
using Core::ItemsInGroupsBase;
using UI::MessagesView;

// Copies the ids out, so that a record stays as it was after the view has finished with its array,
// and so that gtest can compare and print it.
std::vector<size_t> Values(const Core::ArraySizeT& array) { return std::vector<size_t>(array.begin(), array.end()); }

/// The controls' view of the core: the model's database, nothing else.
class ControlsHost : public UI::Controls::IControlsHost
{
public:
    // May answer null: the test for printing and comparing sets the database to null so that
    // painted rows are not completed from it.
    Core::DataBaseProvider* GetDataBaseProvider() override { return database; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool) const override { return path; }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}

    Core::DataBaseProvider* database = nullptr;
};

/// A navigator page's controller over a real list model and the real database: it re-reads
/// the stored offers in the order asked for and records what the view asks of it.
class ControlerDouble : public Core::IItemsViewControler
{
public:
    explicit ControlerDouble(Core::DataBaseProvider& database) : m_database(database) {}

    bool IsSupportFavorite() const override { return true; }
    CatalogItems* GetItemsView() const override { return hasList ? &items : nullptr; }
    // Refills the list in place, so the view keeps its pointer to the list while the rows in it
    // are replaced. The sort field and direction are handed to the list before the query, and
    // SetReading brackets the whole refill. There is no early return in between, so a failed query
    // also ends the reading state and is reported by the result.
    bool ReadStoredItems() override
    {
        SetReading(true);
        ++reads;
        items.ClearAll();
        items.SetSortedBy(GetSortedField());
        items.SetSortedAscending(IsAscending());
        // The order for sort keys other than date and price, such as SORT_NONE or SORT_YEAR:
        // newest first. The query appends catalogId, which gives offers with equal dates or prices
        // a fixed order; some tests store several offers with the very same time.
        wxString order = "dateCreated DESC";
        if (GetSortedField() == CatalogItems::SORT_DATE)
            order = IsAscending() ? "dateCreated" : "dateCreated DESC";
        else if (GetSortedField() == CatalogItems::SORT_PRICE)
            order = IsAscending() ? "price" : "price DESC";
        // Testing the bit instead of the whole value keeps an offer that is binned and also marked
        // read in the bin. A search request is a format string that receives the column to search,
        // here the mark in lower case, so a search in these tests matches marks and nothing else.
        // A filter set on the list does not enter the query.
        wxString where = bin ? "stateTypeId&2 = 2" : "stateTypeId&2 = 0";
        if (items.IsSearch())
            where += " AND " + wxString::Format(items.GetSearchRequest(), "lower(mark)");
        const bool read = m_database.GetCatalogItemsShort(
            "SELECT catalogId, dateCreated, price, manufactureDate, mileage, mark, model, zipCode, category, "
            "currencyId FROM CatalogItem WHERE " +
                where + " ORDER BY " + order + ", catalogId",
            &items);
        SetReading(false);
        return read;
    }
    // Records ids and rows, notes whether the application's lock was free during the call, and
    // answers with accept. The database is not touched: a deleted offer is still stored and would
    // be listed again by the next ReadStoredItems.
    bool DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT& rows) override
    {
        deleted.push_back(Values(ids));
        deletedRows.push_back(Values(rows));
        // Whether another thread could take the application's lock meanwhile.
        std::atomic<bool> taken{false};
        // The attempt needs a thread of its own, because a critical section lets the thread that
        // already holds it enter again, so trying here would succeed even with the lock held. With
        // no lock set the result stays false, which reads the same as a held lock.
        std::thread other([&] { taken = lock && lock->TryEnter(); });
        // Joining first makes the result final before it is read and recorded.
        other.join();
        if (taken)
            lock->Leave();
        lockFree.push_back(taken);
        return accept;
    }
    // Records the ids and leaves the stored state alone, as DeleteItems does; the rows are not
    // recorded.
    bool RestoreItems(Core::ArraySizeT& ids, Core::ArraySizeT&) override
    {
        restored.push_back(Values(ids));
        return accept;
    }
    wxDateTime GetLastSearch() const override { return lastSearch; }
    CatalogItem* ReadCatalog(size_t id) override
    {
        // The id is noted before the optional re-read, so the request that replaced the list is
        // itself counted. The re-read imitates a list exchanged while the view walks through it:
        // whatever the view held of the old rows no longer belongs to the list.
        readCatalog.push_back(id);
        if (rereadOnReadCatalog)
            ReadStoredItems();
        // Released from its smart pointer, the offer has no owner here any more; the caller has to
        // take it over.
        return m_database.GetCatalogItemById(id).release();
    }

    // Mutable because the const GetItemsView hands out a pointer through which the view changes
    // the list.
    mutable CatalogItems items;
    bool hasList = true;
    bool bin = false;
    bool accept = true;
    // Makes ReadCatalog refill the list before it answers, for the pass that must stop when its
    // list is exchanged.
    bool rereadOnReadCatalog = false;
    int reads = 0;
    // Points at the lock in the fixture's views host. The fixture declares that host before the
    // controller and resets the controller in its destructor, so the pointer stays good for the
    // controller's whole life.
    wxCriticalSection* lock = nullptr;
    std::vector<std::vector<size_t>> deleted;
    // Positions in the full list, in which the rows of closed groups count too, and not positions
    // on the screen.
    std::vector<std::vector<size_t>> deletedRows;
    std::vector<std::vector<size_t>> restored;
    // One entry per DeleteItems call: true when another thread could enter the lock, false when it
    // was held.
    std::vector<bool> lockFree;
    std::vector<size_t> readCatalog;
    wxDateTime lastSearch;

private:
    // Belongs to the model, so the controller must be gone before the model is stopped.
    Core::DataBaseProvider& m_database;
};

/// What the offer screen hears from its list.
struct ListEvent
{
    wxString text;
    // The number given with the selection: SendSelectEvent(2) arrives here as 2, Ctrl+A as 0.
    long extra = 0;
    // Points at the offer in the list and is not owned. It can be compared or read only as long as
    // the list has not been refilled since the event.
    CatalogItem* offer = nullptr;
    bool mainThread = false;
};

/// The offer screen around the view: records the selection events, the caption-button
/// reports and the screen calls.
class ScreenPanel : public wxPanel, public UI::IMessagesScreen
{
public:
    explicit ScreenPanel(wxWindow* parent) : wxPanel(parent, 4321)
    {
        // Command events climb from a window to its parents, so binding on the panel is enough to
        // hear the view inside it. The thread is noted in the handler itself, which is what lets a
        // test prove that a worker's event was handled on the main thread.
        Bind(wxEVT_LISTBOX,
             [this](wxCommandEvent& event)
             {
                 selections.push_back({event.GetString(), event.GetExtraLong(),
                                       static_cast<CatalogItem*>(event.GetClientData()), wxIsMainThread()});
             });
        // Stores a copy of the states, because the pointer in the event is not ours to keep after
        // the handler returns.
        Bind(UI::wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, [this](wxCommandEvent& event)
             { states.push_back(*static_cast<UI::ExtendedButtonStateHash*>(event.GetClientData())); });
        Bind(UI::wxEVT_MINIMIZE_DETAIL_EVENT, [this](wxCommandEvent&) { calls.push_back("minimize"); });
        Bind(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, [this](wxCommandEvent&) { calls.push_back("favourites"); });
        Bind(UI::Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, [this](UI::Controls::ToolBarEvent& event)
             { calls.push_back(wxString::Format("tool %d", event.GetId())); });
    }

    void DoPrint() override { calls.push_back("print"); }
    void DoCompare() override { calls.push_back("compare"); }
    void UpdateStatistic() override { calls.push_back("statistic"); }

    std::vector<ListEvent> selections;
    std::vector<UI::ExtendedButtonStateHash> states;
    // One log for calls and events alike, so a test sees their order as well as their number;
    // comparing it with a whole expected vector also catches an extra call.
    std::vector<wxString> calls;
};

/// The view with its context menu recorded instead of shown.
class TestView : public MessagesView
{
public:
    using MessagesView::MessagesView;

    std::vector<wxString> shownMenu;

protected:
    // Nothing is popped up, because a real menu would wait for the user and hold up the test.
    // Separators become "-" and disabled entries get " (off)" appended, so one vector of strings
    // describes the entries, their order and their state. The record is cleared first and thus
    // describes the last menu alone.
    void ShowContextMenu(wxMenu* menu, const wxPoint&) override
    {
        shownMenu.clear();
        for (const wxMenuItem* item : menu->GetMenuItems())
            shownMenu.push_back(item->IsSeparator() ? wxString("-")
                                                    : item->GetItemLabelText() + (item->IsEnabled() ? "" : " (off)"));
    }
};

class MessagesViewTest : public GuiTest
{
protected:
    // Builds the surroundings from the inside out: model and database, the two hosts, the
    // currency, the controller, and last the windows, whose code reaches the database and the lock
    // through the hosts. The checks here are EXPECT, since gtest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    MessagesViewTest()
    {
        m_models.Start();
        EXPECT_TRUE(Model().InitDB("dravnel.db"));
        EXPECT_TRUE(Model().LoadFavoriteFolders());
        m_viewsHost.model = &Model();
        UI::IOfferViewsHost::Set(&m_viewsHost);
        m_controlsHost.database = Model().GetDataBaseProvider();
        UI::Controls::IControlsHost::Set(&m_controlsHost);
        // Prices stored by the fixture use the same currency, so the footer's figures are the
        // stored prices without conversion.
        Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(currency);
        m_controler = std::make_unique<ControlerDouble>(*Model().GetDataBaseProvider());
        m_controler->lock = &m_viewsHost.lock;

        SetFrameClientSize(wxSize(900, 700));
        m_screen = new ScreenPanel(GetFrame());
        m_screen->SetSize(GetFrame()->GetClientSize());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_view = new TestView(m_screen);
        sizer->Add(m_view, 1, wxEXPAND);
        m_screen->SetSizer(sizer);
        m_screen->Layout();
        // The view asks this function for the time and gets the current m_now on every call, so a
        // test moves the view's clock just by changing m_now.
        m_view->SetClock([this] { return m_now; });
    }
    // Takes things down in the reverse direction: the windows go first, because the view still
    // refers to the controller and the hosts. Pump then lets pending work finish while the hosts
    // are still set. The controller goes before the model whose database it refers to, and the
    // singletons are dropped so that the next test does not inherit their contents.
    ~MessagesViewTest() override
    {
        // Destroys the view along with its parent, which is why a test may already have destroyed
        // the view itself and set m_view to null.
        m_screen->Destroy();
        Pump();
        UI::Controls::IControlsHost::Set(nullptr);
        UI::IOfferViewsHost::Set(nullptr);
        m_controler.reset();
        Core::FavoriteHash::Free();
        delete Core::Inform::GetInstance();
        m_models.Stop();
    }

    Core::ModelApp& Model() { return m_models.Model(); }
    Core::DataBaseProvider& Database() { return *Model().GetDataBaseProvider(); }

    /// Stores an offer and answers its id.
    size_t Store(double price, const wxDateTime& created, int state = CatalogItem::STATE_UNREAD,
                 const wxString& mark = "Skoda")
    {
        // Lives only for this call. What the tests look at afterwards is the list's own offer,
        // read back from the database, or the stored row, both found by the id that storing gave
        // this one.
        CatalogItem offer;
        offer.SetPageID(1);
        offer.SetGlobalPageId(1);
        offer.SetLangID(1);
        offer.SetStateTypeId(state);
        offer.SetDateCreated(created);
        offer.SetCurrencyId(currency);
        offer.SetPrice(price);
        offer.SetPriceText(wxString::Format("%.0f", price));
        offer.SetMark(mark);
        offer.SetModel("Octavia");
        offer.SetCategory("Estate");
        offer.SetShortIndex(new Core::ShortIndexStruct());
        EXPECT_TRUE(Database().AddCatalogItem(&offer));
        return offer.GetId();
    }

    /// Lists the stored offers in the kind's view, sorted as given.
    void Show(ItemsInGroupsBase::CatalogType type, CatalogItems::SORT_BY sort = CatalogItems::SORT_DATE)
    {
        // The user's earlier selections are over: reloads run again.
        m_now += wxTimeSpan::Seconds(1);
        // With the clock one second further, the timer finds the user quiet and ends the busy
        // state that clicks of an earlier round may have left. Note that m_now has moved after
        // Show: an offer stored at m_now before it is one second old afterwards.
        FireQuietTimer();
        // Must be set before the read, as it chooses between the binned and the other offers in
        // the query.
        m_controler->bin = type == ItemsInGroupsBase::CATALOG_BIN;
        m_controler->SetSortedField(sort, false);
        m_controler->ReadStoredItems();
        m_view->SetType(type);
        m_view->SetControler(m_controler.get());
        // The second argument asks for a reset, which goes through even while the view counts the
        // user as active; a plain reload would be skipped then.
        m_view->UpdateList(0, true);
        Settle(m_view);
    }

    CatalogItems& Items() { return m_controler->items; }
    /// The full-list row of the listed offer with the id.
    size_t RowOf(size_t id)
    {
        // Counts headings and the rows of closed groups too, so the result fits DeleteMessage and
        // RestoreMessage as used here. A heading has no offer, hence the group check before the
        // offer is asked for its id.
        for (size_t row = 0; row < Items().GetCount(); ++row)
            if (!Items()[row]->IsGroup() && Items()[row]->GetItem()->GetCatalogItem()->GetId() == id)
                return row;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the test runs on with row 0.
        ADD_FAILURE() << "offer " << id << " is not listed";
        return 0;
    }
    UI::Controls::MessageListBox* Body() { return m_view->GetBody(); }

    /// Clicks a displayed row of the body, with the modifiers held.
    void ClickRow(size_t row, int modifiers = 0)
    {
        // Only a row on screen has a rectangle to click into, so the row is scrolled into view
        // first, and Pump lets the scrolling take effect before the rectangle is read.
        Body()->ScrollToRow(row);
        Pump();
        const wxRect shown = Body()->GetItemRect(row);
        ASSERT_FALSE(shown.IsEmpty()) << "row " << row << " is not shown";
        // Clicks at half the row's height but never more than 12 pixels below its top: a row 20
        // pixels high is hit at 10, one 60 high at 12.
        Click(Body(), wxPoint(shown.x + 120, shown.y + std::min(shown.height / 2, 12)), wxMOUSE_BTN_LEFT, modifiers);
        Pump();
    }

    /// Selects displayed rows and reports the selection as the body reports a user's.
    void SelectRows(const std::vector<size_t>& rows)
    {
        // The old selection goes first, so the rows given are the whole selection afterwards. The
        // view learns of it through the single event sent below, whatever the number of rows,
        // which makes it one user action.
        Body()->DeselectAll();
        for (size_t row : rows)
            Body()->Select(row, true);
        wxCommandEvent event(wxEVT_LISTBOX, Body()->GetId());
        event.SetEventObject(Body());
        // The event carries the last row given, or -1 for an empty selection.
        event.SetInt(rows.empty() ? -1 : static_cast<int>(rows.back()));
        Body()->GetEventHandler()->ProcessEvent(event);
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(rows.size(), m_view->GetSelectedCount());
    }

    void RightClick(const wxPoint& point)
    {
        // The event is handled before this returns, so the recorded menu can be checked on the
        // next line. A click made through Click goes through the event queue and needs a wait.
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetPosition(point);
        event.SetEventObject(Body());
        Body()->GetEventHandler()->ProcessEvent(event);
    }

    void ClickColumn(int column)
    {
        // Handled at once as well: when this returns, the re-read and the new arrows can be
        // checked.
        wxListEvent event(wxEVT_LIST_COL_CLICK, m_view->GetId());
        event.m_col = column;
        event.SetEventObject(m_view);
        m_view->GetEventHandler()->ProcessEvent(event);
    }

    void Key(int code, bool control)
    {
        // Handed straight to the body, so it needs no keyboard focus. The test that types through
        // the simulator covers the path through the focused window.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetControlDown(control);
        event.SetEventObject(Body());
        Body()->GetEventHandler()->ProcessEvent(event);
    }

    void FireQuietTimer()
    {
        // Calls the handler directly, so whether the view is quiet depends on m_now alone and not
        // on how long the test really took.
        wxTimerEvent event(m_timer);
        m_view->OnTimer(event);
    }

    static constexpr int currency = 800;
    /// Never started: only the source of the timer events the test hands the view.
    wxTimer m_timer;
    ModelHolder m_models;
    ModelViewsHost m_viewsHost;
    ControlsHost m_controlsHost;
    std::unique_ptr<ControlerDouble> m_controler;
    ScreenPanel* m_screen = nullptr;
    // Owned by its parent window. Tests that destroy the view have to set this to a new view or to
    // null.
    TestView* m_view = nullptr;
    // The time the view sees. It stands still unless a test or Show moves it.
    wxDateTime m_now = wxDateTime::Now();
};

TEST_F(MessagesViewTest, TwoHundredOffersInDateGroups)
{
    const wxDateTime now = wxDateTime::Now();
    const char* marks[] = {"Skoda", "Audi", "Volkswagen", "Opel", "Ford"};
    // Spreads the offers over 199 * 5 = 995 hours, about 41 days, so that several date groups
    // arise. The prices jump about: offer 51 costs 4000 + 20247 % 20000 = 4247, so the order by
    // price differs from the order by date.
    for (int i = 0; i < 200; ++i)
        Store(4000 + (i * 397) % 20000, now - wxTimeSpan::Hours(i * 5), CatalogItem::STATE_UNREAD, marks[i % 5]);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);

    ASSERT_GT(Items().GetGroups().GetCount(), 3u) << "offers of many days fall into several date groups";
    // As long as all groups are open, the full list and the displayed rows are equally long.
    EXPECT_EQ(Items().GetCount(), Items().GetGroupCount());
    EXPECT_EQ(200 + Items().GetGroups().GetCount(), m_view->GetItemCount());
    const Core::AggregateInformation& footer = m_view->GetAggregateFooter()->GetInformation();
    EXPECT_EQ(200, footer.count);
    EXPECT_TRUE(footer.valid);
    ASSERT_TRUE((*Items()[0]).IsGroup());
    // Row 0 is the first group's heading, so row 1 is the first offer.
    ClickRow(1);
    Body()->ScrollToRow(0);
    Shoot(GetFrame());

    // Two clicks on "Price": dearest first, the down arrow on "Price".
    ClickColumn(5);
    ClickColumn(5);
    EXPECT_EQ(2, m_view->GetColumnImage(5));
    Shoot(GetFrame());
}

TEST_F(MessagesViewTest, HeaderClicksSortAndMoveTheArrow)
{
    Store(5000, m_now);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA, CatalogItems::SORT_NONE);
    ASSERT_EQ(9u, m_view->GetColumnCount());
    wxListItem price;
    price.SetMask(wxLIST_MASK_TEXT);
    m_view->GetColumn(5, price);
    EXPECT_EQ("Price", price.GetText());

    struct Case
    {
        const char* name;
        std::vector<int> clicks;
        int sortKey;
        bool ascending;
        int arrowColumn;
        int arrowImage;
    };
    // The first click on Price sorts ascending with image 1, a second one turns it to descending
    // with image 2, and moving on to column 6 stays descending. Column 0 gives the sort key -1:
    // after one click on Price it ends descending, on a fresh view ascending.
    const Case cases[] = {
        {"price once", {5}, CatalogItems::SORT_PRICE, true, 5, 1},
        {"price twice", {5, 5}, CatalogItems::SORT_PRICE, false, 5, 2},
        {"! after a sorted column", {5, 0}, -1, false, 0, 2},
        {"! on an unsorted list", {0}, -1, true, 0, 1},
        {"another column keeps the direction", {5, 5, 6}, CatalogItems::SORT_YEAR, false, 6, 2},
    };
    for (const Case& c : cases)
    {
        // A fresh view each time: the sort state lives in the view.
        m_view->Destroy();
        m_view = new TestView(m_screen);
        m_screen->GetSizer()->Add(m_view, 1, wxEXPAND);
        m_view->SetControler(m_controler.get());
        m_view->UpdateList(0, true);
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(0, m_view->GetColumnImage(column)) << c.name << ": blank before the first click";
        // Taken after the first fill, so the difference counts the clicks alone: {5, 5} must add
        // two reads, one for each click.
        const int reads = m_controler->reads;
        for (int column : c.clicks)
            ClickColumn(column);
        EXPECT_EQ(reads + static_cast<int>(c.clicks.size()), m_controler->reads) << c.name;
        EXPECT_EQ(c.sortKey, m_view->GetSortKey()) << c.name;
        EXPECT_EQ(c.ascending, m_view->IsAscending()) << c.name;
        EXPECT_EQ(c.sortKey, m_controler->GetSortedField()) << c.name;
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(column == c.arrowColumn ? c.arrowImage : 0, m_view->GetColumnImage(column))
                << c.name << ", column " << column;
    }
}

TEST_F(MessagesViewTest, SingleSelectionRunsTheStateReportOnlyWhenSortedOrTheCountChanges)
{
    for (int i = 0; i < 3; ++i)
        Store(5000 + i, m_now - wxTimeSpan::Minutes(i));
    Show(ItemsInGroupsBase::CATALOG_CRITERIA, CatalogItems::SORT_NONE);
    ASSERT_EQ(-1, m_view->GetSortKey());

    // The count goes from 0 to 1, so the states are reported once. The next click leaves it at 1
    // and reports nothing, and the Ctrl click raises it to 2 and reports again.
    ClickRow(0);
    ASSERT_EQ(1u, m_screen->states.size());
    EXPECT_EQ(1u, m_view->GetLastSelectedCount());
    ClickRow(1);
    EXPECT_EQ(1u, m_screen->states.size()) << "another single selection with sort key -1";
    ClickRow(2, wxMOD_CONTROL);
    EXPECT_EQ(2u, m_screen->states.size()) << "the count changed";

    // Sorted while the user is active: the re-read rows are shown at once (5000 and
    // 5001, 5002 fall into two price bands).
    ClickColumn(5);
    ASSERT_EQ(Items().GetCount(), m_view->GetItemCount());
    ASSERT_FALSE(Items()[3]->IsGroup());
    // Drops the reports of the clicks before, so that the two expected below can come only from
    // the two clicks on sorted rows.
    m_screen->states.clear();
    ClickRow(1);
    ClickRow(3);
    EXPECT_EQ(2u, m_screen->states.size()) << "with a sort key every selection reports";
    ASSERT_FALSE(m_screen->selections.empty());
    EXPECT_EQ(Items()[3]->GetItem()->GetCatalogItem(), m_screen->selections.back().offer);
    EXPECT_TRUE(m_view->IsBusy()) << "the user is active until the quiet timer";
}

TEST_F(MessagesViewTest, FooterFiguresAndPriceBand)
{
    struct Case
    {
        const char* name;
        std::vector<double> prices;
        bool headingOnly;
        int64_t count;
        bool valid;
        double middle;
        double low;
        double high;
    };
    // The band reaches 30 percent and one more unit to either side of the mean: for 10000 that is
    // 10000 - 3000 - 1 = 6999 and 10000 + 3000 + 1 = 13001. With a mean of 0 only the unit is
    // left, -1 and 1. A list of headings has no offers to count, yet its figures are valid, unlike
    // those of an empty list.
    const Case cases[] = {
        {"mean of 10 000", {8000, 12000, 10000}, false, 3, true, 10000, 6999, 13001},
        {"empty list", {}, false, 0, false, 0, -1, 1},
        {"headings only", {}, true, 0, true, 0, -1, 1},
    };
    for (const Case& c : cases)
    {
        m_controler->items.ClearAll();
        for (double price : c.prices)
        {
            auto* offer = new CatalogItem();
            offer->SetId(static_cast<size_t>(price));
            offer->SetPrice(price);
            offer->SetCurrencyId(currency);
            offer->SetDateCreated(m_now);
            // Fills the list in memory, past the database, so the footer is tested with exactly
            // these prices.
            Items().Add(offer);
        }
        // Calls Add of the base array by name, because a bare heading is put in here and not an
        // offer.
        if (c.headingOnly)
            Items().ArrayItemOrGroupData::Add(new Core::ItemOrGroupData(new Core::GroupData(nullptr, "Date")));
        m_view->SetControler(m_controler.get());
        m_view->UpdateList(0, true);
        const Core::AggregateInformation& footer = m_view->GetAggregateFooter()->GetInformation();
        EXPECT_EQ(c.count, footer.count) << c.name;
        EXPECT_EQ(c.valid, footer.valid) << c.name;
        EXPECT_DOUBLE_EQ(c.middle, footer.middlePrice) << c.name;
        EXPECT_DOUBLE_EQ(c.low, Body()->GetMiddleLow()) << c.name;
        EXPECT_DOUBLE_EQ(c.high, Body()->GetMiddleHigh()) << c.name;
        m_controler->items.ClearAll();
    }
}

/// The footer's figures follow the list through merged offers, deletions, changed prices and
/// rates, a search and a filter: after every step they are the figures of the rows listed,
/// as counting the whole list gives them.
TEST_F(MessagesViewTest, FooterFiguresFollowEveryChangeOfTheList)
{
    using UI::Controls::SearchFilterStrip;
    const size_t skoda = Store(5000, m_now);
    const size_t audi = Store(7000, m_now - wxTimeSpan::Minutes(1), CatalogItem::STATE_UNREAD, "Audi");
    Store(9000, m_now - wxTimeSpan::Minutes(2));
    auto* panel = new UI::Controls::SearchFilterPanel(m_screen, wxID_ANY, wxDefaultPosition, wxSize(0, 30));
    m_screen->GetSizer()->Insert(0, panel, 0, wxEXPAND);
    panel->Hide();
    m_view->SetSearchFilter(panel);
    // The last search ran after every listed offer was found, and found nothing new.
    const wxDateTime searched = m_now + wxTimeSpan::Hours(2);
    m_controler->lastSearch = searched;
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    // One unit of currency 801 counts as half a unit of the displayed one; a later step changes
    // this rate.
    rates->SetRate(801, currency, 0.5);

    size_t nextId = 500000;
    // Puts an offer into the list's cache, where it waits for the next reload. It is never stored,
    // so the later search, which reads the database again, loses all offers parked so far. Ids run
    // from 500000 upwards in the order of the calls, which is how later steps name them.
    const auto park = [&](double price, const wxDateTime& created, int offerCurrency = currency)
    {
        auto* offer = new CatalogItem();
        offer->SetId(nextId);
        offer->SetPrice(price);
        offer->SetCurrencyId(offerCurrency);
        offer->SetDateCreated(created);
        Items().AddToCache(offer);
        return nextId++;
    };
    const auto send = [](wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    };
    size_t top = 0;
    size_t merged = 0;
    // A reload without a reset: it merges the waiting offers into the rows already listed and does
    // not read the database.
    const auto reload = [this] { m_view->UpdateList(0, false); };

    struct Step
    {
        const char* name;
        std::function<void()> act;
        int64_t count;
        double lowest;
        double middle;
        double highest;
    };
    // Each step builds on the list the one before left, so the order matters and an inserted step
    // changes the figures after it. The means are sum by count: 21000 / 3 = 7000 at first, 35000 /
    // 5 = 7000 after the two merged, 36000 / 6 = 6000 with the 1000 added.
    const Step steps[] = {
        {"read from the database", [] {}, 3, 5000, 7000, 9000},
        {"two offers merged",
         [&]
         {
             park(6000, m_now);
             park(8000, m_now);
             reload();
         },
         5, 5000, 7000, 9000},
        {"a new lowest and newest offer merged",
         [&]
         {
             // Newer than the other offers by an hour but still an hour before the time of the
             // search, so a footer that showed the newest creation time instead would be noticed.
             top = park(1000, m_now + wxTimeSpan::Hour());
             reload();
         },
         6, 1000, 6000, 9000},
        {"a middle offer deleted, then one merged",
         [&]
         {
             // Removes the 6000 and adds 12000: 36000 - 6000 + 12000 = 42000, and 42000 / 6 =
             // 7000. The lowest price stays, the highest moves to the new offer.
             m_view->DeleteMessage(RowOf(500000));
             park(12000, m_now);
             reload();
         },
         6, 1000, 7000, 12000},
        {"the highest and the newest deleted, then one merged",
         [&]
         {
             // Both ends of the price range leave at once, so lowest and highest cannot just be
             // kept. Left are 5000, 7000, 9000 and 8000; with 3000 that makes 32000 / 5 = 6400.
             m_view->DeleteMessage(RowOf(500003));
             m_view->DeleteMessage(RowOf(top));
             park(3000, m_now);
             reload();
         },
         5, 3000, 6400, 9000},
        {"a listed price changed through the view, then one merged",
         [&]
         {
             m_view->ChangeListedOffer(*Items().Find(audi), [](CatalogItem& offer) { offer.SetPrice(14000); });
             park(2000, m_now);
             reload();
         },
         6, 2000, 6833.333333333333, 14000},
        {"a listed price changed behind the view, a reload without new offers",
         [&]
         {
             // The view is not told of this change, so the reload has to notice it by itself: the
             // sum falls from 41000 to 35000, and 35000 / 6 is 5833.33. The highest price falls
             // back from 14000 to 9000.
             Items().Find(audi)->SetPrice(8000);
             reload();
         },
         6, 2000, 5833.333333333333, 9000},
        {"a listed price changed behind the view while one merged, then a reload without new offers",
         [&]
         {
             // The first reload sees a new offer and a changed price together, the second sees
             // nothing new. Both must end at 35000 + 600 + 3000 = 38600 over 7 offers.
             Items().Find(audi)->SetPrice(8600);
             merged = park(3000, m_now);
             reload();
             reload();
         },
         7, 2000, 38600.0 / 7, 9000},
        {"that one deleted and the price changed back behind the view",
         [&]
         {
             m_view->DeleteMessage(RowOf(merged));
             Items().Find(audi)->SetPrice(8000);
             reload();
         },
         6, 2000, 5833.333333333333, 9000},
        {"an offer in another currency merged",
         [&]
         {
             // At a rate of 0.5 the 4000 count as 2000: 35000 + 2000 = 37000, divided by 7.
             park(4000, m_now, 801);
             reload();
         },
         7, 2000, 5285.714285714285, 9000},
        {"its currency's rate changed, then one merged",
         [&]
         {
             // The offer merged before is now worth 1000 instead of 2000, so prices already added
             // up have to be converted again: 35000 + 1000 + 1000 = 37000, divided by 8, is 4625.
             rates->SetRate(801, currency, 0.25);
             park(1000, m_now);
             reload();
         },
         8, 1000, 4625, 9000},
        {"an offer in a currency without a known rate merged: counted, its price left out",
         [&]
         {
             // The count rises to 9 while the mean remains 37000 / 8 = 4625: the mean is divided
             // by the number of offers with a usable price and not by the count shown.
             park(900, m_now, 802);
             reload();
         },
         9, 1000, 4625, 9000},
        {"a search for Audi",
         [&]
         {
             // The search reads the database, where Audi still costs 7000; the prices changed in
             // earlier steps were changed in memory only.
             Key(WXK_CONTROL_F, true);
             panel->GetSearchBox()->SetValue("audi");
             send(panel->GetSearchBox(), wxEVT_TEXT_ENTER);
         },
         1, 7000, 7000, 7000},
        {"the search cleared", [&] { send(panel->FindWindow(SearchFilterStrip::ID_SEARCH_RESET), wxEVT_BUTTON); }, 3,
         5000, 7000, 9000},
        {"a filter applied",
         [&]
         {
             // The filter reads the list again but does not narrow it here, since the controller
             // double leaves the filter out of its query. All three stored offers remain, although
             // none was stored as read.
             m_view->ShowFilter();
             panel->GetStateBox()->SetStringSelection("Read");
             wxCommandEvent apply(wxEVT_BUTTON, SearchFilterStrip::ID_APPLY);
             m_view->GetEventHandler()->ProcessEvent(apply);
         },
         3, 5000, 7000, 9000},
        {"one merged under the filter",
         [&]
         {
             park(11000, m_now);
             reload();
         },
         4, 5000, 8000, 11000},
    };
    for (const Step& step : steps)
    {
        step.act();
        const Core::AggregateInformation& footer = m_view->GetAggregateFooter()->GetInformation();
        EXPECT_EQ(step.count, footer.count) << step.name;
        EXPECT_DOUBLE_EQ(step.lowest, footer.minimumPrice) << step.name;
        EXPECT_DOUBLE_EQ(step.middle, footer.middlePrice) << step.name;
        EXPECT_DOUBLE_EQ(step.highest, footer.maximumPrice) << step.name;
        // When the search ran, as the page says: never the newest offer's creation time.
        EXPECT_EQ(searched, footer.lastSearch) << step.name;
        EXPECT_TRUE(footer.valid) << step.name;
        // For a mean of 7000 the band is 2100, and its lower end 7000 - 2100 - 1 = 4899.
        const double band = footer.middlePrice * 0.3;
        EXPECT_DOUBLE_EQ(footer.middlePrice - band - 1, Body()->GetMiddleLow()) << step.name;
    }
    EXPECT_EQ(skoda, Items().Find(skoda)->GetId());

    // A later search that found nothing new shows without a reload of the list.
    const wxDateTime later = searched + wxTimeSpan::Minutes(5);
    m_controler->lastSearch = later;
    m_view->UpdateLastSearch();
    EXPECT_EQ(later, m_view->GetAggregateFooter()->GetInformation().lastSearch);
    // The rates live in a singleton; without this the rate of currency 801 would still be set in
    // the tests that follow.
    Core::ExchangeRateInfo::Free();
}

// After a start, until the engine had run the list's search, and in the lists no search
// fills (favourites, bin, a seller's offers), "Last Search:" showed "-" over listed offers.
// It shows the newest creation time of the listed offers then, following the list, until
// the engine knows when the search ran.
TEST_F(MessagesViewTest, FooterTimeIsTheNewestListedOfferUntilTheEngineKnowsWhenTheSearchRan)
{
    // A fixed time instead of the current one, so the expected times are the same on each run.
    const wxDateTime base(1, wxDateTime::Mar, 2026, 12, 0, 0);
    Store(5000, base - wxTimeSpan::Hours(3));
    Store(7000, base);
    Store(9000, base - wxTimeSpan::Hours(1));
    // No run of the search since the start.
    m_controler->lastSearch = wxDateTime();
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    const UI::Controls::AggregateFooterCtrl* footer = m_view->GetAggregateFooter();
    // Reads the text of the footer's first entry afresh on each call, so the test checks what the
    // user sees as well as the value behind it.
    const auto shown = [footer] { return footer->GetItems().front().second; };
    EXPECT_EQ(base, footer->GetInformation().lastSearch);
    EXPECT_EQ(base.Format("%c"), shown());

    auto* newer = new CatalogItem();
    newer->SetId(600000);
    newer->SetPrice(6000);
    newer->SetCurrencyId(currency);
    newer->SetDateCreated(base + wxTimeSpan::Minutes(30));
    Items().AddToCache(newer);
    m_view->UpdateList(0, false);
    EXPECT_EQ(base + wxTimeSpan::Minutes(30), footer->GetInformation().lastSearch) << "a newer offer merged";

    size_t row = 0;
    while (row < Items().GetCount() &&
           (Items()[row]->IsGroup() || Items()[row]->GetItem()->GetCatalogItem()->GetId() != 600000))
        ++row;
    ASSERT_LT(row, Items().GetCount());
    m_view->DeleteMessage(row);
    // A plain reload after the deletion, to show that the time of the removed offer does not come
    // back.
    m_view->UpdateList(0, false);
    EXPECT_EQ(base, footer->GetInformation().lastSearch) << "the newest deleted";

    // The engine's first run: its time from then on.
    const wxDateTime searched = base + wxTimeSpan::Hours(5);
    m_controler->lastSearch = searched;
    m_view->UpdateLastSearch();
    EXPECT_EQ(searched, footer->GetInformation().lastSearch);
    EXPECT_EQ(searched.Format("%c"), shown());
}

TEST(ExactSum, TheSumOfTheValuesPresentWhateverTheOrder)
{
    struct Case
    {
        const char* name;
        std::vector<double> added;
        std::vector<double> taken;
        double sum;
    };
    // The results are compared for exact equality, not within a tolerance. Adding 0.1, 0.2 and 0.3
    // in turn as doubles gives 0.6000000000000001, in the other order 0.6. Near 1e16 doubles lie 2
    // apart, so a plain sum would lose both ones and end at 0 instead of 2.
    const Case cases[] = {
        {"nothing", {}, {}, 0.0},
        {"tenths that naive summing rounds", {0.1, 0.2, 0.3}, {}, 0.6},
        {"tenths in another order", {0.3, 0.2, 0.1}, {}, 0.6},
        {"a large value swallowing small ones", {1e16, 1.0, 1.0, -1e16}, {}, 2.0},
        {"values taken away again", {0.1, 0.2, 0.3, 1e16}, {1e16, 0.2}, 0.4},
        {"everything taken away", {1234.5, 0.7}, {0.7, 1234.5}, 0.0},
        {"prices in a display currency",
         {9999.99 * 0.0123, 15000 * 0.0123, 7450.5 * 0.0123},
         {15000 * 0.0123},
         9999.99 * 0.0123 + 7450.5 * 0.0123},
    };
    for (const Case& c : cases)
    {
        UI::ExactSum sum;
        for (double value : c.added)
            sum.Add(value);
        // Values are taken away in an order other than the one they were added in, which a sum of
        // rounded steps would not survive exactly.
        for (double value : c.taken)
            sum.Subtract(value);
        EXPECT_EQ(c.sum, sum.GetValue()) << c.name;
    }
}

TEST_F(MessagesViewTest, ReloadsWaitForQuietAndTheQuietTimerReloadsOnlyForWaitingOffers)
{
    Store(5000, m_now);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    const size_t rows = m_view->GetItemCount();
    const auto scroll = [this]
    {
        // Scrolling counts as user activity and starts the quiet period again.
        wxScrollWinEvent event(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
        event.SetEventObject(Body());
        Body()->GetEventHandler()->ProcessEvent(event);
    };
    // Places an offer in the cache, the way a new result waits to be listed, and leaves the reload
    // to the test.
    const auto cacheOne = [this]
    {
        auto* offer = new CatalogItem();
        offer->SetId(999999);
        offer->SetPrice(7000);
        offer->SetCurrencyId(currency);
        offer->SetDateCreated(m_now);
        Items().AddToCache(offer);
    };

    scroll();
    ASSERT_TRUE(m_view->IsBusy());
    cacheOne();
    m_now += wxTimeSpan::Milliseconds(100);
    m_view->UpdateList(0, false);
    EXPECT_EQ(rows, m_view->GetItemCount()) << "a reload 100 ms after a scroll is skipped";
    FireQuietTimer();
    EXPECT_TRUE(m_view->IsBusy()) << "100 ms is not quiet yet";

    // Now 600 ms have passed since the scroll, which is long enough, while the 100 ms before were
    // not. The same timer call that ends the busy state also brings in the offer whose reload was
    // skipped.
    m_now += wxTimeSpan::Milliseconds(500);
    FireQuietTimer();
    EXPECT_FALSE(m_view->IsBusy());
    EXPECT_EQ(rows + 1, m_view->GetItemCount()) << "the waiting offer came in";

    // Quiet again with nothing waiting: the timer reloads nothing, so the footer keeps
    // the figures of the last reload although a price changed since.
    const double middle = m_view->GetAggregateFooter()->GetInformation().middlePrice;
    // Changes a listed price without telling the view. The mean of 5000 and 7000 is 6000; a reload
    // would make it (5000 + 100000) / 2 = 52500, so the footer betrays whether one took place.
    Items().Find(999999)->SetPrice(100000);
    scroll();
    m_now += wxTimeSpan::Milliseconds(600);
    FireQuietTimer();
    EXPECT_FALSE(m_view->IsBusy());
    EXPECT_DOUBLE_EQ(middle, m_view->GetAggregateFooter()->GetInformation().middlePrice)
        << "no reload without waiting offers";
    m_view->UpdateList(0, false);
    EXPECT_NE(middle, m_view->GetAggregateFooter()->GetInformation().middlePrice) << "a reload would have shown it";
}

TEST_F(MessagesViewTest, ANodeOpenedRightAfterAClickShowsItsOwnRowsAndFooter)
{
    for (double price : {5000, 6000, 7000})
        Store(price, m_now);
    Store(9000, m_now, CatalogItem::STATE_BIN);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ASSERT_EQ(3, m_view->GetAggregateFooter()->GetInformation().count);

    // A click on an offer, and at once another node opened: its page re-reads the list and
    // reloads it with a reset.
    SelectRows({1});
    ASSERT_TRUE(m_view->IsBusy());
    // Imitates a switch to another node: the list is refilled with the one binned offer while the
    // view still counts the user as active. The reset must go through all the same, or the view
    // would show its old rows over the new list.
    m_controler->bin = true;
    m_controler->ReadStoredItems();
    m_view->UpdateList(0, true);
    EXPECT_FALSE(m_view->IsBusy());
    EXPECT_EQ(Items().GetGroupCount(), m_view->GetItemCount());
    EXPECT_EQ(1, m_view->GetAggregateFooter()->GetInformation().count);
    EXPECT_DOUBLE_EQ(9000, m_view->GetAggregateFooter()->GetInformation().maximumPrice);
}

TEST_F(MessagesViewTest, TheFooterCountsWhatIsListedAtOnceWhenRowsLeaveTheList)
{
    struct Case
    {
        const char* name;
        ItemsInGroupsBase::CatalogType type;
        int state;
        // A lambda, not a pointer to the member: GCC 12's undefined-behaviour check reports a
        // call through such a pointer made in a test body as a call of the wrong type.
        std::function<void(MessagesView&, size_t)> remove;
    };
    const Case cases[] = {
        {"deleting", ItemsInGroupsBase::CATALOG_CRITERIA, CatalogItem::STATE_UNREAD,
         [](MessagesView& view, size_t row) { view.DeleteMessage(row); }},
        {"restoring from the bin", ItemsInGroupsBase::CATALOG_BIN, CatalogItem::STATE_BIN,
         [](MessagesView& view, size_t row) { view.RestoreMessage(row); }},
    };
    for (const Case& test : cases)
    {
        std::map<double, size_t> ids;
        // The second round stores binned offers next to the three of the first, which are still in
        // the database because the controller double deletes nothing. They do not disturb the
        // count of 3, since the bin lists only offers with the bin bit.
        for (double price : {5000, 7000, 9000})
            ids[price] = Store(price, m_now - wxTimeSpan::Minutes(static_cast<long>(price / 1000)), test.state);
        Show(test.type);
        // Taken once and read again after each removal, so the view has to update this same
        // object.
        const Core::AggregateInformation& footer = m_view->GetAggregateFooter()->GetInformation();
        ASSERT_EQ(3, footer.count) << test.name;

        // A price in the middle leaves: the figures follow; then the highest: counted afresh.
        test.remove(*m_view, RowOf(ids[7000]));
        EXPECT_EQ(2, footer.count) << test.name;
        EXPECT_DOUBLE_EQ(5000, footer.minimumPrice) << test.name;
        EXPECT_DOUBLE_EQ(7000, footer.middlePrice) << test.name;
        EXPECT_DOUBLE_EQ(9000, footer.maximumPrice) << test.name;
        // After 7000 left, the mean of 5000 and 9000 was still 7000. Now the highest price goes,
        // and the new highest, 5000, can only be found among the rows that remain.
        test.remove(*m_view, RowOf(ids[9000]));
        EXPECT_EQ(1, footer.count) << test.name;
        EXPECT_DOUBLE_EQ(5000, footer.maximumPrice) << test.name;
        test.remove(*m_view, RowOf(ids[5000]));
        EXPECT_EQ(0, footer.count) << test.name;
    }
}

TEST_F(MessagesViewTest, StuckPassRereadsOffersAskedMoreThanNinetySecondsAgo)
{
    struct Case
    {
        const char* name;
        int secondsAgo; // -1: the request time is unset
        bool refreshing;
        bool reread;
    };
    // The limit is passed only by more than 90 seconds, so 91 is read again and 90 is not. An
    // unset time counts as stuck. Without a refresh under way even 200 seconds do not matter.
    const Case cases[] = {
        {"91 s", 91, true, true},
        {"90 s", 90, true, false},
        {"unset time", -1, true, true},
        {"no refresh under way", 200, false, false},
    };
    std::vector<size_t> ids;
    for (size_t i = 0; i < std::size(cases); ++i)
        ids.push_back(Store(1000 + i, m_now - wxTimeSpan::Minutes(static_cast<long>(i))));
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        CatalogItem* offer = Items().Find(ids[i]);
        ASSERT_NE(nullptr, offer);
        offer->SetProgressStateId(cases[i].refreshing ? CatalogItem::PROGRESS_IN_PROCESS : 0);
        offer->SetRefreshStarted(cases[i].secondsAgo < 0 ? wxDateTime()
                                                         : m_now - wxTimeSpan::Seconds(cases[i].secondsAgo));
        // A price that was never stored marks the row. An offer read again gets its stored price
        // of 1000 + i back, an untouched one keeps the 1.
        offer->SetPrice(1);
    }
    wxTimerEvent tick(m_timer);
    m_view->OnStuckTimer(tick);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const bool asked = std::find(m_controler->readCatalog.begin(), m_controler->readCatalog.end(), ids[i]) !=
                           m_controler->readCatalog.end();
        EXPECT_EQ(cases[i].reread, asked) << cases[i].name;
        EXPECT_DOUBLE_EQ(cases[i].reread ? 1000.0 + i : 1.0, Items().Find(ids[i])->GetPrice()) << cases[i].name;
    }

    // A controller that re-reads its list meanwhile ends the pass.
    m_controler->readCatalog.clear();
    m_controler->rereadOnReadCatalog = true;
    // All four offers are now stuck, so a pass that ran on would ask for four. The first request
    // refills the list, and the pass must stop there with a single id recorded.
    for (size_t id : ids)
    {
        Items().Find(id)->SetProgressStateId(CatalogItem::PROGRESS_IN_PROCESS);
        Items().Find(id)->SetRefreshStarted(wxDateTime());
    }
    m_view->OnStuckTimer(tick);
    EXPECT_EQ(1u, m_controler->readCatalog.size());
}

TEST_F(MessagesViewTest, ContextMenuEntriesFollowTheListKindAndSelection)
{
    const size_t read = Store(5000, m_now, CatalogItem::STATE_READ);
    Store(6000, m_now - wxTimeSpan::Minutes(1), CatalogItem::STATE_UNREAD);
    Store(7000, m_now - wxTimeSpan::Minutes(2), CatalogItem::STATE_BIN);
    (void)read;
    struct Case
    {
        const char* name;
        ItemsInGroupsBase::CatalogType type;
        std::vector<size_t> rows;
        std::vector<wxString> menu;
    };
    // Row 0 is the heading, row 1 the read offer and row 2 the unread one. An entry for marking is
    // enabled when the selection holds at least one offer it would change, so a mixed selection
    // enables both. Comparing needs two offers; the bin has a menu of its own.
    const Case cases[] = {
        {"bin, nothing selected", ItemsInGroupsBase::CATALOG_BIN, {}, {"Delete (off)", "Restore (off)"}},
        {"bin, one offer", ItemsInGroupsBase::CATALOG_BIN, {1}, {"Delete", "Restore"}},
        {"results, nothing selected",
         ItemsInGroupsBase::CATALOG_CRITERIA,
         {},
         {"Mark as new (off)", "Mark as read (off)", "-", "Print (off)", "Compare (off)", "-", "Delete (off)"}},
        {"results, read and unread",
         ItemsInGroupsBase::CATALOG_CRITERIA,
         {1, 2},
         {"Mark as new", "Mark as read", "-", "Print", "Compare", "-", "Delete"}},
        {"results, one offer",
         ItemsInGroupsBase::CATALOG_CRITERIA,
         {2},
         {"Mark as new (off)", "Mark as read", "-", "Print", "Compare (off)", "-", "Delete"}},
    };
    for (const Case& c : cases)
    {
        Show(c.type);
        // The view is shared by the cases, and a case without rows does not go through SelectRows,
        // so the selection of the case before has to be cleared here.
        m_view->DeselectAll();
        if (!c.rows.empty())
            SelectRows(c.rows);
        // A right click on a group heading keeps the selection.
        RightClick(wxPoint(200, 5));
        EXPECT_EQ(c.menu, m_view->shownMenu) << c.name;
        EXPECT_EQ(c.rows.size(), m_view->GetSelectedCount()) << c.name;
    }
}

TEST_F(MessagesViewTest, DeletingHeadingsOfClosedAndOpenGroups)
{
    // Four offers today and one a year ago: two date groups.
    std::vector<size_t> today;
    for (int i = 0; i < 4; ++i)
        today.push_back(Store(5000 + i, m_now - wxTimeSpan::Minutes(i)));
    Store(9000, m_now - wxTimeSpan::Days(400));
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ASSERT_TRUE(Items()[0]->IsGroup());
    ASSERT_EQ(4u, Items()[0]->GetGroup()->GetItemsCount());

    // An open heading alone gives nothing to delete.
    SelectRows({0});
    m_view->DeleteSelectedMessages();
    EXPECT_TRUE(m_controler->deleted.empty());
    // Two headings and five offers.
    EXPECT_EQ(7u, m_view->GetItemCount());

    // Closed, the heading stands for its four offers.
    Items()[0]->GetGroup()->Open(false);
    // Opening or closing a group in the data does not tell the view, which needs the new number of
    // rows: 7 less the 4 hidden offers is 3.
    m_view->SetItemCount(Items().GetGroupCount());
    ASSERT_EQ(3u, m_view->GetItemCount());
    SelectRows({0});
    m_view->DeleteSelectedMessages();
    ASSERT_EQ(1u, m_controler->deleted.size());
    // The order in which the ids are handed over is not part of the rule, so both sides are sorted
    // before they are compared.
    std::vector<size_t> ids = m_controler->deleted[0];
    std::sort(ids.begin(), ids.end());
    std::sort(today.begin(), today.end());
    EXPECT_EQ(today, ids);
    // The hidden offers are named by their places in the full list, rows 1 to 4, although the
    // screen shows only their heading.
    EXPECT_EQ((std::vector<size_t>{1, 2, 3, 4}), m_controler->deletedRows[0]);
    EXPECT_EQ(2u, m_view->GetItemCount()) << "the closed group's one row went";
    EXPECT_EQ((std::vector<bool>{false}), m_controler->lockFree) << "the application's lock is held";
    // Freezing and thawing during the deletion must balance, or the list would stay unpainted.
    EXPECT_FALSE(m_view->IsFrozen());
}

TEST_F(MessagesViewTest, RefusedDeleteLeavesTheListAndRowButtonsDeleteOneOffer)
{
    const size_t first = Store(5000, m_now);
    Store(6000, m_now - wxTimeSpan::Minutes(1));
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    const size_t rows = m_view->GetItemCount();

    m_controler->accept = false;
    size_t row = 1;
    // The event carries a pointer to the row, as the buttons in a row send it. Nothing is selected
    // here: the row given decides which offer is deleted.
    UI::Controls::SendItemEvent(Body(), Body(), UI::Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT, &row);
    EXPECT_EQ((std::vector<std::vector<size_t>>{{first}}), m_controler->deleted);
    // The controller was asked but refused, so the row must stay; a view that removed it first
    // would show 1 row less.
    EXPECT_EQ(rows, m_view->GetItemCount());

    m_controler->accept = true;
    UI::Controls::SendItemEvent(Body(), Body(), UI::Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT, &row);
    EXPECT_EQ(rows - 1, m_view->GetItemCount());
}

TEST_F(MessagesViewTest, MarkingThreeReadWritesThreeAndCountsTwo)
{
    TestSites sites;
    std::vector<size_t> ids;
    ids.push_back(Store(5000, m_now, CatalogItem::STATE_READ));
    ids.push_back(Store(6000, m_now - wxTimeSpan::Minutes(1)));
    ids.push_back(Store(7000, m_now - wxTimeSpan::Minutes(2)));
    Core::ArraySortedSizeT all(Core::CompareIds);
    Core::ArraySortedSizeT unread(Core::CompareIds);
    for (size_t id : ids)
        all.Add(id);
    unread.Add(ids[1]);
    unread.Add(ids[2]);
    // The counter starts with two unread offers out of three. Marking all as read must take off
    // those two and not three, which gives 0; marking all as new afterwards adds all three.
    Core::CounterHash::GetInstance()->InitCounts(sites.page, unread, all);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    SelectRows({1, 2, 3});
    EXPECT_TRUE(m_view->IsSelectedRead());
    EXPECT_TRUE(m_view->IsSelectedUnread());

    m_view->MarkSelectedMessagesAsReadUnRead(true);
    for (size_t id : ids)
        EXPECT_EQ(CatalogItem::STATE_READ, Database().GetCatalogItemById(id)->GetStateTypeId()) << id;
    for (size_t id : ids)
        EXPECT_EQ(CatalogItem::STATE_READ, Items().Find(id)->GetStateTypeId()) << id;
    EXPECT_EQ(0u, Core::CounterHash::GetInstance()->GetMessageCount(sites.page).first) << "two left the new list";
    EXPECT_TRUE(m_view->IsSelectedRead());
    EXPECT_FALSE(m_view->IsSelectedUnread());
    // One report for the whole selection, not one for each offer.
    EXPECT_EQ((std::vector<wxString>{"statistic"}), m_screen->calls);

    m_view->MarkSelectedMessagesAsReadUnRead(false);
    EXPECT_EQ(3u, Core::CounterHash::GetInstance()->GetMessageCount(sites.page).first);
}

TEST_F(MessagesViewTest, MarkingABinnedFavouriteKeepsItInTheBin)
{
    // The favourites list lists a favourite that was binned; marking it must leave it there.
    const size_t id = Store(5000, m_now, CatalogItem::STATE_BIN);
    Show(ItemsInGroupsBase::CATALOG_BIN);
    // The list's query does not select the state, so the listed offer is given it here instead of
    // relying on the body having completed the row while painting.
    Items().Find(id)->SetStateTypeId(CatalogItem::STATE_BIN);
    SelectRows({1});
    EXPECT_TRUE(m_view->IsSelectedUnread()) << "a binned offer without the read bit is unread";
    EXPECT_FALSE(m_view->IsSelectedRead());

    m_view->MarkSelectedMessagesAsReadUnRead(true);
    // Marking changes the read bit alone. Writing a plain STATE_READ over the state would take the
    // offer out of the bin.
    EXPECT_EQ(CatalogItem::STATE_BIN | CatalogItem::STATE_READ, Database().GetCatalogItemById(id)->GetStateTypeId());
    EXPECT_EQ(CatalogItem::STATE_BIN | CatalogItem::STATE_READ, Items().Find(id)->GetStateTypeId());

    m_view->MarkSelectedMessagesAsReadUnRead(false);
    EXPECT_EQ(CatalogItem::STATE_BIN, Database().GetCatalogItemById(id)->GetStateTypeId());
    EXPECT_EQ(CatalogItem::STATE_BIN, Items().Find(id)->GetStateTypeId());
}

TEST_F(MessagesViewTest, StarOfAFavouriteTakesItOutAtOnce)
{
    const size_t id = Store(5000, m_now);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Core::ArrayFavoriteFolders none;
    ASSERT_TRUE(Model().AddNewFavorite(none, (*Model().GetStorageData()->GetFavoriteFolders())[0], id));
    ASSERT_TRUE(Core::FavoriteHash::GetInstance()->IsFavotite(id));
    SelectRows({1});
    // Drops the event caused by selecting the row, so the one expected below comes from the star.
    m_screen->selections.clear();

    UI::Controls::FavoritePopUpStruct request;
    request.point = wxPoint(100, 100);
    request.messageId = id;
    request.lineId = 1;
    UI::Controls::SendItemEvent(Body(), Body(), UI::Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &request);
    EXPECT_FALSE(Core::FavoriteHash::GetInstance()->IsFavotite(id));
    EXPECT_EQ(nullptr, m_view->GetFavoritePopup()) << "no popup for taking out";
    EXPECT_EQ((std::vector<wxString>{"favourites"}), m_screen->calls);
    ASSERT_EQ(1u, m_screen->selections.size()) << "the detail follows the selected offer";
    EXPECT_EQ(id, m_screen->selections[0].offer->GetId());
}

TEST_F(MessagesViewTest, ShortcutsFollowTheListKind)
{
    Store(5000, m_now);
    struct Case
    {
        ItemsInGroupsBase::CatalogType type;
        std::vector<wxString> calls;
        bool popup;
    };
    const Case cases[] = {
        {ItemsInGroupsBase::CATALOG_CRITERIA, {"tool 9000"}, true},
        {ItemsInGroupsBase::CATALOG_FAVORITE, {}, false},
        {ItemsInGroupsBase::CATALOG_BIN, {}, false},
    };
    for (const Case& c : cases)
    {
        // The favourites are kept in a singleton that outlives the view, so each case starts with
        // it empty.
        Core::FavoriteHash::GetInstance()->GetHash().Clear();
        m_view->Destroy();
        m_view = new TestView(m_screen);
        m_screen->GetSizer()->Add(m_view, 1, wxEXPAND);
        m_screen->Layout();
        m_controler->SetSortedField(CatalogItems::SORT_DATE, false);
        // The controller's bin flag stays false, so the same offer is listed in all three cases,
        // and only the type given to the view can make the difference.
        m_controler->ReadStoredItems();
        m_view->SetType(c.type);
        m_view->SetControler(m_controler.get());
        m_view->UpdateList(0, true);
        Settle(m_view);
        SelectRows({1});
        m_screen->calls.clear();
        // Ctrl+N arrives at the panel as a toolbar event and Ctrl+D opens the favourites popup. In
        // the favourites and in the bin neither may do anything.
        Key(WXK_CONTROL_N, true);
        Key(WXK_CONTROL_D, true);
        EXPECT_EQ(c.calls, m_screen->calls) << c.type;
        EXPECT_EQ(c.popup, m_view->GetFavoritePopup() != nullptr) << c.type;
        if (UI::FavoritePopup* popup = m_view->GetFavoritePopup())
        {
            EXPECT_TRUE(WaitFor([popup] { return popup->IsShown(); }));
            // Closed and pumped before the next case destroys the view the popup belongs to.
            popup->Dismiss();
            Pump();
        }
    }
}

TEST_F(MessagesViewTest, CtrlASelectsEveryRowAndShowsTheFirstOffer)
{
    Store(5000, m_now);
    Store(6000, m_now - wxTimeSpan::Minutes(1));
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    m_screen->selections.clear();
    Key(WXK_CONTROL_A, true);
    // The heading is selected too, so two offers make three rows. One event follows, and it names
    // the first offer in row 1, since the heading in row 0 has nothing to show.
    EXPECT_EQ(3u, m_view->GetSelectedCount());
    ASSERT_EQ(1u, m_screen->selections.size());
    EXPECT_EQ(Items()[1]->GetItem()->GetCatalogItem(), m_screen->selections[0].offer);
    EXPECT_EQ(0, m_screen->selections[0].extra);

    // Headings only: every row selected, nothing to show.
    Items().ClearAll();
    Items().ArrayItemOrGroupData::Add(new Core::ItemOrGroupData(new Core::GroupData(nullptr, "Date")));
    m_view->UpdateList(0, true);
    m_screen->selections.clear();
    Key(WXK_CONTROL_A, true);
    EXPECT_EQ(1u, m_view->GetSelectedCount());
    EXPECT_TRUE(m_screen->selections.empty());
}

TEST_F(MessagesViewTest, SelectedOffersAreCopiedForPrintingAndComparing)
{
    std::vector<size_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(Store(5000 + i, m_now - wxTimeSpan::Minutes(i)));
    const size_t old = Store(9000, m_now - wxTimeSpan::Days(400));
    // The body completes the offers it paints; here they stay list rows.
    m_controlsHost.database = nullptr;
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Items()[0]->GetGroup()->Open(false);
    m_view->SetItemCount(Items().GetGroupCount());
    ASSERT_EQ(3u, m_view->GetItemCount());
    // Row 0 is the closed heading, which stands for its three offers; row 1 is the second heading
    // and row 2 the offer a year old. The result is therefore four offers from two selected rows.
    SelectRows({0, 2});

    struct Case
    {
        size_t max;
        std::vector<size_t> ids;
        bool loaded;
    };
    // A limit of 0 means no limit, but then the rows are copied just as the list has them. With a
    // limit above 0 the offers are loaded in full, and the list is cut after that many: 2 leaves
    // the first two.
    const Case cases[] = {
        {0, {ids[0], ids[1], ids[2], old}, false},
        {100, {ids[0], ids[1], ids[2], old}, true},
        {2, {ids[0], ids[1]}, true},
    };
    for (const Case& c : cases)
    {
        Core::ArrayCatalogs copies;
        m_view->FillCatalogsSelectedMessages(copies, c.max);
        std::vector<size_t> got;
        for (size_t i = 0; i < copies.GetCount(); ++i)
        {
            got.push_back(copies[i]->GetId());
            EXPECT_NE(Items().Find(copies[i]->GetId()), copies[i]) << "a copy, not the listed offer";
            // The language serves as the mark of a loaded offer: Store writes 1, and the list's
            // query does not read it, so a mere list row does not have it.
            EXPECT_EQ(c.loaded, copies[i]->GetLangID() == 1) << "max " << c.max << ", offer " << copies[i]->GetId();
            // The array holds plain pointers, and the copies belong to the caller.
            delete copies[i];
        }
        EXPECT_EQ(c.ids, got) << "max " << c.max;
    }
}

TEST_F(MessagesViewTest, TypedCtrlPAndDeleteReachTheView)
{
    const size_t id = Store(5000, m_now);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ClickRow(1);
    // Simulated keys go to the window with the focus, so the test must wait until the click has
    // given it to the body.
    ASSERT_TRUE(WaitFor([this] { return Body()->HasFocus(); }));
    m_screen->calls.clear();
    m_simulator.Char('p', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([this] { return !m_screen->calls.empty(); }));
    EXPECT_EQ((std::vector<wxString>{"print"}), m_screen->calls);
    m_simulator.Char(WXK_DELETE);
    EXPECT_TRUE(WaitFor([this] { return !m_controler->deleted.empty(); }));
    EXPECT_EQ((std::vector<std::vector<size_t>>{{id}}), m_controler->deleted);
}

TEST_F(MessagesViewTest, SearchAndFilterThroughTheScreensPanel)
{
    using Strip = UI::Controls::SearchFilterStrip;
    Store(5000, m_now, CatalogItem::STATE_UNREAD, "Skoda");
    Store(6000, m_now - wxTimeSpan::Minutes(1), CatalogItem::STATE_UNREAD, "Audi");
    Store(7000, m_now - wxTimeSpan::Minutes(2), CatalogItem::STATE_UNREAD, "Skoda");
    auto* panel = new UI::Controls::SearchFilterPanel(m_screen, wxID_ANY, wxDefaultPosition, wxSize(0, 30));
    m_screen->GetSizer()->Insert(0, panel, 0, wxEXPAND);
    panel->Hide();
    m_view->SetSearchFilter(panel);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ASSERT_EQ(4u, m_view->GetItemCount());
    const auto send = [](wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    };
    // Looks into the latest report. It needs at least one report to have arrived, which the
    // selection or the search key has to cause first.
    const auto state = [this](int id) { return m_screen->states.back().at(id); };

    Key(WXK_CONTROL_F, true);
    EXPECT_TRUE(panel->IsSearchShown());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, state(UI::ID_EXT_SEARCH));

    // One Enter raises both events: the second finds the search applied.
    panel->GetSearchBox()->SetValue("audi");
    // Taken just before the two events, so that exactly one further read shows the second event
    // was recognised as a repetition.
    const int reads = m_controler->reads;
    send(panel->GetSearchBox(), wxEVT_TEXT_ENTER);
    send(panel->GetSearchBox(), wxEVT_SEARCH);
    EXPECT_EQ(reads + 1, m_controler->reads);
    EXPECT_EQ(2u, m_view->GetItemCount()) << "the heading and the one Audi";
    EXPECT_TRUE(m_view->SearchIsActive());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED | UI::EXT_BUTTON_APPLIED, state(UI::ID_EXT_SEARCH));
    EXPECT_EQ("minimize", m_screen->calls.back());

    send(panel->FindWindow(Strip::ID_SEARCH_RESET), wxEVT_BUTTON);
    EXPECT_EQ(4u, m_view->GetItemCount());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, state(UI::ID_EXT_SEARCH));

    send(panel->FindWindow(Strip::ID_SEARCH_CLOSE), wxEVT_BUTTON);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(UI::EXT_BUTTON_ENABLED, state(UI::ID_EXT_SEARCH));

    // The main window's way to list one seller's offers: the filter applied by its id.
    m_view->ShowFilter();
    panel->GetStateBox()->SetStringSelection("Read");
    wxCommandEvent apply(wxEVT_BUTTON, Strip::ID_APPLY);
    // Sent to the view itself with the id of the Apply button, with no button involved; the view
    // has to recognise it by the id.
    m_view->GetEventHandler()->ProcessEvent(apply);
    EXPECT_EQ(Core::CatalogFilter::STATUS_READ, Items().GetFilter()->GetStatusValue());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED | UI::EXT_BUTTON_APPLIED, state(UI::ID_EXT_FILTER));
    send(panel->FindWindow(Strip::ID_FILTER_RESET), wxEVT_BUTTON);
    EXPECT_EQ(Core::CatalogFilter::STATUS_ALL, Items().GetFilter()->GetStatusValue());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, state(UI::ID_EXT_FILTER));
}

TEST_F(MessagesViewTest, SelectEventFromAWorkerReachesTheMainThread)
{
    Store(5000, m_now);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    SelectRows({1});
    m_screen->selections.clear();
    LogCapture log;

    std::thread worker([this] { m_view->SendSelectEvent(2); });
    // After the join the worker's call is over, but the main thread has not yet handled any
    // events, so an entry in the list now could only have come from the worker itself.
    worker.join();
    EXPECT_TRUE(m_screen->selections.empty()) << "nothing ran on the worker";
    // Waiting runs the event loop, which is what delivers the queued event.
    ASSERT_TRUE(WaitFor([this] { return !m_screen->selections.empty(); }));
    const ListEvent& event = m_screen->selections[0];
    EXPECT_TRUE(event.mainThread);
    EXPECT_EQ("UpdateDetails", event.text);
    EXPECT_EQ(2, event.extra);
    EXPECT_EQ(Items()[1]->GetItem()->GetCatalogItem(), event.offer);
    EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
}

TEST_F(MessagesViewTest, EventsQueuedForAClosedViewAreDropped)
{
    std::thread worker([this] { m_view->SendSelectEvent(1); });
    worker.join();
    // Destroyed while the worker's event is still waiting. Pump then gives that event its chance
    // to run, and it must neither reach the panel nor touch the view that is gone.
    m_view->Destroy();
    m_view = nullptr;
    Pump();
    EXPECT_TRUE(m_screen->selections.empty());
}

TEST_F(MessagesViewTest, RightClickOnAnUnselectedOfferSelectsItBeforeTheMenu)
{
    // Three offers of today under one heading: rows 1 to 3.
    const size_t newest = Store(5000, m_now, CatalogItem::STATE_READ);
    const size_t middle = Store(6000, m_now - wxTimeSpan::Minutes(1), CatalogItem::STATE_UNREAD);
    Store(7000, m_now - wxTimeSpan::Minutes(2), CatalogItem::STATE_UNREAD);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ASSERT_TRUE(Items()[0]->IsGroup());
    SelectRows({1});
    ASSERT_EQ(newest, m_view->GetSelectedCatalog()->GetId());

    // The pointer's row, not the earlier selection, is what the menu acts on.
    const auto rowPoint = [&](size_t row)
    {
        // The rectangle is read at the moment of the click, so it fits the rows as they are
        // displayed then.
        const wxRect shown = Body()->GetItemRect(row);
        return wxPoint(shown.x + 200, shown.y + shown.height / 2);
    };
    Click(Body(), rowPoint(2), wxMOUSE_BTN_RIGHT);
    // The click comes through the event queue, so the menu appears only after events have been
    // handled.
    ASSERT_TRUE(WaitFor([&] { return !m_view->shownMenu.empty(); }));
    EXPECT_EQ(1u, m_view->GetSelectedCount());
    ASSERT_NE(nullptr, m_view->GetSelectedCatalog());
    EXPECT_EQ(middle, m_view->GetSelectedCatalog()->GetId());
    EXPECT_EQ(
        (std::vector<wxString>{"Mark as new (off)", "Mark as read", "-", "Print", "Compare (off)", "-", "Delete"}),
        m_view->shownMenu);

    // A right click inside a selection of several rows keeps them all.
    SelectRows({1, 2, 3});
    // Emptied so that the wait below ends with the second menu and not with the one still recorded
    // from the first click.
    m_view->shownMenu.clear();
    Click(Body(), rowPoint(3), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return !m_view->shownMenu.empty(); }));
    EXPECT_EQ(3u, m_view->GetSelectedCount());
}

} // namespace

} // namespace Dravnel::Test
