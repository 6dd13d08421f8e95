/*
 * Exercises the contacts page end to end: its tree of totals, its context menu, the form that adds
 * or edits a contact, and the look it keeps in the settings. Apart from the test without a
 * container, the tests build the page with MakeTree() under a recording navigator and beside a
 * screen container. They drive it with synthetic events and compare the page, the shared contact
 * list and the Contact table. The list, the table and the settings outlive a page, so the fixture
 * resets them around each test. A form is taken down later than the button press that ends it,
 * which is why CloseForm() waits.
 */
#include "ui/contacttree/ContactTree.h"

#include "OfferViewsEnvironment.h"
#include "addinctrl/ComboBox.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "data/CountryInformation.h"
#include "data/ItemOrGroupData.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/contacttree/ContactTreeItemData.h"
#include "ui/contactview/ContactView.h"
#include "ui/controls/ItemEvents.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/contactscreen/ContactScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"

#include <map>
#include <wx/bmpcbox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{

namespace
{

using Core::Contact;
using UI::ContactTree;
using Names = std::vector<wxString>;

/// The navigator as the page sees it: its parent, which hears the captions and the
/// new-item tool's state.
class Navigator : public wxPanel
{
public:
    // Both events are command events, which travel up the parent chain, so binding on this panel
    // catches what the page inside it raises. The text and the bitmap size are copied during the
    // event, so the recorded values do not depend on how long the sender keeps its CaptionInfo.
    explicit Navigator(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        Bind(UI::Controls::wxEVT_SHOW_PANE_EVENT,
             [this](wxCommandEvent& event)
             {
                 const auto* info = static_cast<UI::CaptionInfo*>(event.GetClientData());
                 captions.push_back(*info->text);
                 captionSizes.push_back(info->bitmap->GetSize());
             });
        Bind(UI::wxEVT_TOOLBAR_BUTTON_EVENT,
             [this](wxCommandEvent& event)
             {
                 // A toolbar event for another tool fails the test here instead of being recorded
                 // as a state of the new-item tool. The recorded integer is 0 while a form is in
                 // front and 1 once the contacts screen is back.
                 EXPECT_EQ(ContactTree::ID_NEW_SEARCH_REQUEST, event.GetId());
                 tool.push_back(event.GetInt());
             });
    }
    // Grows by one entry for each caption event. Tests read the last entry for the current caption
    // and compare the size to prove that an action raised no caption at all.
    std::vector<wxString> captions;
    std::vector<wxSize> captionSizes;
    std::vector<int> tool;
};

/// The page with its menu caught instead of popped up.
class RecordingTree : public ContactTree
{
public:
    using ContactTree::ContactTree;

