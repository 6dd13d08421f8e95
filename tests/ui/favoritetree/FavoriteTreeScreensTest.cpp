/*
 * Drives the favourite folder page through the screens it opens over itself: printing, comparing,
 * and adding or editing a contact. A test builds a small tree with Open, marks offers with
 * SelectOffers, raises a command with Send and then checks the screen container, the captions and
 * the enabled state of the rows. CloseScreen sends the screen's button event and waits for the
 * page to come back, so the next command meets a settled page. Answers to message boxes are queued
 * in m_modal before the command that shows the box.
 */
#include "FavoriteTreeFixture.h"
#include "core/model/StorageData.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/Contact.h"
#include "data/FavoriteFolder.h"
#include "data/ItemOrGroupData.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/favoritetree/FavoriteViewControler.h"
#include "ui/messview/MessagesView.h"
#include "ui/popups/FavoritePopup.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"

#include <wx/textctrl.h>

namespace Dravnel::Test
{
namespace
{

using UI::FavoriteTree;
using UI::MessagesScreen;

const char* const LimitText = "Too many cars are selected, we can print only 100 if them.";

class FavoriteTreeScreensTest : public FavoriteTreeFixture
{
protected:
    /// A page with "All/Cars" (the offers) and "All/Vans/Old" (collapsed), "Cars" activated.
    void Open(size_t offers)
    {
        Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
        StoreFolder("Old", StoreFolder("Vans", Root()));
        m_offers = FileOffers(cars, offers);
        MakeTree();
        // Only the root is expanded, so "Old" stays hidden inside "Vans"; the greying test needs
        // such a row.
        m_tree->Expand(Row("All"));
        Pump();
        // As a user opens the page and clicks the folder: each activation follows its selection.
        m_tree->SetFocus();
        // Focus makes the page activate its first row a little later. Waiting for that here keeps
        // the late activation from landing after "Cars" is selected and taking its place.
        ASSERT_TRUE(WaitFor([this] { return m_tree->GetLastActivatedItem() == Row("All"); }));
        m_tree->SelectItem(Row("All/Cars"));
        ASSERT_TRUE(WaitFor([this] { return m_tree->GetLastActivatedItem() == Row("All/Cars"); }));
        // A fatal assertion inside a helper ends just the helper, so the calling test goes on even
        // when Open has failed.
        ASSERT_EQ(offers, ListedIds().size());
    }
    /// Selects the first `count` offers of the list as a user would.
    void SelectOffers(size_t count)
    {
        UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
        Core::CatalogItems* list = m_tree->GetControler()->GetItemsView();
        UI::Controls::MessageListBox* body = view->GetBody();
        body->DeselectAll();
        // Stays -1, which is wxNOT_FOUND, when no offer gets selected.
        int last = -1;
        // The same row number indexes the model's list and the list box. Group rows are passed
        // over without using up the count: for the rows group, offer, offer and a count of 2, rows
        // 1 and 2 are selected and last ends as 2.
        for (size_t row = 0; row < list->GetCount() && count > 0; ++row)
            if (!(*list)[row]->IsGroup())
            {
                body->Select(row, true);
                last = static_cast<int>(row);
                --count;
            }
        // The event a click would raise is sent by hand once all rows are marked, so its handlers
        // run one time and see the whole selection.
        wxCommandEvent event(wxEVT_LISTBOX, body->GetId());
        event.SetEventObject(body);
        event.SetInt(last);
        body->GetEventHandler()->ProcessEvent(event);
    }
    // The value names a single offer for the print command, with -1 meaning the whole selection.
    // The event does not own data; the caller's object has to live until the command is handled.
    void Send(int id, int value = -1, void* data = nullptr)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(value);
        event.SetClientData(data);
        // ProcessEvent runs the handlers before it returns, so a test can ask for the opened
        // screen on its next line.
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    /// Ends the screen as its Close button does and waits until the page is back.
    void CloseScreen(wxWindow* screen, int id = wxID_CANCEL)
    {
        wxCommandEvent close(wxEVT_BUTTON, id);
        close.SetEventObject(screen);
        screen->GetEventHandler()->ProcessEvent(close);
        ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled() && !m_tree->IsSecondaryScreenActive(); }));
        Pump();
    }
    /// The enabled flag of each row, depth first.
    std::vector<bool> RowsEnabled() const
    {
        std::vector<bool> states;
        // The order is that of Paths(): "All", "All/Cars", "All/Vans", "All/Vans/Old". The
        // expected lists in the tests are read the same way.
        for (const wxString& path : Paths())
            states.push_back(m_tree->GetStore()->IsEnable(Row(path)));
        return states;
    }
    Core::CatalogItem* Listed(size_t id) { return m_tree->GetControler()->GetItemsView()->Find(id); }

    std::vector<size_t> m_offers;
};

