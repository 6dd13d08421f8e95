/*
 * Runs a real MessagesScreen inside a test frame and checks its list, detail pages, timers and
 * commands. Offers are written to the database, read back through the controller into the list,
 * and selected by list events; the screen then builds the detail pages once its delay has passed,
 * and the tests wait for the shown id to change. What the screen asks of the outside is recorded
 * by doubles: the owner logs commands, the controls host logs refresh requests, and a local server
 * answers for map pictures. The host pointers, settings and counters are global, so the fixture
 * sets them before the screen exists and takes the hosts and counters away after it is destroyed.
 * Timing tests replace the screen's clock or call its timer handler directly.
 */
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include "ControlsHostDouble.h"
#include "OfferViewsEnvironment.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/views/IItemsViewControler.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CatalogItems.h"
#include "data/Contact.h"
#include "data/CounterHash.h"
#include "data/ShortIndexStruct.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "support/GtkWarnings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/aui/AuiBookNotebook.h"
#include "ui/aui/AuiBookTabArt.h"
#include "ui/contactdetail/ContactDetail.h"
#include "ui/contactdetail/IContactDetailHost.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/SearchFilterPanel.h"
#include "ui/htmldetaiupdater/FixtureOffer.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messview/MessagesView.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/midleimagedetail/MidleImagesDetail.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/popups/CallPopup.h"

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/stopwatch.h>

namespace Dravnel::Test
{

namespace
{

using Core::CatalogItem;
using Core::ItemsInGroupsBase;
using UI::MessagesScreen;

/// A navigator page's controller over a real list model read from the database.
class Controler : public Core::IItemsViewControler
{
public:
    bool IsSupportFavorite() const override { return true; }
    Core::CatalogItems* GetItemsView() const override { return &items; }
    // Refills the list from the database, clearing it first so that a second call replaces the
    // offers instead of adding them again. The query orders by catalogId because the tests address
    // rows by the order of storing: row 0 is the first offer stored. Pointers taken from the list
    // before this call must not be used after it.
    bool ReadStoredItems() override
    {
        SetReading(true);
        items.ClearAll();
        // The result is kept in a local so that the reading flag is dropped again whether or not
        // the query succeeded.
        const bool read = Provider().GetCatalogItemsShort(
            "SELECT catalogId, dateCreated, price, manufactureDate, mileage, mark, model, zipCode, category, "
            "currencyId FROM CatalogItem ORDER BY catalogId",
            &items);
        SetReading(false);
        return read;
    }
    bool DeleteItems(Core::ArraySizeT&, Core::ArraySizeT&) override { return false; }

    // Mutable because GetItemsView is const yet hands out a pointer through which the list can be
    // changed.
    mutable Core::CatalogItems items;
};

/// The navigator page that owns the screen: records the commands it receives.
class Owner : public wxEvtHandler
{
public:
    // Each handler appends one line, so the vector keeps the order of arrival as well as the
    // content. A menu command with id 2101 and int 0 becomes "menu 2101 0". No handler skips its
    // event, so it counts as handled here.
    Owner()
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event)
             { seen.push_back(wxString::Format("menu %d %d", event.GetId(), event.GetInt())); });
        Bind(UI::Controls::wxEVT_FILL_STATISTIC_EVENT, [this](wxCommandEvent&) { seen.push_back("statistic"); });
        Bind(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, [this](wxCommandEvent&) { seen.push_back("edit"); });
    }
    std::vector<wxString> seen;
};

