/*
 * Tests the screens that the tree opens in the container beside it: deleting, printing, comparing,
 * site priorities and the contact form. The usual path is to store offers, make the tree, activate
 * a row so that its offers are listed, send a command and press a button on the screen that opens.
 * Opening is checked straight after the event, while closing is waited for with WaitFor. Most
 * checks then compare the caption, the current screen and the tree's enabled state with what they
 * were before. The last two tests cover the lifetime of the screens when the container is replaced
 * or the tree is destroyed.
 */
#include "FilterTreeFixture.h"
#include "data/ArrayCatalogs.h"
#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/Contact.h"
#include "data/CounterHash.h"
#include "data/Inform.h"
#include "data/Priority.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/delmsgscreen/DeleteMessageScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/sitespriorityscreen/SitesPriorityScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"

#include <wx/radiobut.h>
#include <wx/slider.h>

namespace Dravnel::Test
{
namespace
{

using UI::FilterTree;

class FilterTreeScreensTest : public FilterTreeFixture
{
protected:
    // ProcessEvent runs the handlers before it returns, so a test can ask for the opened screen on
    // its next line. A modal answer must therefore be queued before this call.
    void Command(const wxDataViewItem& item, int id, int integer = -1)
    {
        m_tree->Select(item);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(integer);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    // Selecting from code does not count as activation, so the event a double click would raise is
    // built by hand.
    void Activate(const wxDataViewItem& item)
    {
        m_tree->Select(item);
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, item);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    /// Presses a button of the screen shown in the container, as the user does.
    void Press(wxWindow* screen, int button)
    {
        // The event carries only the button's id and starts at the screen itself, so no button
        // control has to be found.
        wxCommandEvent press(wxEVT_BUTTON, button);
        press.SetEventObject(screen);
        screen->GetEventHandler()->ProcessEvent(press);
    }
    // Goes through the message screen, which must exist by then; the tests activate a row first.
    UI::MessagesView* List() const { return m_tree->GetMessageScreen()->GetItemsView(false); }
    /// Selects the first `count` rows of the offer list.
    void SelectRows(size_t count)
    {
        UI::Controls::MessageListBox* body = List()->GetBody();
        // Clearing first keeps calls from adding up: choosing 2 rows after 150 leaves 2. A count
        // above the number of rows selects them all.
        body->DeselectAll();
        for (size_t row = 0; row < count && row < body->GetItemCount(); ++row)
            body->Select(row, true);
    }
    /// The caption before a screen, checked to be back once it closed.
    void ExpectCaptionBack(const wxString& before)
    {
        // The last caption the navigator heard must match as well as the tree's own, and an empty
        // stack shows that no screen left a caption behind.
        EXPECT_EQ(before, m_tree->GetCaptionText());
        EXPECT_EQ(before, m_navigator->captions.back());
        EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
        EXPECT_TRUE(m_tree->IsEnabled());
    }
};

// Follows two offers of page 200 through the counters, the notifier, the rows and the list. The id
// lists given to InitCounts hold one and two ids, which is why the site's deleted counts must end
// as Counts(1, 2).
TEST_F(FilterTreeScreensTest, DeletingARequestsOffersMovesThemToTheBinAndTheNotifierForgetsThem)
{
    const size_t first = m_models.StoreOffer(200, 100, 0);
    const size_t second = m_models.StoreOffer(200, 100, 1);
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    counters->InitCounts(m_used, Ids({first}), Ids({first, second}));
    counters->InitCounts(m_audi, Ids({first}), Ids({first, second}));
    // A batch the notifier still holds.
    auto* batch = new Core::ArrayCatalogs();
    // These items share nothing with the stored offers but their ids, so the batch can only be
    // matched by id.
    for (size_t id : {first, second})
    {
        auto* offer = new Core::CatalogItem();
        offer->SetId(id);
        batch->Add(offer);
    }
    Core::Inform::GetInstance()->AddCatalogInformation(new Core::CatalogItemsInformation(nullptr, batch));
    ASSERT_EQ(1u, Core::Inform::GetInstance()->GetCatalogInformation().GetCount());

    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    const wxDataViewItem audi = Row("autoland", "Used", "audi");
    Activate(audi);
    ASSERT_EQ(2, Total(audi));
    const wxString before = m_tree->GetCaptionText();

    Command(audi, FilterTree::ID_DELETE_MESSAGES);
    UI::DeleteMessageScreen* screen = m_tree->GetDeleteMessageScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    EXPECT_EQ("Delete car offers", m_navigator->captions.back());
    EXPECT_FALSE(m_tree->IsEnabled());
    // Chooses all offers explicitly, so the result does not hang on the screen's default choice.
    screen->GetAllRadio()->SetValue(true);
    Settle(GetFrame());
    Shoot(GetFrame());

    Press(screen, wxID_OK);
    // The tree lets go of the screen once it has closed, so the local pointer is not used past
    // this point.
    ASSERT_TRUE(WaitFor([this] { return m_tree->GetDeleteMessageScreen() == nullptr; }));
    // The request and its page must both fall to zero, while the bin is counted on the site.
    EXPECT_EQ(Core::CounterHash::Counts(0, 0), counters->GetMessageCount(m_audi));
    EXPECT_EQ(Core::CounterHash::Counts(0, 0), counters->GetMessageCount(m_used));
    EXPECT_EQ(Core::CounterHash::Counts(1, 2), counters->GetDeletedMessageCount(m_autoland));
    EXPECT_EQ(0, Total(audi));
    EXPECT_EQ(0, Total(Row("autoland", "Used")));
    EXPECT_EQ(0u, Core::Inform::GetInstance()->GetCatalogInformation().GetCount());
    EXPECT_EQ(0u, List()->GetItemCount());
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ExpectCaptionBack(before);
}

TEST_F(FilterTreeScreensTest, ARefusedMoveIntoTheBinShowsTheErrorAndChangesNothing)
{
    const size_t first = m_models.StoreOffer(200, 100, 0);
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    counters->InitCounts(m_autoland);
    counters->InitCounts(m_used, Ids({first}), Ids({first}));
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    // Remembered instead of written as a number, since the test only needs the list to stay as it
    // was.
    const size_t listed = List()->GetItemCount();

    Command(Row("autoland", "Used"), FilterTree::ID_DELETE_MESSAGES);
    ASSERT_NE(nullptr, m_tree->GetDeleteMessageScreen());
    m_tree->GetDeleteMessageScreen()->GetAllRadio()->SetValue(true);
    // The table is dropped after the screen has opened and just before OK, so that the move itself
    // is what fails.
    ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TABLE CatalogItem;"));
    m_modal.Answer(wxID_OK);
    Press(m_tree->GetDeleteMessageScreen(), wxID_OK);
    // The screen closes after a failure too; the checks below show that neither the counters nor
    // the list moved with it.
    ASSERT_TRUE(WaitFor([this] { return m_tree->GetDeleteMessageScreen() == nullptr; }));
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Error occurred in car offers cache. Failed to delete data!", m_modal.GetShown()[0].message);
    EXPECT_EQ("Error", m_modal.GetShown()[0].title);
    EXPECT_EQ(Core::CounterHash::Counts(1, 1), counters->GetMessageCount(m_used));
    EXPECT_EQ(Core::CounterHash::Counts(0, 0), counters->GetDeletedMessageCount(m_autoland));
    EXPECT_EQ(listed, List()->GetItemCount());
}

// Selects 150 offers, well above the limit of 100, and then tries selections around it. Cancelling
// keeps the print screen for reuse but empties it, so the same pointer serves every later round.
TEST_F(FilterTreeScreensTest, PrintingTakesAtMostAHundredOffersAndSaysSo)
{
    for (int i = 0; i < 150; ++i)
        m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    const wxString before = m_tree->GetCaptionText();
    SelectRows(List()->GetBody()->GetItemCount());

    // Queued first because the message box comes up while the command is still being handled.
    m_modal.Answer(wxID_OK);
    Command(Row("autoland", "Used"), FilterTree::ID_PRINT_OFFERS);
    UI::PrintScreen* screen = m_tree->GetPrintScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(100u, screen->GetCatalogItems().GetCount());
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Too many cars are selected, we can print only 100 if them.", m_modal.GetShown()[0].message);
    EXPECT_EQ("Information", m_modal.GetShown()[0].title);
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    EXPECT_EQ("Print", m_navigator->captions.back());
    Settle(GetFrame());
    Shoot(GetFrame());

    Press(screen, wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled(); }));
    // Kept for the next use, without offers.
    EXPECT_EQ(screen, m_tree->GetPrintScreen());
    EXPECT_EQ(0u, screen->GetCatalogItems().GetCount());
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ExpectCaptionBack(before);