TEST_F(FavoriteTreeScreensTest, PrintTakesAtMostAHundredOffersAndSaysSoWhenTheListIsFull)
{
    Open(101);
    // The cases lie around the limit: 99 prints silently, 100 prints in full but already shows the
    // box, and 101 is cut to 100 with the same box.
    const struct
    {
        size_t selected;
        size_t printed;
        bool told;
    } cases[] = {{99, 99, false}, {100, 100, true}, {101, 100, true}};
    for (const auto& c : cases)
    {
        SelectOffers(c.selected);
        // Boxes of earlier cases stay in the list, so each case checks how much it grows and not
        // its size.
        const size_t shownBefore = m_modal.GetShown().size();
        // An answer is queued just for the cases that show a box, which leaves none over for the
        // next case.
        if (c.told)
            m_modal.Answer(wxID_OK);
        Send(MessagesScreen::ID_PRINT_OFFERS);
        UI::PrintScreen* print = m_tree->GetPrintScreen();
        ASSERT_NE(nullptr, print);
        EXPECT_EQ(print, m_container->GetCurrentScreen()) << c.selected;
        EXPECT_EQ(c.printed, print->GetCatalogItems().GetCount()) << c.selected;
        ASSERT_EQ(shownBefore + (c.told ? 1 : 0), m_modal.GetShown().size()) << c.selected;
        if (c.told)
        {
            EXPECT_EQ(LimitText, m_modal.GetShown().back().message);
            EXPECT_EQ("Information", m_modal.GetShown().back().title);
        }
        CloseScreen(print);
        EXPECT_EQ(print, m_tree->GetPrintScreen()) << "the screen stays for the next print";
    }
}

TEST_F(FavoriteTreeScreensTest, OpenScreenGreysTheVisibleRowsRefusesTheMenuAndItsEndBringsTheCaptionBack)
{
    Open(2);
    SelectOffers(2);
    // Kept to show that opening the screen adds exactly one caption.
    const size_t captions = m_navigator->captions.size();
    EXPECT_EQ("Cars", m_tree->GetCurrentCaptionText());

    Send(MessagesScreen::ID_PRINT_OFFERS);
    ASSERT_NE(nullptr, m_tree->GetPrintScreen());
    EXPECT_EQ("Print", m_navigator->captions.back());
    EXPECT_TRUE(m_navigator->pictures.back());
    EXPECT_EQ(captions + 1, m_navigator->captions.size());
    EXPECT_FALSE(m_tree->IsEnabled());
    EXPECT_EQ(nullptr, m_tree->PrepareContextMenu(Row("All/Cars"))) << "no menu while a screen is open";
    // "All/Vans/Old" lies in a collapsed folder and keeps its state.
    EXPECT_EQ((std::vector<bool>{false, false, false, true}), RowsEnabled());
    EXPECT_EQ(wxColour(128, 128, 128), m_tree->GetForegroundColour());
    Settle(GetFrame());
    Shoot(GetFrame());

    // Placing the page again keeps the open screen.
    m_tree->SetFocus();
    Pump();
    EXPECT_EQ(m_tree->GetPrintScreen(), m_container->GetCurrentScreen());

    CloseScreen(m_tree->GetPrintScreen());
    EXPECT_EQ("Cars", m_navigator->captions.back());
    EXPECT_EQ("Cars", m_tree->GetCurrentCaptionText());
    // An entry still on the stack here would mean that opening and closing the screen did not pair
    // up.
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), RowsEnabled());
    EXPECT_NE(nullptr, m_tree->PrepareContextMenu(Row("All/Cars")));
    EXPECT_EQ(*wxBLACK, m_tree->GetForegroundColour());
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
}