// Encodes a one-colour picture of 98 by 76 pixels in memory, used both as the map answer and as
// the offers' photo files.
std::string PngBytes()
{
    // Saving as PNG fails without a registered handler. The lookup keeps repeated calls from
    // registering a second one, and wxImage owns the handler it is given, so nothing here deletes
    // it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(98, 76);
    picture.SetRGB(wxRect(0, 0, 98, 76), 90, 140, 90);
    wxMemoryOutputStream png;
    picture.SaveFile(png, wxBITMAP_TYPE_PNG);
    // The string is given its full length first, since CopyTo writes no more than the size passed
    // and does not grow the target.
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

/// The map links of the seller page, with its pictures from a stand-in.
class ContactHost : public UI::IContactDetailHost
{
public:
    wxString GetSellerRouteLink() const override { return "https://www.maker.test/en/seller-route.aspx"; }
    wxString GetUserCode() const override { return "client:token"; }
    wxString GetMapServiceUrl() const override { return service; }
    // The fixture fills this with the address of its own test server, so that map requests go to
    // the route registered there.
    wxString service;
};

class MessagesScreenTest : public OfferViewTest
{
protected:
    // The hosts, paths, read time and frame size are put in place before MakeScreen, so anything
    // the screen reads while it is constructed is already the test's own.
    MessagesScreenTest()
    {
        m_maps.AddStatic("/maps/api/staticmap", "image/png", PngBytes());
        m_contactHost.service = m_maps.Url("");
        UI::IContactDetailHost::Set(&m_contactHost);
        UI::Controls::IControlsHost::Set(&m_controls);
        m_controls.m_resources = Home();
        Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath")->SetValue(wxVariant(Home()));
        wxFileName::Mkdir(Home() + "maps", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // With the value 5 the read timer runs for 1250 ms, which the unread-offer test checks;
        // changing it here means changing that number too.
        TimeAsRead()->SetValue(wxVariant(5L));
        SetFrameClientSize(wxSize(1000, 760));
        MakeScreen("FilterMessagesScreen");
    }
    // The screen goes first, while the owner, controller and hosts it points to still exist; these
    // are members and die after this body. Then the global pointers to them are cleared. Deleting
    // the rows gives the next test an empty catalogue, so its row numbers start at 0 again.
    ~MessagesScreenTest() override
    {
        DestroyScreen();
        // The dialler is static and may hold references to locals of the test body that installed
        // it, so it must not outlive the test.
        UI::CallPopup::SetDialler({});
        UI::Controls::IControlsHost::Set(nullptr);
        UI::IContactDetailHost::Set(nullptr);
        Core::CounterHash::Free();
        Provider().RunQuery("DELETE FROM CatalogItem");
    }

    // The name is more than a window label: the detail dock's size is stored in the settings under
    // it. Two screens made with the same name therefore share that size.
    void MakeScreen(const wxString& name)
    {
        m_screen = new MessagesScreen(GetFrame(), wxID_ANY, wxDefaultPosition, GetFrame()->GetClientSize(),
                                      wxTAB_TRAVERSAL, name);
        m_screen->SetEventHandler(&m_owner);
        m_screen->GetItemsView()->SetControler(&m_controler);
        m_screen->Show();
        m_screen->SetSize(GetFrame()->GetClientSize());
    }
    // May be called by a test and again by the destructor: the pointer is cleared, so the second
    // call returns at once. Pump then handles events left over from the destruction.
    void DestroyScreen()
    {
        if (!m_screen)
            return;
        m_screen->Destroy();
        m_screen = nullptr;
        Pump();
    }

    static Configuration::FieldInfo* TimeAsRead()
    {
        return Configuration::Settings::GetInstance()->GetField("MessagesScreen", "SliderTimeAsRead");
    }

    /// Stores a plain offer; `photos` and `seller` add a photo list and a seller contact.
    size_t Store(bool photos, bool seller, int progress = 0, int state = CatalogItem::STATE_UNREAD)
    {
        // The fixture's own id and contact are cleared, and the id returned below is read after
        // storing. Repeated calls thus give separate offers.
        auto offer = FixtureOffer();
        offer->SetId(0);
        offer->SetContactId(0);
        offer->SetStateTypeId(state);
        offer->SetProgressStateId(progress);
        if (photos)
        {
            const wxString folder = Home() + "photos" + wxFileName::GetPathSeparator();
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            auto* images = new Core::CatalogItemImages(folder);
            wxArrayString names;
            names.Add("p0");
            // One raw name stands for three files: "p0" becomes p0_98x76.png, p0_256x182.png and
            // p0_680x505.png. They hold the same small picture whatever size the name gives.
            for (const char* size : {"_98x76", "_256x182", "_680x505"})
                WriteBytes(folder + "p0" + size + ".png", PngBytes());
            images->SetRawNames(names);
            offer->SetImageList(images);
            offer->SetImages(Core::CatalogItemImagesHandler::GetString(*images));
        }
        EXPECT_TRUE(StoreOffer(*offer));
        if (seller)
        {
            // The offer is already stored with contact 0, and the contact has its id once it has
            // been added. The link is therefore made afterwards by an update of the row, and is
            // seen when the offer is read back.
            Core::Contact contact(Core::Contact::CONTACT_DEALER, "Autohaus Nord");
            contact.SetCity("Berlin");
            contact.SetPhone1("0301234");
            EXPECT_TRUE(Provider().AddNewContact(&contact));
            Provider().RunQuery(wxString::Format("UPDATE CatalogItem SET contactId=%zu WHERE catalogId=%zu",
                                                 contact.GetId(), offer->GetId()));
        }
        return offer->GetId();
    }

    /// Lists the stored offers in the screen of the kind.
    void Show(ItemsInGroupsBase::CatalogType type)
    {
        // The list must be read before UpdateList, which shows what the controller holds at that
        // moment; the kind is set before it as well, so that the rows appear under the right one.
        m_controler.ReadStoredItems();
        m_screen->SetType(type);
        m_screen->GetItemsView()->UpdateList(0, true);
        Settle(m_screen);
    }

    UI::MessagesView* View() { return m_screen->GetItemsView(); }
    // Gives the copy in memory, which the tests check apart from the row that ReadStored fetches.
    // Look it up again after a reload instead of keeping the pointer.
    CatalogItem* Offer(size_t id) { return m_controler.items.Find(id); }

    /// Selects a row as the user does, through the list's selection event.
    void SelectRow(size_t row)
    {
        UI::Controls::MessageListBox* body = View()->GetBody();
        // The old selection is dropped first so that one row remains selected. The event is made
        // by hand and sent after the selection is set, so a handler that asks the list finds the
        // new row. ProcessEvent is synchronous: the screen has dealt with the selection on return,
        // though its pages may still be waiting for the timer.
        body->DeselectAll();
        body->Select(row, true);
        wxCommandEvent event(wxEVT_LISTBOX, body->GetId());
        event.SetEventObject(body);
        event.SetInt(static_cast<int>(row));
        body->GetEventHandler()->ProcessEvent(event);
    }
    /// Selects the row and waits until its pages were built.
    void ShowRow(size_t row, size_t id)
    {
        SelectRow(row);
        // A failed ASSERT leaves just this helper; the calling test runs on. Pump afterwards
        // handles what building the pages has queued.
        ASSERT_TRUE(WaitFor([&] { return m_screen->GetShownId() == id; }));
        Pump();
    }
    std::vector<wxString> Pages()
    {
        std::vector<wxString> pages;
        for (size_t i = 0; i < m_screen->GetNotebook()->GetPageCount(); ++i)
            pages.push_back(m_screen->GetNotebook()->GetPageText(i));
        return pages;
    }

    TestHttpServer m_maps;
    ContactHost m_contactHost;
    ControlsHostDouble m_controls;
    Controler m_controler;
    Owner m_owner;
    // Owned by the frame as its child window, never deleted directly; null once DestroyScreen has
    // run.
    MessagesScreen* m_screen = nullptr;
};

// The expected hash is compared whole, so a missing or surplus button fails as well as a wrong
// state. That is how the bin's own set is checked: it has 205 but neither 208 nor 209.
struct CaptionCase
{
    ItemsInGroupsBase::CatalogType kind;
    bool selection;
    UI::ExtendedButtonStateHash expected;
};

class CaptionStates : public MessagesScreenTest, public testing::WithParamInterface<CaptionCase>
{
};

TEST_P(CaptionStates, FollowTheListKindAndSelection)
{
    Store(false, false);
    Show(GetParam().kind);
    if (GetParam().selection)
        SelectRow(0);
    // Starts empty, so what is compared comes from this one call. The detail pages are not waited
    // for: the states must follow the selection, not the offer shown.
    UI::ExtendedButtonStateHash states;
    m_screen->FillButtonsState(states);
    EXPECT_EQ(GetParam().expected, states);
}

// The two bin cases differ in the selection alone: a selected row turns 204 and 205 from 8 to 0,
// while 206 stays 8 in both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CaptionStates,
    testing::Values(CaptionCase{ItemsInGroupsBase::CATALOG_CRITERIA,
                                true,
                                {{204, 0}, {206, 8}, {208, 0}, {209, 8}, {210, 0}, {211, 0}, {212, 16}}},
                    CaptionCase{ItemsInGroupsBase::CATALOG_FAVORITE,
                                false,
                                {{204, 8}, {206, 8}, {208, 8}, {209, 8}, {210, 0}, {211, 0}, {212, 16}}},
                    CaptionCase{ItemsInGroupsBase::CATALOG_BIN,
                                true,
                                {{204, 0}, {205, 0}, {206, 8}, {210, 0}, {211, 0}, {212, 16}}},
                    CaptionCase{ItemsInGroupsBase::CATALOG_BIN,
                                false,
                                {{204, 8}, {205, 8}, {206, 8}, {210, 0}, {211, 0}, {212, 16}}}));

TEST_F(MessagesScreenTest, FilterAndSearchButtonsShowAppliedAndOpenRows)
{
    Store(false, false);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    // Sends a caption button click straight to the pane manager and reads the states of 210 and
    // 211 after it. The event is processed before the call returns, so no waiting is needed.
    auto press = [this](int id)
    {
        wxAuiManagerEvent event(wxEVT_AUI_PANE_BUTTON);
        event.SetButton(id);
        m_screen->GetManager().ProcessEvent(event);
        UI::ExtendedButtonStateHash states;
        m_screen->FillButtonsState(states);
        // Indexing the hash creates a zero entry for an absent key, so a missing button would look
        // the same as state 0 here; the caption tests above cover presence.
        return std::make_pair(states[210], states[211]);
    };
    // The three presses trace the rule: 210 sets its own state to 0x20, 211 takes it over and puts
    // 210 back to 0, and 211 again leaves both at 0.
    EXPECT_EQ(std::make_pair(0x20, 0), press(210));
    EXPECT_TRUE(m_screen->IsHeaderVisible());
    EXPECT_EQ(std::make_pair(0, 0x20), press(211));
    EXPECT_EQ(std::make_pair(0, 0), press(211));
}

TEST_F(MessagesScreenTest, OfferWithPhotosAndSellerShowsItsThreePagesAtTheBottomOrOnTheRight)
{
    const size_t plain = Store(false, false);
    const size_t seller = Store(false, true);
    const size_t full = Store(true, true);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);

    ShowRow(0, plain);
    EXPECT_EQ(std::vector<wxString>{"Car information"}, Pages());
    ShowRow(1, seller);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces; the single name above needs none.
    EXPECT_EQ((std::vector<wxString>{"Car information", "Seller"}), Pages());
    ShowRow(2, full);
    EXPECT_EQ((std::vector<wxString>{"Car information", "Photo", "Seller"}), Pages());
    ASSERT_NE(nullptr, m_screen->GetContact());
    EXPECT_EQ("Autohaus Nord", m_screen->GetContact()->GetName());
    // Compares pointers, not values: the seller page must show the very contact object the screen
    // holds.
    EXPECT_EQ(m_screen->GetContact(), m_screen->GetContactDetail()->GetContact());
    EXPECT_EQ(wxAUI_DOCK_BOTTOM, m_screen->GetManager().GetPane(m_screen->GetNotebook()).dock_direction);
    Settle(m_screen);
    Shoot(m_screen);

    // Hidden, the screen moves its detail when it is shown again.
    m_screen->Hide();
    m_screen->PositionDetail(false);
    m_screen->Show();
    EXPECT_EQ(wxAUI_DOCK_RIGHT, m_screen->GetManager().GetPane(m_screen->GetNotebook()).dock_direction);
    Settle(m_screen);
    const wxRect notebook = m_screen->GetNotebook()->GetRect();
    // The client area is 1000 by 760. A notebook still docked at the bottom would begin at the
    // left edge and fail the first check, and the footer below y 700 shows that nothing is docked
    // under the list.
    EXPECT_GT(notebook.x, 300);
    EXPECT_GT(notebook.height, 500);
    EXPECT_NEAR(262, notebook.width, 10);
    EXPECT_GT(View()->GetAggregateFooter()->GetPosition().y, 700) << "the list takes the whole height";
    Shoot(m_screen);
}