    // A selection that fills the limit is told about it too; one below it is not.
    struct Case
    {
        size_t selected;
        bool told;
    };
    for (const Case& entry : {Case{2, false}, Case{99, false}, Case{100, true}})
    {
        SCOPED_TRACE(entry.selected);
        // Earlier messages stay in the record, so each round compares with the count before it.
        // One message is there from the first part: 2 and 99 leave it at 1, and 100 raises it to
        // 2.
        const size_t shown = m_modal.GetShown().size();
        if (entry.told)
            m_modal.Answer(wxID_OK);
        SelectRows(entry.selected);
        Command(Row("autoland", "Used"), FilterTree::ID_PRINT_OFFERS);
        EXPECT_EQ(entry.selected, screen->GetCatalogItems().GetCount());
        ASSERT_EQ(shown + (entry.told ? 1 : 0), m_modal.GetShown().size());
        if (entry.told)
        {
            EXPECT_EQ("Too many cars are selected, we can print only 100 if them.", m_modal.GetShown().back().message);
        }
        Press(screen, wxID_CANCEL);
        // The tree being enabled again marks the end of a round; waiting for a null screen would
        // not work here, as the print screen is kept.
        ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled(); }));
    }
}

// With one offer selected the user gets a message and no screen is created. With three selected
// the screen opens and both of its places are filled.
TEST_F(FilterTreeScreensTest, ComparingNeedsTwoSelectedOffersAndTakesTheFirstTwo)
{
    for (int i = 0; i < 3; ++i)
        m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    const wxString before = m_tree->GetCaptionText();

    SelectRows(1);
    m_modal.Answer(wxID_OK);
    Command(Row("autoland", "Used"), FilterTree::ID_COMPARE_OFFERS);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Information", m_modal.GetShown()[0].title);
    EXPECT_EQ(nullptr, m_tree->GetCompareScreen());
    ExpectCaptionBack(before);

    SelectRows(3);
    Command(Row("autoland", "Used"), FilterTree::ID_COMPARE_OFFERS);
    UI::CompareScreen* screen = m_tree->GetCompareScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_NE(nullptr, screen->GetFirstItem());
    EXPECT_NE(nullptr, screen->GetSecondItem());
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    EXPECT_EQ("Compare", m_navigator->captions.back());
    Press(screen, wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled(); }));
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ExpectCaptionBack(before);
}