TEST_F(FavoriteTreeScreensTest, PrintFromAnOffersButtonTicksOnlyThatOffer)
{
    Open(3);
    SelectOffers(3);
    Send(MessagesScreen::ID_PRINT_OFFERS, 1);
    UI::PrintScreen* print = m_tree->GetPrintScreen();
    ASSERT_NE(nullptr, print);
    // Asserted first because rows 0 to 2 are read next and have to exist.
    ASSERT_EQ(3u, print->GetCheckList()->GetCount());
    EXPECT_EQ((std::vector<bool>{false, true, false}),
              (std::vector<bool>{print->GetCheckList()->IsChecked(0), print->GetCheckList()->IsChecked(1),
                                 print->GetCheckList()->IsChecked(2)}));
    CloseScreen(print);

    // From the caption button: the screen's own ticks, every offer.
    Send(MessagesScreen::ID_PRINT_OFFERS, -1);
    // The same screen object printed a single offer just before, so this also shows that its one
    // tick does not carry over.
    for (size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(print->GetCheckList()->IsChecked(row)) << row;
    CloseScreen(print);
}

TEST_F(FavoriteTreeScreensTest, CompareShowsTheFirstTwoSelectedAndIsReusedByTheNextComparison)
{
    Open(3);
    SelectOffers(1);
    Send(MessagesScreen::ID_COMPARE_OFFERS);
    EXPECT_EQ(nullptr, m_tree->GetCompareScreen()) << "one offer compares with nothing";
    // A refused comparison must not disable the page, as there is no screen whose end would enable
    // it again.
    EXPECT_TRUE(m_tree->IsEnabled());

    SelectOffers(3);
    Send(MessagesScreen::ID_COMPARE_OFFERS);
    UI::CompareScreen* compare = m_tree->GetCompareScreen();
    ASSERT_NE(nullptr, compare);
    EXPECT_EQ(compare, m_container->GetCurrentScreen());
    EXPECT_EQ("Compare", m_navigator->captions.back());
    ASSERT_NE(nullptr, compare->GetFirstItem());
    ASSERT_NE(nullptr, compare->GetSecondItem());
    // Two different offers have to be shown; which side each one takes is left open.
    EXPECT_NE(compare->GetFirstItem()->GetId(), compare->GetSecondItem()->GetId());
    Settle(GetFrame());
    Shoot(GetFrame());

    // Favourites changed while it is open: it shows the favourite states again.
    wxCommandEvent update(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT);
    m_tree->GetEventHandler()->ProcessEvent(update);

    CloseScreen(compare);
    EXPECT_EQ("Cars", m_navigator->captions.back());
    SelectOffers(2);
    Send(MessagesScreen::ID_COMPARE_OFFERS);
    // The page keeps the screen after it is closed, so the pointer from the first comparison is
    // still valid to compare.
    EXPECT_EQ(compare, m_tree->GetCompareScreen());
    CloseScreen(compare);
}

TEST_F(FavoriteTreeScreensTest, NewContactIsStoredFillsTheListsMissingIdsAndTheFormGoes)
{
    Open(2);
    // Just the first offer gets the seller's number; the second shows that offers without it are
    // left alone.
    Listed(m_offers[0])->SetPhone("0301234567");
    Core::Contact seller(Core::Contact::CONTACT_DEALER, "Autohaus Nord");
    seller.SetCountry("DE");
    seller.SetZipCode("10115");
    seller.SetPhone1("0301234567");

    // Cancel stores nothing.
    Send(MessagesScreen::ID_ADD_DEALER, 0, &seller);
    UI::UpdateContactScreen* form = m_tree->GetContactScreen();
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(form, m_container->GetCurrentScreen());
    EXPECT_EQ("Add new contact", m_navigator->captions.back());
    CloseScreen(form);
    EXPECT_EQ(nullptr, m_tree->GetContactScreen());
    EXPECT_EQ(0u, seller.GetId());
    EXPECT_EQ(0u, Listed(m_offers[0])->GetContactId());

    // Ok stores it through the model; the offers with its number get its id.
    Send(MessagesScreen::ID_ADD_DEALER, 0, &seller);
    // Fetched anew, since the first form was destroyed when it was cancelled.
    form = m_tree->GetContactScreen();
    ASSERT_NE(nullptr, form);
    CloseScreen(form, wxID_OK);
    EXPECT_EQ(nullptr, m_tree->GetContactScreen()) << "destroyed at its end";
    const size_t stored = Listed(m_offers[0])->GetContactId();
    EXPECT_NE(0u, stored);
    EXPECT_EQ(0u, Listed(m_offers[1])->GetContactId());
    // Reading by the id found on the offer ties that offer to the stored row. The provider hands
    // over the contact, and the unique_ptr deletes it.
    std::unique_ptr<Core::Contact> read(Model().GetDataBaseProvider()->GetContactById(stored));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("Autohaus Nord", read->GetName());
    EXPECT_EQ("Cars", m_navigator->captions.back());
}

TEST_F(FavoriteTreeScreensTest, RefusedContactKeepsTheFormOpenWithTheModelsReason)
{
    Open(1);
    // The trigger makes an insert into Contact fail with a known text, which the message box must
    // then pass on.
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON Contact BEGIN SELECT RAISE(FAIL, 'refused by test'); END;"));
    Core::Contact seller(Core::Contact::CONTACT_DEALER, "Autohaus Nord");
    seller.SetCountry("DE");
    seller.SetZipCode("10115");
    wxCommandEvent edit(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
    edit.SetClientData(&seller);
    m_tree->GetEventHandler()->ProcessEvent(edit);
    UI::UpdateContactScreen* form = m_tree->GetContactScreen();
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("Contact", m_navigator->captions.back());
    // ChangeValue sets the text without sending a text event.
    form->GetNameCtrl()->ChangeValue("Typed Name");

    m_modal.Answer(wxID_OK);
    {
        LogCapture log;
        // CloseScreen cannot press Ok here: it waits for the page to be enabled, and after a
        // refused store the page stays disabled.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(form);
        form->GetEventHandler()->ProcessEvent(ok);
        Pump();
    }
    ASSERT_FALSE(m_modal.GetShown().empty());
    EXPECT_TRUE(m_modal.GetShown().back().message.Contains("refused by test")) << m_modal.GetShown().back().message;
    EXPECT_EQ(form, m_tree->GetContactScreen()) << "the form stays open";
    EXPECT_EQ("Typed Name", form->GetNameCtrl()->GetValue());
    EXPECT_FALSE(m_tree->IsEnabled());
    CloseScreen(form);
    EXPECT_EQ(nullptr, m_tree->GetContactScreen());
}

} // namespace
} // namespace Dravnel::Test