TEST_F(MessagesScreenTest, RowDoubleClickMaximisesTheDetailAndTheMinimiseEventRestoresIt)
{
    const size_t id = Store(true, true);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ShowRow(0, id);
    auto* art = dynamic_cast<UI::AuiBookTabArt*>(m_screen->GetNotebook()->GetArtProvider());
    ASSERT_NE(nullptr, art);

    // Not maximised: the minimise event changes nothing.
    wxCommandEvent minimise(UI::wxEVT_MINIMIZE_DETAIL_EVENT);
    m_screen->GetEventHandler()->ProcessEvent(minimise);
    EXPECT_FALSE(m_screen->IsDetailMaximized());

    UI::Controls::MessageListBox* body = View()->GetBody();
    const wxRect row = body->GetItemRect(0);
    // The pointer must already be over the row, since the simulated double click takes no position
    // and lands where the pointer is.
    MoveTo(body, wxPoint(row.x + 120, row.y + 10));
    // The detail ignores link clicks for 200 ms after the page changes size; on a loaded
    // machine the maximised state may first be seen after that.
    bool ignoringLinks = false;
    // Started before the click, so the measured time is never shorter than the time since the page
    // changed size. If the 200 ms have run out, the watch is sure to show 200 or more.
    wxStopWatch sinceClick;
    m_simulator.MouseDblClick();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            // Sampled in the same poll that sees the maximised state, so both describe one moment.
            // Maximised seen after 50 ms with links not ignored fails below; seen after 350 ms it
            // passes either way.
            ignoringLinks = m_screen->GetMessageDetail()->IsIgnoringLinks();
            return m_screen->IsDetailMaximized();
        }));
    const long seenAfter = sinceClick.Time();
    EXPECT_TRUE(art->IsMaximized()) << "the tab button shows restore";
    EXPECT_TRUE(ignoringLinks || seenAfter >= 200) << "seen after " << seenAfter << " ms";
    Settle(m_screen);
    Shoot(m_screen);

    m_screen->GetEventHandler()->ProcessEvent(minimise);
    EXPECT_FALSE(m_screen->IsDetailMaximized());
    EXPECT_FALSE(art->IsMaximized());

    // The tab-row button toggles as well; other tab buttons are not the screen's.
    wxAuiNotebookEvent other(wxEVT_AUINOTEBOOK_BUTTON, m_screen->GetNotebook()->GetId());
    other.SetInt(wxAUI_BUTTON_CLOSE);
    m_screen->GetEventHandler()->ProcessEvent(other);
    EXPECT_FALSE(m_screen->IsDetailMaximized());
    wxAuiNotebookEvent button(wxEVT_AUINOTEBOOK_BUTTON, m_screen->GetNotebook()->GetId());
    // The event's int says which tab button was pressed. The detail was restored above, so this
    // press has to maximise it again.
    button.SetInt(MessagesScreen::ID_MAXIMIZE_BUTTON);
    m_screen->GetEventHandler()->ProcessEvent(button);
    EXPECT_TRUE(m_screen->IsDetailMaximized());
}