// The shares follow the slider while the screen is open, and Cancel must bring back both the power
// and the shares. Only autoland (3) and carmarket (1) count: with the stopped site's 2 as well,
// autoland would start at 3 of 6 instead of 3 of 4.
TEST_F(FilterTreeScreensTest, SitePrioritiesMoveTheSharesAndCancelRecomputesThem)
{
    MakeTree();
    Activate(Row("carmarket"));
    const wxString before = m_tree->GetCaptionText();
    Command(Row("autoland"), FilterTree::ID_SITES_PRIORITY);
    UI::SitesPriorityScreen* screen = m_tree->GetSitesPriorityScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ("Car websites monitoring priority:", m_navigator->captions.back());

    // The first listed site is autoland: power 1 against carmarket's 1.
    auto* slider = dynamic_cast<wxSlider*>(screen->FindWindow(UI::SitesPriorityScreen::FirstSliderId));
    ASSERT_NE(nullptr, slider);
    slider->SetValue(1);
    // Setting a slider's value from code sends no event, so the drag is reported to its handlers
    // by hand.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), 1);
    scroll.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(scroll);
    // Both powers are now 1, giving 1 of 2, or 50 percent. The exact comparison works because
    // Share rounds to one decimal.
    ASSERT_TRUE(WaitFor([this] { return Share(Row("autoland")) == 50.0; }));
    EXPECT_DOUBLE_EQ(50.0, Share(Row("carmarket")));
    Settle(GetFrame());
    Shoot(GetFrame());

    Press(screen, wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return m_tree->GetSitesPriorityScreen() == nullptr; }));
    // Power 3 is back, so the share is 3 of 4, or 75 percent; a restored power without a
    // recomputation would still show 50.
    EXPECT_DOUBLE_EQ(3.0, m_autoland->GetPriority()->GetPower());
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland")));
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ExpectCaptionBack(before);
}