    // The enabled state of the two add commands at the moment the menu would have popped up.
    struct Shown
    {
        bool addDealer;
        bool addPrivate;
    };
    std::vector<Shown> menus;

protected:
    // Popping up a real menu would block in its own event loop until someone closed it. The two
    // flags are copied as plain values, so a later change to the menu cannot alter an entry
    // already recorded.
    void ShowContextMenu(wxMenu* menu) override
    {
        menus.push_back({menu->IsEnabled(ID_ADD_DEALER), menu->IsEnabled(ID_ADD_PRIVATE_PERSON)});
    }
};

// The settings fields that hold the look of the tree. The fixture saves and restores exactly
// these, and the restart test resets them between saving and loading.
const char* const TreeFields[] = {"ColumnsWidth", "IndexSortColumn", "AscendingSort", "ExpandedItems"};

/// A copy that shares no list with the value: the tree appends to its stored lists in place,
/// which a plain copy of a list value (its data shared) would follow.
wxVariant OwnCopy(const wxVariant& value)
{
    // Values other than lists are returned as they are. A list is rebuilt element by element
    // through recursion, so lists nested inside it are separated as well.
    if (value.GetType() != "list")
        return value;
    wxVariant copy;
    // Makes the copy a list with no elements, so an empty list comes back as an empty list.
    // Without this, the loop would append nothing and leave a null variant of another type.
    copy.NullList();
    for (size_t i = 0; i < value.GetCount(); ++i)
        copy.Append(OwnCopy(value[i]));
    return copy;
}

// Keeps the model's data and the stored look the same for each test, and holds the windows around
// the page. The constructor builds the navigator and the container but no page, so a test can
// store contacts first and let Fill() count them.
class ContactTreeTest : public OfferViewTest
{
protected:
    ContactTreeTest()
    {
        Configuration::Settings* settings = Configuration::Settings::GetInstance();
        settings->GetField("Model", "DataFilesPath")->SetValue(wxVariant(Home()));
        wxFileName::Mkdir(Home() + "maps", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Has to happen before a page exists, because a page writes its own look into these
        // fields.
        for (const char* name : TreeFields)
            m_savedState[name] = OwnCopy(Field(name)->GetValue());
        // The list belongs to the model's storage, not to the page. Sorting, a search or a filter
        // left in it would change which rows Listed() finds and in what order.
        Items().SetSortedBy(Core::ContactItems::SORT_NONE);
        Items().ClearSearch();
        *Items().GetFilter() = Core::ContactFilter();

        SetFrameClientSize(wxSize(1000, 650));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_navigator = new Navigator(GetFrame());
        m_navigator->SetSizer(new wxBoxSizer(wxVERTICAL));
        // Narrower than the columns: GTK widens the last column into any room left over.
        m_navigator->SetMinSize(wxSize(200, 650));
        // Takes the width left over by the navigator: the container has proportion 1 in the sizer,
        // the navigator 0 and therefore just its minimum width.
        m_container = new UI::ScreenContainer(GetFrame());
        sizer->Add(m_navigator, 0, wxEXPAND);
        sizer->Add(m_container, 1, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
    }
    ~ContactTreeTest() override
    {
        // The page goes first, while the navigator, the container and the settings it uses still
        // exist. Deleting it also writes its look into the settings, so the saved values can only
        // be put back after this point.
        DestroyTree();
        GetFrame()->DestroyChildren();
        Pump();
        // A trigger stays in the database until it is dropped and would refuse contacts stored by
        // later tests. IF EXISTS covers the tests that never created one.
        Provider().RunQuery("DROP TRIGGER IF EXISTS refuseInsert");
        Provider().RunQuery("DROP TRIGGER IF EXISTS refuseUpdate");
        Provider().RunQuery("DELETE FROM Contact");
        Items().ClearAll();
        // Assigns through the reference to the stored value. Another deep copy is made, so the
        // field shares no list with m_savedState.
        for (const char* name : TreeFields)
            Field(name)->GetValue() = OwnCopy(m_savedState[name]);
    }

    static Configuration::FieldInfo* Field(const char* name)
    {
        return Configuration::Settings::GetInstance()->GetField("ContactTree", name);
    }
    static Core::ModelApp& Model() { return *UI::IOfferViewsHost::Get()->GetModel(); }
    static Core::ContactItems& Items() { return *Model().GetStorageData()->GetContacts(); }

    // The caption and the container are set before Fill(), so the page is complete when it first
    // shows data. The result is also kept in m_tree, which the helpers use, so an earlier page
    // must be gone through DestroyTree() before this is called again.
    RecordingTree* MakeTree()
    {
        m_tree = new RecordingTree(m_navigator, ContactTree::ID_PAGE);
        m_navigator->GetSizer()->Add(m_tree, 1, wxEXPAND);
        m_tree->SetCaptionText("Contacts and addresses");
        m_tree->SetContainer(m_container);
        m_tree->Fill();
        GetFrame()->Layout();
        Pump();
        return m_tree;
    }
    // Deletes the page directly, so its destructor has finished, and the look is in the settings,
    // when this returns. Clearing the pointer makes a second call harmless: tests call this
    // between rounds and the fixture's destructor calls it again.
    void DestroyTree()
    {
        if (!m_tree)
            return;
        delete m_tree;
        m_tree = nullptr;
        Pump();
    }

    /// A contact stored as the model stores it.
    size_t Store(Contact::Type type, const wxString& name)
    {
        // Goes through the model and leaves the page alone: the totals and the list shown stay as
        // they were until the page counts or reads again. Several tests rely on that gap.
        Contact contact(type, name);
        contact.SetCountry("DE");
        contact.SetZipCode("10115");
        contact.SetDateInsert(wxDateTime::Now());
        EXPECT_TRUE(Model().AddNewContact(&contact));
        return contact.GetId();
    }
    // Two dealers and one private person, which the totals show as {3, 2, 1}. Expected values in
    // the tests are derived from this start.
    void StoreSome()
    {
        Store(Contact::CONTACT_DEALER, "Berger Autos");
        Store(Contact::CONTACT_DEALER, "Zeta Motors");
        Store(Contact::CONTACT_PRIVATE, "Anna Weber");
    }

    wxDataViewItem Row(Contact::Type type) const { return m_tree->GetItemOfType(type); }
    // Reads the number in column 1 of the tree's store, which is what the page displays, rather
    // than counting contacts again.
    long Total(Contact::Type type) const
    {
        wxVariant value;
        m_tree->GetStore()->GetValue(value, Row(type), 1);
        return value.GetLong();
    }
    /// Totals of all contacts, dealers and private persons.
    std::vector<long> Totals() const
    {
        return {Total(Contact::CONTACT_NOT_SET), Total(Contact::CONTACT_DEALER), Total(Contact::CONTACT_PRIVATE)};
    }
    /// The activation that the tree control raises after a selection.
    void Activate(Contact::Type type)
    {
        // Selecting the row alone is not taken as an activation, so the event follows by hand.
        // ProcessEvent() runs the handlers before it returns, so callers can check the result at
        // once.
        m_tree->Select(Row(type));
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, Row(type));
        event.SetId(m_tree->GetId());
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    // An invalid item stands for a click beside the rows.
    void RightClick(const wxDataViewItem& item)
    {
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, m_tree, item);
        event.SetId(m_tree->GetId());
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    /// Names of the contact rows in list order (headings left out).
    static Names Listed()
    {
        Names names;
        for (size_t row = 0; row < Items().GetCount(); ++row)
            if (!Items()[row]->IsGroup())
                names.push_back(Items()[row]->GetItem()->GetContact()->GetName());
        return names;
    }
    // Returns the first contact with that name, or null when none is listed. The list owns it, so
    // the pointer is good only until the list is read again.
    static Contact* ListedContact(const wxString& name)
    {
        for (size_t row = 0; row < Items().GetCount(); ++row)
            if (!Items()[row]->IsGroup() && Items()[row]->GetItem()->GetContact()->GetName() == name)
                return Items()[row]->GetItem()->GetContact();
        return nullptr;
    }
    // Asks the page each time instead of keeping a pointer, since the form is destroyed when it
    // closes. Null means that no form is open.
    UI::UpdateContactScreen* Form() const { return m_tree->GetUpdateContactScreen(); }
    /// Fills what the form requires, as the user would type it.
    void FillRequired(const wxString& name, Contact::Type type)
    {
        // ChangeValue() sets the text without raising a text event, unlike SetValue(). In the type
        // box, index 0 is a dealer and index 1 a private person.
        Form()->GetNameCtrl()->ChangeValue(name);
        Form()->GetTypeCtrl()->SetSelection(type == Contact::CONTACT_DEALER ? 0 : 1);
        Form()->GetCountryCtrl()->SetSelection(Core::CountryInformation::GetInstance()->GetCountryIndexByISOCode("DE"));
        Form()->GetZipCtrl()->ChangeValue("10115");
    }
    void PressFormButton(int id)
    {
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(Form());
        Form()->GetEventHandler()->ProcessEvent(press);
    }
    /// OK or Cancel, then waits until the page has taken the form down.
    void CloseForm(int id)
    {
        // The form may still exist when the press returns, so its end is waited for. A failed
        // ASSERT leaves only this helper, not the calling test.
        PressFormButton(id);
        ASSERT_TRUE(WaitFor([this] { return Form() == nullptr; })) << "the form stayed open";
        Pump();
    }
    // Counts rows in the database itself, independent of the totals and the list that the page
    // keeps.
    size_t StoredCount() const
    {
        Core::ArraySizeT ids;
        Provider().FillArrayCatalogIds("SELECT ROWID FROM Contact", ids);
        return ids.GetCount();
    }
    bool RowEnabled(Contact::Type type) const { return m_tree->GetStore()->IsEnable(Row(type)); }

    // The navigator and the container are children of the frame and go with DestroyChildren(). The
    // page is a child of the navigator, but DestroyTree() deletes it earlier.
    Navigator* m_navigator = nullptr;
    UI::ScreenContainer* m_container = nullptr;
    RecordingTree* m_tree = nullptr;
    std::map<wxString, wxVariant> m_savedState;
};

TEST_F(ContactTreeTest, FillShowsTheThreeKindsWithTheirCountsUnderTheSavedLook)
{
    StoreSome();
    MakeTree();
    const wxDataViewItem all = Row(Contact::CONTACT_NOT_SET);
    ASSERT_TRUE(all.IsOk());
    EXPECT_EQ("All contacts", m_tree->GetStore()->GetItemText(all));
    wxDataViewItemArray children;
    // The row for all contacts is the parent of the two kinds, so it has exactly two children,
    // dealers first.
    ASSERT_EQ(2u, m_tree->GetStore()->GetChildren(all, children));
    EXPECT_EQ("Car dealers", m_tree->GetStore()->GetItemText(children[0]));
    EXPECT_EQ("Private persons", m_tree->GetStore()->GetItemText(children[1]));
    EXPECT_EQ(Contact::CONTACT_DEALER,
              static_cast<UI::ContactTreeItemData*>(m_tree->GetItemData(children[0]))->GetType());
    EXPECT_EQ((std::vector<long>{3, 2, 1}), Totals());

    ASSERT_EQ(2u, m_tree->GetColumnCount());
    EXPECT_EQ("Contact type", m_tree->GetColumn(0)->GetTitle());
    EXPECT_EQ("Total", m_tree->GetColumn(1)->GetTitle());
    // GTK answers a column's width once it has laid the columns out, which a loaded machine delays.
    EXPECT_TRUE(
        WaitFor([this] { return m_tree->GetColumn(0)->GetWidth() > 0 && m_tree->GetColumn(1)->GetWidth() > 0; }));
    EXPECT_EQ(194, m_tree->GetColumn(0)->GetWidth()) << "the built-in look of \"ContactTree\"";
    EXPECT_EQ(50, m_tree->GetColumn(1)->GetWidth());
    EXPECT_TRUE(m_tree->IsExpanded(all));
    EXPECT_EQ(nullptr, m_tree->GetSortingColumn());
    EXPECT_EQ(wxSize(23, 22), m_tree->GetIcon()->GetSize());
    EXPECT_EQ(wxSize(23, 22), m_tree->GetActiveIcon()->GetSize());
    // CONTACT_NOT_SET has two meanings: it is the type of the row for all contacts and also the
    // answer when no row is selected.
    EXPECT_EQ(Contact::CONTACT_NOT_SET, m_tree->GetSelectedType()) << "nothing selected";
    // The columns need 194 + 50 = 244 pixels, more than the 200 the fixture grants. At 300 both
    // fit into the picture.
    m_navigator->SetMinSize(wxSize(300, 650));
    GetFrame()->Layout();
    Settle(m_tree);
    Shoot(m_tree);
}

TEST_F(ContactTreeTest, EachRowsMenuEnablesOnlyItsKinds)
{
    struct Case
    {
        Contact::Type row;
        bool addDealer;
        bool addPrivate;
    };
    const Case cases[] = {
        {Contact::CONTACT_DEALER, true, false},
        {Contact::CONTACT_PRIVATE, false, true},
        {Contact::CONTACT_NOT_SET, true, true},
    };
    MakeTree();
    // One page serves all rows, so a right click must also switch back on what the click before it
    // switched off: the last case expects both commands after each has been disabled once.
    for (const Case& c : cases)
    {
        RightClick(Row(c.row));
        ASSERT_FALSE(m_tree->menus.empty());
        EXPECT_EQ(c.addDealer, m_tree->menus.back().addDealer) << c.row;
        EXPECT_EQ(c.addPrivate, m_tree->menus.back().addPrivate) << c.row;
        EXPECT_EQ(c.row, m_tree->GetSelectedType()) << "the clicked row is selected";
    }
    EXPECT_EQ(3u, m_tree->menus.size());
    ASSERT_NE(nullptr, m_tree->GetContextMenu());
    EXPECT_EQ("Add dealer", m_tree->GetContextMenu()->GetLabelText(ContactTree::ID_ADD_DEALER));
    EXPECT_EQ("Add private person", m_tree->GetContextMenu()->GetLabelText(ContactTree::ID_ADD_PRIVATE_PERSON));
    // Three clicks on rows gave three entries. This click has no row and must leave the count at
    // 3.
    RightClick(wxDataViewItem());
    EXPECT_EQ(3u, m_tree->menus.size()) << "no menu without a row";
}

TEST_F(ContactTreeTest, NewContactOpensTheFormWithItsNameAndGreysThePage)
{
    struct Case
    {
        int command;
        Contact::Type type;
        /// The name the form opens with, as a pattern.
        const char* name;
    };
    // A dealer's form starts with an empty name. A private person's starts with "Unknown " and the
    // current date and time.
    const Case cases[] = {
        {ContactTree::ID_ADD_DEALER, Contact::CONTACT_DEALER, "^$"},
        {ContactTree::ID_ADD_PRIVATE_PERSON, Contact::CONTACT_PRIVATE,
         "^Unknown [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$"},
    };
    MakeTree();
    // Activated first: a focus on a page with no activated row would select one, to be
    // activated at an unknown moment.
    Activate(Contact::CONTACT_NOT_SET);
    for (const Case& c : cases)
    {
        // Taken before the form opens, to be compared with the caption that returns once it has
        // closed.
        const wxString caption = m_tree->GetCaptionText();
        const wxDateTime before = wxDateTime::Now();
        wxCommandEvent command(wxEVT_MENU, c.command);
        m_tree->GetEventHandler()->ProcessEvent(command);
        ASSERT_NE(nullptr, Form());
        Settle(Form());
        EXPECT_EQ(Form(), m_container->GetCurrentScreen());
        EXPECT_EQ(ContactTree::ID_UPDATE_CONTACT_SCREEN, Form()->GetId());
        EXPECT_EQ("UpdateContactScreen", Form()->GetName());
        const wxString name = Form()->GetNameCtrl()->GetValue();
        EXPECT_TRUE(wxRegEx(c.name, wxRE_EXTENDED).Matches(name)) << name;
        if (c.type == Contact::CONTACT_PRIVATE)
        {
            wxDateTime shown;
            // "Unknown " is 8 characters long, so the date starts at index 8.
            ASSERT_TRUE(shown.ParseISOCombined(name.Mid(8), ' '));
            // Compared in whole seconds, with one second of slack.
            EXPECT_LE(before.GetTicks(), shown.GetTicks() + 1);
        }
        EXPECT_EQ(c.type == Contact::CONTACT_DEALER ? 0 : 1, Form()->GetTypeCtrl()->GetSelection());
        EXPECT_EQ("Add new contact", m_navigator->captions.back());
        EXPECT_TRUE(m_tree->IsEditing());
        EXPECT_FALSE(m_tree->IsEnabled()) << "the tree window is off while the form is in front";
        for (Contact::Type type : {Contact::CONTACT_NOT_SET, Contact::CONTACT_DEALER, Contact::CONTACT_PRIVATE})
            EXPECT_FALSE(RowEnabled(type)) << type;

        // Neither the menu nor a second form while this one is in front.
        RightClick(Row(Contact::CONTACT_DEALER));
        // Holds in the second round only because the list of menus is cleared at the end of the
        // first.
        EXPECT_TRUE(m_tree->menus.empty());
        UI::UpdateContactScreen* open = Form();
        m_tree->AddContact(true);
        EXPECT_EQ(open, Form());
        EXPECT_EQ(name, Form()->GetNameCtrl()->GetValue()) << "the open form keeps what it holds";

        // A focus on the page keeps the form in front and the new-item tool off.
        m_tree->SetFocus();
        // The focus handler must see the open form: with no form in front, the same focus switches
        // the tool on and shows the contacts screen.
        EXPECT_EQ(0, m_navigator->tool.back());
        EXPECT_EQ(Form(), m_container->GetCurrentScreen());
        Shoot(GetFrame());

        CloseForm(wxID_CANCEL);
        EXPECT_TRUE(m_tree->IsEnabled());
        for (Contact::Type type : {Contact::CONTACT_NOT_SET, Contact::CONTACT_DEALER, Contact::CONTACT_PRIVATE})
            EXPECT_TRUE(RowEnabled(type)) << type;
        EXPECT_EQ(m_tree->GetContactScreen(), m_container->GetCurrentScreen());
        EXPECT_EQ(caption, m_navigator->captions.back()) << "the saved caption is back";
        EXPECT_EQ(1, m_navigator->tool.back());
        // Opening the form saves the caption on this stack and closing it takes the caption off.
        // An entry left behind would bring back a wrong caption after the next form.
        EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
        RightClick(Row(Contact::CONTACT_DEALER));
        EXPECT_EQ(1u, m_tree->menus.size()) << "the menu opens again";
        m_tree->menus.clear();
    }
    EXPECT_EQ(0u, StoredCount()) << "cancelling stores nothing";
}

TEST_F(ContactTreeTest, LateActivationWhileTheFormIsInFrontLeavesItsCaption)
{
    StoreSome();
    MakeTree();
    m_tree->AddContact(false);
    ASSERT_NE(nullptr, Form());
    // The list switches to dealers behind the form while the caption stays with the form. Closing
    // must then show the caption of the newly activated row, not the one from before the form
    // opened.
    Activate(Contact::CONTACT_DEALER);
    EXPECT_EQ("Add new contact", m_navigator->captions.back());
    EXPECT_EQ(Form(), m_container->GetCurrentScreen());
    CloseForm(wxID_CANCEL);
    EXPECT_EQ("Car dealers", m_navigator->captions.back()) << "the activated row's caption follows the form";
    EXPECT_EQ(2u, Listed().size());
}

TEST_F(ContactTreeTest, GreyedRowsTakeTheirGreyPicturesAndColour)
{
    MakeTree();
    Settle(m_tree);
    // The normal pictures measure 16 by 12 and the grey ones 17 by 13, so the size alone tells
    // which one a row uses.
    const wxBitmap enabled = m_tree->GetStore()->GetItemBitmap(Row(Contact::CONTACT_DEALER));
    EXPECT_EQ(wxSize(16, 12), enabled.GetSize());
    m_tree->EnableAction(false);
    EXPECT_EQ(wxSize(17, 13), m_tree->GetStore()->GetItemBitmap(Row(Contact::CONTACT_NOT_SET)).GetSize());
    EXPECT_EQ(wxSize(17, 13), m_tree->GetStore()->GetItemBitmap(Row(Contact::CONTACT_DEALER)).GetSize());
    EXPECT_EQ(wxSize(17, 13), m_tree->GetStore()->GetItemBitmap(Row(Contact::CONTACT_PRIVATE)).GetSize());
    EXPECT_EQ(wxColour(128, 128, 128), m_tree->GetForegroundColour());
    Settle(m_tree);
    Shoot(m_tree);
    m_tree->EnableAction(true);
    EXPECT_EQ(wxSize(16, 12), m_tree->GetStore()->GetItemBitmap(Row(Contact::CONTACT_PRIVATE)).GetSize());
    EXPECT_EQ(*wxBLACK, m_tree->GetForegroundColour());
}

TEST_F(ContactTreeTest, StoredNewContactIsListedOnlyUnderItsKindAndCounted)
{
    struct Case
    {
        const char* name;
        Contact::Type shown;
        Contact::Type added;
        bool listed;
        std::vector<long> totals;
    };
    // From {3, 2, 1}, a new dealer raises the first two totals and gives {4, 3, 1}; a new private
    // person gives {4, 2, 2}. The totals change whichever kind is shown, while the list gains a
    // row only if the new contact belongs to it.
    const Case cases[] = {
        {"DealerWhilePrivatePersonsAreShown", Contact::CONTACT_PRIVATE, Contact::CONTACT_DEALER, false, {4, 3, 1}},
        {"DealerWhileDealersAreShown", Contact::CONTACT_DEALER, Contact::CONTACT_DEALER, true, {4, 3, 1}},
        {"PrivatePersonWhileAllAreShown", Contact::CONTACT_NOT_SET, Contact::CONTACT_PRIVATE, true, {4, 2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreSome();
        MakeTree();
        Activate(c.shown);
        EXPECT_EQ(c.shown, m_tree->GetCurrentType());
        const size_t listedBefore = Listed().size();
        m_tree->AddContact(c.added == Contact::CONTACT_DEALER);
        ASSERT_NE(nullptr, Form());
        FillRequired("Fresh One", c.added);
        CloseForm(wxID_OK);
        EXPECT_EQ(4u, StoredCount());
        EXPECT_EQ(c.totals, Totals());
        const Names listed = Listed();
        EXPECT_EQ(listedBefore + (c.listed ? 1 : 0), listed.size());
        EXPECT_EQ(c.listed, std::find(listed.begin(), listed.end(), "Fresh One") != listed.end());
        if (c.listed)
        {
            ASSERT_NE(nullptr, ListedContact("Fresh One"));
            // The listed contact must carry the id and insert date it was stored with, since later
            // edits find the row in the table by its id.
            EXPECT_NE(0u, ListedContact("Fresh One")->GetId());
            EXPECT_TRUE(ListedContact("Fresh One")->GetDateInsert().IsValid());
        }
        // The page goes before its rows are deleted. Without the delete, the next StoreSome()
        // would add to the four rows left here, and the count of 4 would no longer hold.
        DestroyTree();
        Provider().RunQuery("DELETE FROM Contact");
    }
}

TEST_F(ContactTreeTest, EditedDealerTurnedPrivateLeavesTheDealersListAndMovesOneCount)
{
    struct Case
    {
        Contact::Type shown;
        bool staysListed;
    };
    // Among the dealers the contact must vanish once it is private; under all contacts it stays,
    // with its new name and type.
    const Case cases[] = {{Contact::CONTACT_DEALER, false}, {Contact::CONTACT_NOT_SET, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        StoreSome();
        MakeTree();
        Activate(c.shown);
        Contact* listed = ListedContact("Berger Autos");
        ASSERT_NE(nullptr, listed);
        // Kept as a number because the name changes and the listed contact may be removed, so
        // neither can find the row afterwards.
        const size_t id = listed->GetId();

        // The edit button of the list or the page reaches the page through the screen.
        wxCommandEvent edit(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
        edit.SetClientData(listed);
        m_tree->GetContactScreen()->GetEventHandler()->ProcessEvent(edit);
        ASSERT_NE(nullptr, Form());
        EXPECT_EQ("Edit contact", m_navigator->captions.back());
        EXPECT_EQ("Berger Autos", Form()->GetNameCtrl()->GetValue());
        Form()->GetTypeCtrl()->SetSelection(1);
        Form()->GetNameCtrl()->ChangeValue("Berger Privat");
        CloseForm(wxID_OK);

        // One contact moves from dealer to private person: {3, 2, 1} becomes {3, 1, 2}, and the
        // sum stays 3.
        EXPECT_EQ((std::vector<long>{3, 1, 2}), Totals());
        const Names names = Listed();
        EXPECT_EQ(c.staysListed, std::find(names.begin(), names.end(), "Berger Privat") != names.end());
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "Berger Autos"));
        // The provider hands over a contact that the caller must delete. It is read from the
        // database, so it proves the change was stored and not just shown.
        std::unique_ptr<Contact> stored(Provider().GetContactById(id));
        ASSERT_TRUE(stored);
        EXPECT_EQ("Berger Privat", stored->GetName());
        EXPECT_EQ(Contact::CONTACT_PRIVATE, stored->GetType());
        if (c.staysListed)
        {
            EXPECT_EQ(Contact::CONTACT_PRIVATE, ListedContact("Berger Privat")->GetType());
        }
        DestroyTree();
        Provider().RunQuery("DELETE FROM Contact");
    }
}

TEST_F(ContactTreeTest, RefusedContactKeepsTheFormOpenWithTheInputAndTheError)
{
    StoreSome();
    MakeTree();
    Activate(Contact::CONTACT_NOT_SET);
    // Created after StoreSome(), whose inserts they would refuse too. RAISE(FAIL) stops the
    // statement before the row is written, and its text is what the error message must show after
    // the page's own sentence.
    ASSERT_TRUE(Provider().CreateDB(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON Contact BEGIN SELECT RAISE(FAIL, 'refused by test'); END;"
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON Contact BEGIN SELECT RAISE(FAIL, 'refused by test'); END;"));
    LogCapture log;

    // A new one.
    m_tree->AddContact(true);
    FillRequired("Typed Dealer", Contact::CONTACT_DEALER);
    // The answer is set before the press, because the message box opens and waits for it while the
    // press is still being processed.
    m_modal.Answer(wxID_OK);
    PressFormButton(wxID_OK);
    Pump();
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("The contact could not be saved.\nrefused by test", m_modal.GetShown()[0].message);
    ASSERT_NE(nullptr, Form()) << "the form stays open";
    EXPECT_EQ("Typed Dealer", Form()->GetNameCtrl()->GetValue());
    EXPECT_TRUE(m_tree->IsEditing());
    CloseForm(wxID_CANCEL);
    EXPECT_EQ((std::vector<long>{3, 2, 1}), Totals());
    EXPECT_EQ(3u, Listed().size());

    // An edited one.
    wxCommandEvent edit(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
    edit.SetClientData(ListedContact("Zeta Motors"));
    m_tree->GetEventHandler()->ProcessEvent(edit);
    ASSERT_NE(nullptr, Form());
    Form()->GetNameCtrl()->ChangeValue("Zeta Renamed");
    m_modal.Answer(wxID_OK);
    PressFormButton(wxID_OK);
    Pump();
    // The recorder keeps the first box as well, so the second refusal brings the count to 2.
    ASSERT_EQ(2u, m_modal.GetShown().size());
    ASSERT_NE(nullptr, Form());
    EXPECT_EQ("Zeta Renamed", Form()->GetNameCtrl()->GetValue());
    CloseForm(wxID_CANCEL);
    // The typed name must not reach the listed contact before the database has accepted it. An
    // edit made directly on that contact would show up here even though the form was cancelled.
    EXPECT_NE(nullptr, ListedContact("Zeta Motors")) << "the list's contact is as it was";
    EXPECT_EQ((std::vector<long>{3, 2, 1}), Totals());
}

TEST_F(ContactTreeTest, EditedContactSurvivesTheListBeingReadAgainWhileTheFormIsOpen)
{
    StoreSome();
    MakeTree();
    Activate(Contact::CONTACT_DEALER);
    wxCommandEvent edit(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
    // After the list is read again, this pointer no longer leads to a live contact. Saving works
    // only if the form's data does not depend on it.
    edit.SetClientData(ListedContact("Zeta Motors"));
    m_tree->GetEventHandler()->ProcessEvent(edit);
    ASSERT_NE(nullptr, Form());
    // Another page stored a contact of its own: the list is read again, its contacts freed.
    m_tree->UpdateMessageView();
    Form()->GetNameCtrl()->ChangeValue("Zeta Renamed");
    CloseForm(wxID_OK);
    EXPECT_NE(nullptr, ListedContact("Zeta Renamed"));
    EXPECT_EQ(nullptr, ListedContact("Zeta Motors"));
    EXPECT_EQ((std::vector<long>{3, 2, 1}), Totals());
}

TEST_F(ContactTreeTest, ActivationLoadsTheKindOnceAndAgainAfterAnother)
{
    StoreSome();
    MakeTree();
    m_tree->SetFocus();
    EXPECT_EQ(m_tree->GetContactScreen(), m_container->GetCurrentScreen());
    EXPECT_EQ(1, m_navigator->tool.back());
    EXPECT_EQ("Contacts and addresses", m_navigator->captions.back());
    // Lets events left over from the focus run out, so that none of them adds a caption while the
    // activations below are being checked.
    Settle(m_tree);

    Activate(Contact::CONTACT_DEALER);
    EXPECT_EQ(Contact::CONTACT_DEALER, m_tree->GetCurrentType());
    EXPECT_EQ(Contact::CONTACT_DEALER, m_tree->GetContactScreen()->GetView()->GetContactType());
    EXPECT_EQ("Car dealers", m_navigator->captions.back());
    EXPECT_EQ(wxSize(29, 19), m_navigator->captionSizes.back());
    EXPECT_EQ(2u, Listed().size());

    // The same row again reads nothing.
    Store(Contact::CONTACT_DEALER, "Late Dealer");
    const size_t captions = m_navigator->captions.size();
    Activate(Contact::CONTACT_DEALER);
    EXPECT_EQ(2u, Listed().size());
    EXPECT_EQ(captions, m_navigator->captions.size());

    Activate(Contact::CONTACT_PRIVATE);
    EXPECT_EQ((Names{"Anna Weber"}), Listed());
    EXPECT_EQ("Private persons", m_navigator->captions.back());
    Activate(Contact::CONTACT_DEALER);
    EXPECT_EQ(3u, Listed().size()) << "read again after another row";
    Activate(Contact::CONTACT_NOT_SET);
    // Three dealers, counting the late one, and one private person.
    EXPECT_EQ(4u, Listed().size());
    EXPECT_EQ((std::vector<long>{4, 3, 1}), Totals());
    Settle(GetFrame());
    Shoot(GetFrame());
}

TEST_F(ContactTreeTest, RecountAsksFromTheScreenAndFromTheNavigatorCountTheWholeTree)
{
    StoreSome();
    MakeTree();
    Activate(Contact::CONTACT_NOT_SET);
    // Removes the two dealers and leaves one private person. Each round below stores one more, so
    // the recount ends at {3, 0, 3}.
    ASSERT_TRUE(Provider().RunQuery("DELETE FROM Contact WHERE contact_typeID = 0"));
    // The contacts screen asks after its deletions; the navigator before it opens the page.
    for (wxEvtHandler* asker :
         {static_cast<wxEvtHandler*>(m_tree->GetContactScreen()), static_cast<wxEvtHandler*>(m_tree)})
    {
        Store(Contact::CONTACT_PRIVATE, "Another");
        wxCommandEvent recount(UI::Controls::wxEVT_FILL_STATISTIC_EVENT, 0);
        // The asker is the event's source object. Both events go to the page, which must count the
        // whole tree whether the source is its screen or itself.
        recount.SetEventObject(asker);
        m_tree->GetEventHandler()->ProcessEvent(recount);
    }
    EXPECT_EQ((std::vector<long>{3, 0, 3}), Totals());
}

TEST_F(ContactTreeTest, ColumnWidthsSortAndExpandedRowsSurviveARestart)
{
    MakeTree();
    m_tree->GetColumn(0)->SetWidth(170);
    m_tree->GetColumn(1)->SetWidth(77);
    m_tree->GetColumn(1)->SetSortOrder(true);
    m_tree->Collapse(Row(Contact::CONTACT_NOT_SET));
    Settle(m_tree);
    // Deleting the page writes its look into the settings, so this has to come before the file is
    // saved.
    DestroyTree();
    const wxString file = Home() + "contacttree.config";
    ASSERT_TRUE(Configuration::SettingsFile::Save(file));

    // A start with other values in the store reads them back from the file.
    for (const char* name : TreeFields)
        Field(name)->GetValue() = OwnCopy(m_savedState[name]);
    ASSERT_TRUE(Configuration::SettingsFile::Load(file));
    MakeTree();
    EXPECT_EQ(170, m_tree->GetColumn(0)->GetWidth());
    EXPECT_EQ(77, m_tree->GetColumn(1)->GetWidth());
    // Setting a sort order on a column also makes it the sorting column, so both the column and
    // its direction must come back.
    ASSERT_EQ(m_tree->GetColumn(1), m_tree->GetSortingColumn());
    EXPECT_TRUE(m_tree->GetColumn(1)->IsSortOrderAscending());
    EXPECT_FALSE(m_tree->IsExpanded(Row(Contact::CONTACT_NOT_SET)));
}

TEST_F(ContactTreeTest, WithoutAContainerNoFormOpens)
{
    StoreSome();
    // Built by hand because MakeTree() would set a container. Storing it in m_tree still leaves
    // the cleanup to the fixture.
    m_tree = new RecordingTree(m_navigator, ContactTree::ID_PAGE);
    m_tree->Fill();
    m_tree->AddContact(true);
    Contact stored(Contact::CONTACT_DEALER, "Somebody");
    m_tree->EditContact(&stored);
    EXPECT_EQ(nullptr, Form());
    EXPECT_TRUE(m_tree->IsEnabled());
    EXPECT_TRUE(RowEnabled(Contact::CONTACT_DEALER));
    // A request that opens no form must also leave no saved caption and no greyed row, since no
    // form would ever close to undo them.
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
    EXPECT_EQ((std::vector<long>{3, 2, 1}), Totals());
}

TEST_F(ContactTreeTest, NewItemCommandOfTheMainWindowAddsADealer)
{
    MakeTree();
    m_tree->SetFocus();
    // True asks for a dealer, so the form opens with type index 0 and an empty name.
    m_tree->AddContact(true);
    ASSERT_NE(nullptr, Form());
    EXPECT_EQ(0, Form()->GetTypeCtrl()->GetSelection());
    EXPECT_EQ("", Form()->GetNameCtrl()->GetValue());
    Settle(GetFrame());
    Shoot(GetFrame());
    CloseForm(wxID_CANCEL);
}

} // namespace

} // namespace Dravnel::Test