TEST_F(MessagesScreenTest, DetailDockSizeIsStoredAtExitInTheScreensClassAndUsedAtTheNextStart)
{
    m_screen->SetDetailPaneSize(300);
    // Destroying the screen is what writes the size, so the setting may be read only after this.
    DestroyScreen();
    EXPECT_EQ(300, Configuration::Settings::GetInstance()
                       ->GetField("FilterMessagesScreen", "MsgDetailPaneSize")
                       ->GetValue()
                       .GetLong());
    // The other class keeps its 109, which shows that the size was written under this screen's
    // name alone.
    EXPECT_EQ(109, Configuration::Settings::GetInstance()
                       ->GetField("FavoriteMessagesScreen", "MsgDetailPaneSize")
                       ->GetValue()
                       .GetLong());
    MakeScreen("FilterMessagesScreen");
    Settle(m_screen);
    // The first check is the size the new screen took from the settings, the second the height
    // really laid out, with 10 pixels allowed for borders.
    EXPECT_EQ(300, m_screen->GetDetailPaneSize());
    EXPECT_NEAR(300, m_screen->GetNotebook()->GetSize().y, 10);
}

// The screen made small for a moment (here by hand; the frame gives it its room back) shows
// the dock smaller, but the size it was given is what it shows again and what is stored: the
// moment's size was kept for good and stored at the end of the program.
TEST_F(MessagesScreenTest, RegressionDetailDockKeepsItsGivenSizeThroughAPassingSmallScreen)
{
    Store(false, false);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    m_screen->SetDetailPaneSize(600);
    // A height of 40 cannot hold a dock of 600, while the 760 of the frame can. The checks run
    // after Settle, when the screen has its room again.
    m_screen->SetSize(wxSize(1000, 40));
    Settle(m_screen);
    EXPECT_GT(View()->GetClientSize().y, 0);
    EXPECT_EQ(600, m_screen->GetDetailPaneSize());
    EXPECT_NEAR(600, m_screen->GetNotebook()->GetSize().y, 10);
}