// The form is reached by two routes, a menu command and the edit click of an offer, which differ
// in event type and caption but both pass the contact as client data.
TEST_F(FilterTreeScreensTest, TheContactFormOpensForAnOffersSellerAndGivesTheCaptionBack)
{
    MakeTree();
    Activate(Row("carmarket"));
    const wxString before = m_tree->GetCaptionText();
    // Declared outside the loop so that it outlives both forms, which hold its address.
    Core::Contact contact;
    struct Case
    {
        int id;
        wxEventType type;
        const char* caption;
    };
    for (const Case& c : {Case{FilterTree::ID_ADD_DEALER, wxEVT_MENU, "Contact"},
                          Case{wxID_ANY, UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, "Edit contact"}})
    {
        wxCommandEvent open(c.type, c.id);
        open.SetClientData(&contact);
        m_tree->GetEventHandler()->ProcessEvent(open);
        UI::UpdateContactScreen* screen = m_tree->GetUpdateContactScreen();
        ASSERT_NE(nullptr, screen) << c.caption;
        EXPECT_EQ(&contact, screen->GetContact());
        EXPECT_EQ(c.caption, m_navigator->captions.back());
        EXPECT_EQ(screen, m_container->GetCurrentScreen());
        Press(screen, wxID_CANCEL);
        ASSERT_TRUE(WaitFor([this] { return m_tree->GetUpdateContactScreen() == nullptr; }));
        EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
        ExpectCaptionBack(before);
    }
    // Another menu id of the offer screen opens nothing.
    wxCommandEvent other(wxEVT_MENU, FilterTree::ID_ADD_DEALER + 5);
    other.SetClientData(&contact);
    m_tree->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(nullptr, m_tree->GetUpdateContactScreen());
}

// A compare screen that was closed but kept belongs to the old container's set, so replacing the
// container must destroy it.
TEST_F(FilterTreeScreensTest, AReplacedContainerTakesEveryScreenWithIt)
{
    for (int i = 0; i < 2; ++i)
        m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    SelectRows(2);
    Command(Row("autoland", "Used"), FilterTree::ID_COMPARE_OFFERS);
    ASSERT_NE(nullptr, m_tree->GetCompareScreen());
    Press(m_tree->GetCompareScreen(), wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled(); }));
    // The weak reference clears itself when the window is destroyed, which tells a deleted screen
    // from one the tree has merely forgotten.
    wxWeakRef<wxWindow> kept(m_tree->GetCompareScreen());

    auto* other = new UI::ScreenContainer(GetFrame());
    m_tree->SetContainer(other);
    EXPECT_EQ(nullptr, m_tree->GetCompareScreen());
    EXPECT_FALSE(kept);
    ASSERT_NE(nullptr, m_tree->GetMessageScreen());
    // The message screen exists after the swap; the check that the new container shows it comes
    // after the tree gets the focus.
    m_tree->SetFocus();
    EXPECT_EQ(m_tree->GetMessageScreen(), other->GetCurrentScreen());
}

// Destroys the tree while a compare screen is still showing, without closing it first.
TEST_F(FilterTreeScreensTest, DestroyingThePageWithAScreenOpenTakesTheScreenAlong)
{
    m_models.StoreOffer(200, 100, 0);
    m_models.StoreOffer(200, 100, 0);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    SelectRows(2);
    Command(Row("autoland", "Used"), FilterTree::ID_COMPARE_OFFERS);
    ASSERT_NE(nullptr, m_tree->GetCompareScreen());
    wxWeakRef<wxWindow> compare(m_tree->GetCompareScreen());
    // Makes sure the screen really is the current one; otherwise the null check after the
    // destruction would prove nothing.
    ASSERT_EQ(compare.get(), m_container->GetCurrentScreen());

    DestroyTree();
    // Lets pending events, such as delayed deletions, run before the checks.
    Pump();
    EXPECT_FALSE(compare);
    EXPECT_EQ(nullptr, m_container->GetCurrentScreen());
    // Laying out again would touch the destroyed screen if the container still held on to it.
    m_container->Layout();
}

} // namespace
} // namespace Dravnel::Test