TEST_F(MessagesScreenTest, ThreeQuickSelectionsRebuildOnceForTheThird)
{
    const size_t a = Store(false, false, 0, CatalogItem::STATE_READ);
    const size_t b = Store(false, false, 0, CatalogItem::STATE_READ);
    const size_t c = Store(false, false, 0, CatalogItem::STATE_READ);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    (void)a;
    (void)b;
    // Only this test moves the screen's clock: however slowly the selections run, the real
    // detail timer finds no more time gone than the test says.
    wxLongLong now = 1000000;
    // The lambda holds a reference, so adding to the variable moves the screen's time without
    // setting the clock again.
    m_screen->SetClock([&now] { return now; });
    // Filling the list may already have built pages, so the test compares the difference and not
    // the absolute count.
    const int before = m_screen->GetRebuildCount();
    wxTimerEvent early(m_screen->GetDetailTimer());
    // Row 0 is selected at 1000000 and the timer handler runs at 1000100; row 1 is selected at
    // 1000100 and it runs at 1000200. Each time 100 ms have gone since the latest selection, too
    // few to show anything.
    for (size_t row : {0u, 1u})
    {
        SelectRow(row);
        now += 100;
        // A timer firing 100 ms after this selection, as an earlier selection's would.
        m_screen->OnTimer(early);
        EXPECT_EQ(0u, m_screen->GetShownId());
    }
    SelectRow(2);
    ASSERT_TRUE(m_screen->GetDetailTimer().IsRunning());
    now += MessagesScreen::DetailDelayMilliseconds;
    // The real timer still has to fire here; moving the clock just makes it find the full delay
    // gone since the third selection.
    ASSERT_TRUE(WaitFor([&] { return m_screen->GetShownId() == c; }));
    // The timer fired once and is not running again; nothing queued rebuilds the pages.
    EXPECT_FALSE(m_screen->GetDetailTimer().IsRunning());
    Pump();
    EXPECT_EQ(before + 1, m_screen->GetRebuildCount());

    // Clicking the pending offer again shows it at once.
    SelectRow(0);
    SelectRow(0);
    // The clock has not moved and no events were pumped since the first click, so it is the second
    // selection itself that builds the pages, not the timer.
    EXPECT_EQ(a, m_screen->GetShownId());
}

TEST_F(MessagesScreenTest, DetailTimerCountsFromTheLastSelection)
{
    Store(false, false, 0, CatalogItem::STATE_READ);
    const size_t id = Store(false, false, 0, CatalogItem::STATE_READ);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    wxLongLong now = 1000000;
    m_screen->SetClock([&now] { return now; });
    SelectRow(1);
    // The real timer is stopped so that the handler runs just when the test calls it.
    m_screen->GetDetailTimer().Stop();
    wxTimerEvent fire(m_screen->GetDetailTimer());
    // After 300 ms the offer must still be pending, and after 330 ms it must be shown. The delay
    // may be changed only between these bounds without changing the test.
    now += 300;
    m_screen->OnTimer(fire);
    EXPECT_EQ(0u, m_screen->GetShownId());
    now += 30;
    m_screen->OnTimer(fire);
    EXPECT_EQ(id, m_screen->GetShownId());
}

TEST_F(MessagesScreenTest, UnreadOfferIsMarkedReadAfterTheDelayAndTheCountersDrop)
{
    const size_t id = Store(false, false, 0);
    Core::WebSite site("Site", Core::WebSite::WEB_SITE_CLASSIFIEDS, 1, false, nullptr, nullptr);
    Core::WebPage page("Page", &site);
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    Core::ArraySortedSizeT ids(Core::CompareIds);
    ids.Add(id);
    counters->InitCounts(&site);
    // Both id lists hold the one unread offer, so the page's first count starts at 1 and has to
    // reach 0 when the offer is marked read.
    counters->InitCounts(&page, ids, ids);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ShowRow(0, id);
    EXPECT_TRUE(m_screen->GetReadTimer().IsRunning());
    EXPECT_EQ(1250, m_screen->GetReadTimer().GetInterval());
    // The row is read again on each poll, because the mark has to reach the database and not just
    // the list. The limit of 3000 ms leaves room for the 1250 ms timer.
    ASSERT_TRUE(WaitFor([&] { return (ReadStored(id)->GetStateTypeId() & CatalogItem::STATE_READ) != 0; }, 3000));
    EXPECT_TRUE(Offer(id)->GetStateTypeId() & CatalogItem::STATE_READ);
    EXPECT_EQ(0u, counters->GetMessageCount(&page).first);
    // The exact comparison also rules out a second notice to the owner for the one mark.
    EXPECT_EQ(std::vector<wxString>{"statistic"}, m_owner.seen);
}

TEST_F(MessagesScreenTest, FavouritesStoreTheReadMarkButKeepTheCounters)
{
    const size_t id = Store(false, false, 0);
    Core::WebSite site("Site", Core::WebSite::WEB_SITE_CLASSIFIEDS, 1, false, nullptr, nullptr);
    Core::WebPage page("Page", &site);
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    Core::ArraySortedSizeT ids(Core::CompareIds);
    ids.Add(id);
    counters->InitCounts(&site);
    counters->InitCounts(&page, ids, ids);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    ShowRow(0, id);
    ASSERT_TRUE(WaitFor([&] { return (ReadStored(id)->GetStateTypeId() & CatalogItem::STATE_READ) != 0; }, 3000));
    // The setup is that of the test before except for the list kind: there the count falls from 1
    // to 0 and the owner is told, here the count stays 1 and the owner hears nothing.
    EXPECT_EQ(1u, counters->GetMessageCount(&page).first);
    EXPECT_TRUE(m_owner.seen.empty());
}

// The read timer ran on for an unread offer once the pages had moved on to an offer read before,
// or to none: it was marked read though nobody had looked at it for the time.
TEST_F(MessagesScreenTest, RegressionTheReadMarkGoesOnlyToTheOfferStillShown)
{
    const size_t unread = Store(false, false, 0);
    const size_t read = Store(false, false, 0, CatalogItem::STATE_READ);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    const auto selectNone = [this]
    {
        UI::Controls::MessageListBox* body = View()->GetBody();
        body->DeselectAll();
        wxCommandEvent event(wxEVT_LISTBOX, body->GetId());
        event.SetEventObject(body);
        // An int of -1 together with an empty selection tells the screen that no row is chosen.
        // The pages are gone once the shown id is 0.
        event.SetInt(-1);
        body->GetEventHandler()->ProcessEvent(event);
        ASSERT_TRUE(WaitFor([&] { return m_screen->GetShownId() == 0; }));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"an offer read before shown", [&] { ShowRow(1, read); }},
        {"no offer shown", selectNone},
    };
    for (const auto& [what, moveOn] : moves)
    {
        SCOPED_TRACE(what);
        ShowRow(0, unread);
        ASSERT_TRUE(m_screen->GetReadTimer().IsRunning());
        // Both moves start with the unread offer shown and its timer running, so each is tested
        // from the same state. The first pass must leave the offer unread or the second could not
        // start the timer.
        moveOn();
        EXPECT_FALSE(m_screen->GetReadTimer().IsRunning());
        // Had it fired all the same:
        wxTimerEvent fire(m_screen->GetReadTimer());
        // Calling the handler with the timer already stopped checks the second barrier: even a
        // late event must not mark an offer that is no longer shown.
        m_screen->OnTimer(fire);
        EXPECT_FALSE(ReadStored(unread)->GetStateTypeId() & CatalogItem::STATE_READ);
        EXPECT_FALSE(Offer(unread)->GetStateTypeId() & CatalogItem::STATE_READ);
    }

    // The same offer built again while it waits (its refresh came, its read bit set in memory
    // for the refresh request) keeps its time and is marked.
    ShowRow(0, unread);
    // Only the copy in memory gets the bit; the row is still unread. The last check therefore
    // proves that the timer stored the mark, and did not take the bit in memory as a sign that it
    // was done.
    Offer(unread)->SetStateTypeId(CatalogItem::STATE_READ);
    m_screen->ShowDetail(Offer(unread), true, false);
    EXPECT_TRUE(m_screen->GetReadTimer().IsRunning());
    wxTimerEvent fire(m_screen->GetReadTimer());
    m_screen->OnTimer(fire);
    EXPECT_TRUE(ReadStored(unread)->GetStateTypeId() & CatalogItem::STATE_READ);
}

TEST_F(MessagesScreenTest, UnreadDetailAsksTheEngineOnceAndARefusalUndoesTheReadBit)
{
    const size_t first = Store(false, false, 1);
    const size_t second = Store(false, false, 1);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    ShowRow(0, first);
    // An ASSERT, because the next line indexes the recorded requests. Accepting the request turns
    // progress 1 into 1 | 8, that is 9, and sets the start time and the read bit.
    ASSERT_EQ(1u, m_controls.m_processed.size());
    EXPECT_EQ(first, m_controls.m_processed[0]->GetId());
    EXPECT_EQ(1 | 8, Offer(first)->GetProgressStateId());
    EXPECT_TRUE(Offer(first)->GetRefreshStarted().IsValid());
    EXPECT_TRUE(Offer(first)->GetStateTypeId() & CatalogItem::STATE_READ);

    // The double still records the request but reports a refusal, so the count rises to 2 while
    // the offer must end as it began: progress 1 and unread.
    m_controls.m_engineAccepts = false;
    ShowRow(1, second);
    ASSERT_EQ(2u, m_controls.m_processed.size());
    EXPECT_EQ(1, Offer(second)->GetProgressStateId());
    EXPECT_FALSE(Offer(second)->GetStateTypeId() & CatalogItem::STATE_READ) << "the read bit set for it is undone";

    // The first offer's refresh is under way: selecting it again asks nothing.
    m_controls.m_engineAccepts = true;
    // This offer still carries bit 8 from the accepted request, which is why the count stays at 2
    // although the engine would accept again.
    ShowRow(0, first);
    EXPECT_EQ(2u, m_controls.m_processed.size());
}

TEST_F(MessagesScreenTest, SkippedPhotosAskTheEngineOnlyWithPhotoDownloadOn)
{
    const size_t skipped = Store(false, false, 0x40);
    const size_t other = Store(false, false, 0x40 | 8);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Configuration::FieldInfo* photos = Configuration::Settings::GetInstance()->GetField("Model", "DownCarPhoto");
    photos->SetValue(wxVariant(false));
    ShowRow(0, skipped);
    EXPECT_TRUE(m_controls.m_processed.empty());
    photos->SetValue(wxVariant(true));
    // Moves away from the first row so that selecting it again builds its pages anew. The count is
    // taken after this step, so whatever this offer itself asked for does not disturb the
    // comparison.
    ShowRow(1, other);
    const size_t asked = m_controls.m_processed.size();
    ShowRow(0, skipped);
    ASSERT_EQ(asked + 1, m_controls.m_processed.size());
    EXPECT_EQ(skipped, m_controls.m_processed.back()->GetId());
}

TEST_F(MessagesScreenTest, OneNumberCallDialsAtOnceAndLeavesNoPopup)
{
    std::vector<wxString> dialled;
    UI::CallPopup::SetDialler(
        [&](const wxString& number)
        {
            dialled.push_back(number);
            return true;
        });
    auto call = [this](const wxString& phones)
    {
        // The payload lives on the stack and the event carries a bare pointer to it. That works
        // because ProcessEvent returns after the handling; a screen that kept the pointer or
        // queued the event would read freed memory.
        Core::CallPopUpStruct payload;
        payload.point = m_screen->ClientToScreen(wxPoint(200, 200));
        payload.phones = phones;
        payload.country = "DE";
        wxCommandEvent event(UI::Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT);
        event.SetClientData(&payload);
        m_screen->GetEventHandler()->ProcessEvent(event);
    };
    call("+49 30 1234");
    // The spaces are removed before dialling and the leading plus is kept.
    EXPECT_EQ(std::vector<wxString>{"+49301234"}, dialled);
    EXPECT_EQ(nullptr, m_screen->GetCallPopup());

    call("0301234,0170555");
    UI::CallPopup* popup = m_screen->GetCallPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(WaitFor([&] { return popup->IsShown(); }));
    EXPECT_EQ(2u, popup->GetPhones().GetCount());
    call("0309999,0170000");
    EXPECT_EQ(popup, m_screen->GetCallPopup()) << "a click while the popup is shown does nothing";
    // The popup must be closed and the events handled before the next call, which otherwise would
    // be ignored like the one above. The old pointer is not used again; three numbers show that
    // the new popup comes from the new payload.
    popup->DismissAndNotify();
    Pump();
    call("0309999,0170000,0401111");
    ASSERT_NE(nullptr, m_screen->GetCallPopup());
    EXPECT_EQ(3u, m_screen->GetCallPopup()->GetPhones().GetCount());
    m_screen->GetCallPopup()->DismissAndNotify();
    Pump();
}

TEST_F(MessagesScreenTest, CommandsGoToTheOwner)
{
    wxCommandEvent print(UI::Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT);
    print.SetInt(0);
    m_screen->GetEventHandler()->ProcessEvent(print);
    wxCommandEvent edit(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
    m_screen->GetEventHandler()->ProcessEvent(edit);
    wxCommandEvent add(wxEVT_MENU, MessagesScreen::ID_ADD_DEALER);
    m_screen->GetEventHandler()->ProcessEvent(add);
    m_screen->DoPrint();
    m_screen->DoCompare();
    Pump();
    // The order is part of the check. The int tells the two print commands apart: the click passes
    // its 0 on, while DoPrint sends -1. Pump comes first so that queued commands have arrived.
    const std::vector<wxString> expected = {"menu 32010 0", "edit", "menu 2101 0", "menu 32010 -1", "menu 32011 0"};
    EXPECT_EQ(expected, m_owner.seen);

    // Without an owner the calls must return quietly; comparing with the same list shows that
    // nothing more was logged.
    m_screen->SetEventHandler(nullptr);
    m_screen->DoPrint();
    m_screen->DoCompare();
    Pump();
    EXPECT_EQ(expected, m_owner.seen);
}

TEST_F(MessagesScreenTest, OfferGoneAfterAReloadIsSkippedByTheTimers)
{
    const size_t id = Store(false, false, 0);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    SelectRow(0);
    EXPECT_EQ(id, m_screen->GetSelectedId());
    // The offer disappears while it is selected but its pages are still pending, so the timer
    // handler looks for an id the reloaded list no longer has.
    Provider().RunQuery("DELETE FROM CatalogItem");
    m_controler.ReadStoredItems();
    View()->UpdateList(0, true);
    wxTimerEvent fire(m_screen->GetDetailTimer());
    m_screen->SetClock([] { return wxLongLong(1) << 40; });
    m_screen->OnTimer(fire);
    EXPECT_EQ(0u, m_screen->GetShownId());
}

TEST_F(MessagesScreenTest, ForcedUpdateThatMeetsARebuildIsRedoneAfterIt)
{
    const size_t id = Store(false, true, 0, CatalogItem::STATE_READ);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    ShowRow(0, id);
    // The pages are "Car information" and "Seller", so index 1 brings the seller page to the
    // front; the rebuild then has to hide it, which is the moment the handler below waits for.
    m_screen->GetNotebook()->SetSelection(1);
    Pump();
    const int before = m_screen->GetRebuildCount();
    bool sent = false;
    // The shown seller page is hidden inside the rebuild: a forced update arrives there.
    m_screen->GetContactDetail()->Bind(wxEVT_SHOW,
                                       [&](wxShowEvent& event)
                                       {
                                           // Skipping lets the normal show handling go on. The
                                           // guard sends one update, and only while the screen is
                                           // busy; without it the redone rebuild would send
                                           // another and the count would keep growing.
                                           event.Skip();
                                           if (sent || !m_screen->IsBusy())
                                               return;
                                           sent = true;
                                           View()->SendSelectEvent(1);
                                       });
    m_screen->UpdateDetails(true);
    // One rebuild comes from the call above and one from the update that arrived inside it, which
    // has to be carried out afterwards and not lost.
    ASSERT_TRUE(WaitFor([&] { return m_screen->GetRebuildCount() == before + 2; }));
    EXPECT_TRUE(sent);
}

TEST_F(MessagesScreenTest, WorkerThreadUpdatesWhileRowsAreClickedNeitherCrashNorWarn)
{
    // Even rows have photos and odd rows a seller, so clicking from row to row keeps adding and
    // removing different pages while updates arrive.
    for (int i = 0; i < 4; ++i)
        Store(i % 2 == 0, i % 2 == 1, 0, CatalogItem::STATE_READ);
    Show(ItemsInGroupsBase::CATALOG_FAVORITE);
    GtkWarnings warnings;
    LogCapture log;
    // Written by the worker and read by the loop on the main thread, hence atomic.
    std::atomic<int> sent{0};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                View()->SendSelectEvent(i % 3 == 0 ? 2 : 1);
                ++sent;
                std::this_thread::yield();
            }
        });
    UI::Controls::MessageListBox* body = View()->GetBody();
    // Goes on until the worker has sent its 200 updates, and for at least 8 clicks, two rounds of
    // the four rows, even if the worker finishes first. The row's rectangle is asked for each time
    // because a rebuild may move it.
    for (size_t click = 0; sent < 200 || click < 8; ++click)
    {
        const wxRect row = body->GetItemRect(click % 4);
        Click(body, wxPoint(row.x + 120, row.y + 10));
        Pump();
    }
    worker.join();
    // The condition is never true, so this simply gives late events and timers 500 ms to run
    // before the warnings and the log are judged.
    WaitFor([] { return false; }, 500);
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    // In wxWidgets a lower level is more severe, so a level above wxLOG_Warning means a plain
    // message or less.
    for (const LogLine& line : log.Lines())
        EXPECT_GT(line.level, wxLOG_Warning) << line.text;
    EXPECT_NE(0u, m_screen->GetShownId());
}

} // namespace

} // namespace Dravnel::Test
