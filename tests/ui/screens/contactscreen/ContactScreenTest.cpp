/*
 * Runs the contacts screen in a real frame against a database seeded with four dealers and checks
 * what a user's actions leave in the list, the database, the settings and the caption button
 * states. The fixture stores the contacts before it makes the screen, and two small event handlers
 * stand in for the contacts tree and the screen's owner, recording the commands that reach them.
 * Most tests begin with Activate, which fills the list as a tree click would, then send control
 * events straight to the handlers. Checks compare the model's list, the rows in the Contact table
 * and the states the screen last reported. The destructor empties the table and the list, so the
 * next test starts from the seeds alone.
 */
#include "ui/screens/contactscreen/ContactScreen.h"

#include "OfferViewsEnvironment.h"
#include "addinctrl/ComboBox.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "data/CountryInformation.h"
#include "data/GroupData.h"
#include "data/ItemOrGroupData.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/aui/AuiBookNotebook.h"
#include "ui/aui/AuiBookTabArt.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/aui/ExtendedButtonStateHash.h"
#include "ui/contactdetail/ContactDetail.h"
#include "ui/contactview/ContactView.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ContactListBox.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SearchFilterContactsPanel.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/controls/wxHtmlListHeaderWindow.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/navigate/NavigateEvents.h"

#include <wx/aui/auibook.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

namespace Dravnel::Test
{

namespace
{

using Core::Contact;
using Strip = UI::Controls::SearchFilterStrip;
using UI::ContactScreen;
using UI::ContactView;

/// The contacts tree as the screen sees it: records the recounts and edit commands.
class Tree : public wxEvtHandler
{
public:
    Tree()
    {
        // Counts events and not contacts: deleting two contacts in one go is expected to add 1.
        Bind(UI::Controls::wxEVT_FILL_STATISTIC_EVENT, [this](wxCommandEvent&) { ++recounts; });
        // The client data must be a Contact pointer. The name is copied out at once, so the record
        // stays readable after the list is reread and its contacts are gone.
        Bind(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, [this](wxCommandEvent& event)
             { edited.push_back(static_cast<Contact*>(event.GetClientData())->GetName()); });
    }
    int recounts = 0;
    std::vector<wxString> edited;
};

/// The owner of the screen: records the seller's-offers commands.
class Owner : public wxEvtHandler
{
public:
    Owner()
    {
        // Bound without an id, so any menu command that reaches this handler is taken as a
        // seller's-offers command and must carry a Contact as its client data.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event)
             { shown.push_back(static_cast<Contact*>(event.GetClientData())->GetName()); });
    }
    std::vector<wxString> shown;
};

// One contact to store. The order of the seeds is also the order of their ids in m_ids and of the
// rows while the list is unsorted, so row 1 and m_ids[1] are both "Auto Dupont".
struct Seed
{
    const char* name;
    const char* country;
    const char* city;
    /// Inserted that long ago: two today, two years ago.
    long minutesAgo;
};

// In minutes, 365 * 24 * 60 = 525600, the unit of Seed::minutesAgo. Leap days are ignored, as only
// the order of the dates and their distance from today matter.
constexpr long year = 365L * 24 * 60;
const Seed seeds[] = {
    {"Berger Autos", "DE", "Berlin", 1},
    {"Auto Dupont", "FR", "Lyon", 5 * year},
    {"Carhaus Adler", "DE", "Aachen", 6 * year},
    {"Zeta Motors", "AT", "Wien", 2},
};

// Owns the recorders and the seeded rows for one test. The screen itself is a child of the frame
// and is kept here only as a plain pointer.
class ContactScreenTest : public OfferViewTest
{
protected:
    ContactScreenTest()
    {
        // The settings are written before MakeScreen, because the screen takes its notebook size
        // from them when it is made. 257 is the size the dock test later expects to find.
        Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath")->SetValue(wxVariant(Home()));
        Configuration::Settings::GetInstance()
            ->GetField("ContactScreen", "NotebookPaneSize")
            ->SetValue(wxVariant(257L));
        // With wxPATH_MKDIR_FULL missing parent directories are made too, and a directory that
        // already exists is no error.
        wxFileName::Mkdir(Home() + "maps", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The list belongs to the host's model and not to this fixture, so sorting, search and
        // filter are set to a known state here. A filter left in force would hide some of the
        // seeds.
        Items().SetSortedBy(Core::ContactItems::SORT_NONE);
        Items().SetSortedAscending(true);
        Items().ClearSearch();
        Items().SetSearchRequest(wxString());
        Items().ClearSearch();
        *Items().GetFilter() = Core::ContactFilter();
        for (const Seed& seed : seeds)
        {
            Contact contact(Contact::CONTACT_DEALER, seed.name);
            contact.SetCountry(seed.country);
            contact.SetCity(seed.city);
            contact.SetMobile1("+49 170 1234567");
            // Storing comes first because it gives the contact the id that the UPDATE below and
            // m_ids rely on.
            EXPECT_TRUE(Provider().AddNewContact(&contact));
            // The insert date is moved back by SQL after the insert. By age the seeds run Berger
            // (1 minute), Zeta (2 minutes), Dupont (5 years), Adler (6 years), which differs from
            // both the insertion order and the name order, so each sorting gives a list of its
            // own.
            const wxDateTime inserted = wxDateTime::Now() - wxTimeSpan::Minutes(seed.minutesAgo);
            Provider().RunQuery(wxString::Format("UPDATE Contact SET dateInsert = '%s' WHERE ROWID = %zu",
                                                 inserted.FormatISOCombined('T'), contact.GetId()));
            m_ids.push_back(contact.GetId());
        }
        SetFrameClientSize(wxSize(1000, 700));
        MakeScreen();
    }
    ~ContactScreenTest() override
    {
        // The screen goes first, while the list it shows and the recorders it points to still
        // exist.
        DestroyScreen();
        // Must come before the DELETE: the trigger aborts each deletion from Contact, so the rows
        // would stay for the next test. IF EXISTS covers the tests that never made it.
        Provider().RunQuery("DROP TRIGGER IF EXISTS keep_contacts");
        Provider().RunQuery("DELETE FROM Contact");
        Items().ClearAll();
    }

    static Core::ModelApp& Model() { return *UI::IOfferViewsHost::Get()->GetModel(); }
    static Core::ContactItems& Items() { return *Model().GetStorageData()->GetContacts(); }

    /// The screen inside the frame as the screen container places it: header above.
    void MakeScreen()
    {
        m_screen = new ContactScreen(GetFrame(), wxID_ANY, wxDefaultPosition, GetFrame()->GetClientSize(),
                                     wxTAB_TRAVERSAL, "contactScreen");
        // The screen gets bare pointers to members of the fixture, so it has to be destroyed
        // before they are. The destructor sees to that.
        m_screen->SetContactTree(&m_tree);
        m_screen->SetEventHandler(&m_owner);
        // Copies the whole hash out of the event, so m_states holds the last report and can be
        // read after the event is gone.
        m_screen->Bind(UI::wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, [this](wxCommandEvent& event)
                       { m_states = *static_cast<UI::ExtendedButtonStateHash*>(event.GetClientData()); });
        m_screen->Bind(wxEVT_LISTBOX,
                       [this](wxCommandEvent& event)
                       {
                           // A list box event from the view with no client data means that no
                           // contact is shown any more. Counting these tells how often the list
                           // was reloaded.
                           if (!event.GetClientData() && event.GetEventObject() == m_screen->GetView())
                               ++m_emptied;
                           // Handlers bound later run first, so without Skip this one would
                           // swallow the event and the screen's own handling of the selection
                           // would not run.
                           event.Skip();
                       });
        UI::Controls::SearchFilterContactsPanel* header = m_screen->GetHeader();
        GetFrame()->AddChild(header);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Proportion 0 leaves the header at its own height and the screen below takes the rest.
        sizer->Add(header, 0, wxEXPAND);
        sizer->Add(m_screen, 1, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        m_screen->Show();
        GetFrame()->Layout();
    }
    void DestroyScreen()
    {
        // Lets a test destroy the screen itself: the destructor then calls this again and finds
        // nothing to do.
        if (!m_screen)
            return;
        // The sizer still refers to the screen, so it is removed before the window is destroyed.
        GetFrame()->SetSizer(nullptr);
        m_screen->Destroy();
        m_screen = nullptr;
        Pump();
    }

    /// What the contacts tree does when the user activates one of its items.
    void Activate(Contact::Type type)
    {
        // The type is set on the view and the model is reread for the same type before the view is
        // refreshed, so the list and the view agree on what is shown.
        View()->SetContactType(type);
        // A failed ASSERT leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(Model().RereadContacts(type));
        View()->UpdateList(true);
        // Restores a maximised notebook and changes nothing if it is already restored, so Activate
        // may be called at any time.
        wxCommandEvent minimise(UI::wxEVT_MINIMIZE_DETAIL_EVENT);
        m_screen->GetEventHandler()->ProcessEvent(minimise);
    }

    ContactView* View() const { return m_screen->GetView(); }
    UI::Controls::SearchFilterContactsPanel* Panel() const { return m_screen->GetHeader(); }

    /// Names of the contact rows in list order (headings left out).
    std::vector<wxString> Listed() const
    {
        // Reads the model and not the drawn rows, which is why several tests check GetItemCount of
        // the view as well. GetItem is asked only for entries that are not group headings.
        std::vector<wxString> names;
        for (size_t row = 0; row < Items().GetCount(); ++row)
            if (!Items()[row]->IsGroup())
                names.push_back(Items()[row]->GetItem()->GetContact()->GetName());
        return names;
    }
    size_t StoredCount() const
    {
        // Asks the database itself, so a contact that left the list but stayed in the table, or
        // the other way round, is noticed.
        Core::ArraySizeT ids;
        Provider().FillArrayCatalogIds("SELECT ROWID FROM Contact", ids);
        return ids.GetCount();
    }

    /// Selects the visible rows as a click would, the body remembering them.
    void Select(std::initializer_list<int> rows)
    {
        // Row numbers count visible rows, headings included: in a grouped list row 0 is the first
        // heading and not a contact.
        UI::Controls::ContactListBox* body = View()->GetBody();
        body->DeselectAll();
        for (int row : rows)
            body->Select(static_cast<size_t>(row));
        // Selecting rows from code does not tell the screen about it, so the event is sent by
        // hand. It carries the first row given, 0 for {0, 2}, or -1 for an empty selection.
        wxCommandEvent selected(wxEVT_LISTBOX, body->GetId());
        selected.SetEventObject(body);
        selected.SetInt(rows.size() ? *rows.begin() : -1);
        body->GetEventHandler()->ProcessEvent(selected);
    }
    static void Send(wxWindow* control, wxEventType type)
    {
        // ProcessEvent runs the handlers before it returns, so a test can check the outcome on the
        // next line.
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void CaptionButton(int id)
    {
        // Goes straight to the screen's manager, so no button has to be drawn or hit. A hidden
        // button can be "clicked" this way too, which the caption state test uses.
        wxAuiManagerEvent event(wxEVT_AUI_PANE_BUTTON);
        event.SetButton(id);
        m_screen->GetManager().ProcessEvent(event);
    }
    void ClickHeader(int column)
    {
        // The header must be on screen: the pointer is placed in screen coordinates.
        Settle(m_screen);
        wxWindow* header = View()->GetHeaderWindow();
        // The left edge of the column is the sum of the widths before it: for column 2 the widths
        // of columns 0 and 1.
        int x = 0;
        for (int k = 0; k < column; ++k)
            x += View()->GetColumnWidth(k);
        // Alternately a quarter and three quarters into the column: two clicks at one spot
        // would make a double click.
        m_clickRight = !m_clickRight;
        // The flag starts false and is flipped before use, so the first click lands at three
        // quarters. With column 0 at 120 pixels, two clicks in a row hit x = 90 and then x = 30.
        const int width = View()->GetColumnWidth(column);
        Click(header, wxPoint(x + (m_clickRight ? 3 * width / 4 : width / 4), header->GetClientSize().y / 2));
        Pump();
    }
    void CtrlKey(int code)
    {
        // Sent as a character event with the control code itself, such as WXK_CONTROL_A, directly
        // to the list body, so keyboard focus plays no part.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.m_controlDown = true;
        View()->GetBody()->GetEventHandler()->ProcessEvent(key);
    }
    static wxString MapFile(const wxString& name) { return Home() + "maps" + wxFileName::GetPathSeparator() + name; }
    void MakePictures(size_t id)
    {
        // The two files a contact may have, <id>.png and logo_<id>. Their contents are plain text
        // and no real pictures, since the tests look only at whether the files exist.
        wxFile(MapFile(wxString::Format("%zu.png", id)), wxFile::write).Write("png");
        wxFile(MapFile(wxString::Format("logo_%zu", id)), wxFile::write).Write("logo");
    }
    bool HasPictures(size_t id)
    {
        // True if either file is left. EXPECT_FALSE on it therefore proves that both are gone,
        // while EXPECT_TRUE proves only that at least one remains.
        return wxFileExists(MapFile(wxString::Format("%zu.png", id))) ||
               wxFileExists(MapFile(wxString::Format("logo_%zu", id)));
    }

    // Null between DestroyScreen and the next MakeScreen.
    ContactScreen* m_screen = nullptr;
    Tree m_tree;
    Owner m_owner;
    // Button states as last reported by the screen's update event, not asked for at the time of
    // the check.
    UI::ExtendedButtonStateHash m_states;
    int m_emptied = 0;
    bool m_clickRight = false;
    // Ids in the order of the seeds, whatever the list is sorted by.
    std::vector<size_t> m_ids;
};

using Names = std::vector<wxString>;

// A first click on Date sorts newest first and a second click turns the order round, while the
// first click on Name sorts ascending. Only the sorted column carries a picture: 0 is blank, 1 up,
// 2 down.
TEST_F(ContactScreenTest, HeaderClicksSortAndMoveThePicture)
{
    Activate(Contact::CONTACT_NOT_SET);
    ASSERT_EQ(5u, View()->GetColumnCount());
    const char* const captions[] = {"Date", "Name", "Country", "City", "Address"};
    for (int column = 0; column < 5; ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(View()->GetColumn(column, item));
        EXPECT_EQ(captions[column], item.GetText());
        EXPECT_EQ(0, View()->GetColumnImage(column));
    }

    ClickHeader(0);
    EXPECT_EQ(Core::ContactItems::SORT_DATE, Items().GetSortedBy());
    EXPECT_FALSE(Items().GetSortedAscending());
    EXPECT_EQ((Names{"Berger Autos", "Zeta Motors", "Auto Dupont", "Carhaus Adler"}), Listed());
    EXPECT_EQ(2, View()->GetColumnImage(0)) << "descending: the down picture";
    EXPECT_EQ(0, View()->GetColumnImage(1));
    Settle(m_screen);
    // Limits the count to the first column. The triangle has 25 grey pixels, so more than 20 shows
    // that it was really drawn and leaves a little room for differences in drawing.
    const wxRect dateColumn(0, 0, View()->GetColumnWidth(0), View()->GetHeaderHeight());
    const Screenshot down = Shoot(View()->GetHeaderWindow());
    EXPECT_GT(down.CountColour(dateColumn, wxColour(0x80, 0x80, 0x80)), 20u);

    ClickHeader(0);
    EXPECT_TRUE(Items().GetSortedAscending());
    EXPECT_EQ((Names{"Carhaus Adler", "Auto Dupont", "Zeta Motors", "Berger Autos"}), Listed());
    EXPECT_EQ(1, View()->GetColumnImage(0)) << "ascending: the up picture";

    ClickHeader(1);
    EXPECT_EQ(Core::ContactItems::SORT_NAME, Items().GetSortedBy());
    EXPECT_EQ((Names{"Auto Dupont", "Berger Autos", "Carhaus Adler", "Zeta Motors"}), Listed());
    EXPECT_EQ(0, View()->GetColumnImage(0));
    EXPECT_EQ(1, View()->GetColumnImage(1));
    Settle(m_screen);
    Shoot(m_screen);
}

TEST_F(ContactScreenTest, HeaderPicturesAreTheGreyTriangleInRowsSevenToEleven)
{
    wxImageList* images = View()->GetImageList();
    ASSERT_NE(nullptr, images);
    ASSERT_EQ(3, images->GetImageCount());
    const wxImage blank = images->GetBitmap(0).ConvertToImage();
    const wxImage up = images->GetBitmap(1).ConvertToImage();
    const wxImage down = images->GetBitmap(2).ConvertToImage();
    // Transparency is held as a mask colour here: a pixel is see-through when all three of its
    // channels equal that colour.
    const auto transparent = [](const wxImage& image, int x, int y)
    {
        return image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
               image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
    };
    // Transparent pixels are ruled out first, so a mask colour that happened to be the same grey
    // would not count as part of the triangle.
    const auto grey = [&transparent](const wxImage& image, int x, int y)
    {
        return !transparent(image, x, y) && image.GetRed(x, y) == 0x80 && image.GetGreen(x, y) == 0x80 &&
               image.GetBlue(x, y) == 0x80;
    };
    int greyPixels = 0;
    // Mirroring about row 9 takes row y to 18 - y: row 7 to 11, row 9 to itself. Rows 0 to 2 would
    // map to 18, 17 and 16, outside the 16-row image, so there the bound is tested before the
    // pixel is read and the up picture must have no grey.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_TRUE(transparent(blank, x, y));
            // The down arrow is the up arrow mirrored about row 9.
            EXPECT_EQ(grey(up, x, y), 18 - y < 16 && grey(down, x, 18 - y)) << x << "," << y;
            if (grey(up, x, y))
            {
                ++greyPixels;
                EXPECT_TRUE(y >= 7 && y <= 11) << y;
            }
        }
    // Five rows widening by two pixels each: 1 + 3 + 5 + 7 + 9 = 25. The base covers x = 3 to 11,
    // which puts the point at x = 7.
    EXPECT_EQ(25, greyPixels);
    for (int x = 3; x <= 11; ++x)
        EXPECT_TRUE(grey(up, x, 11)) << "the base is 9 pixels wide";
    EXPECT_TRUE(grey(up, 7, 7)) << "the point";
}

TEST_F(ContactScreenTest, OneEnterSearchesOnceAndResetBringsBackTheWholeList)
{
    Activate(Contact::CONTACT_NOT_SET);
    CaptionButton(UI::ID_EXT_SEARCH);
    ASSERT_TRUE(Panel()->IsShown());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, m_states.at(UI::ID_EXT_SEARCH));

    Panel()->GetSearchBox()->SetValue("dupont");
    // Read after SetValue, so that anything the text change itself sets off is not counted.
    const int before = m_emptied;
    // Both events stand for one press of Enter. The screen has to act on just one of them, or the
    // list would be loaded twice.
    Send(Panel()->GetSearchBox(), wxEVT_TEXT_ENTER);
    Send(Panel()->GetSearchBox(), wxEVT_SEARCH);
    EXPECT_EQ(before + 1, m_emptied) << "one Enter, one reload";
    EXPECT_EQ(Names{"Auto Dupont"}, Listed());
    EXPECT_EQ(1u, View()->GetItemCount());
    // The states are flags: CHECKED while the panel is open, APPLIED while a search is in force.
    // Reset below takes away only APPLIED, as the panel stays open.
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED | UI::EXT_BUTTON_APPLIED, m_states.at(UI::ID_EXT_SEARCH));

    Send(Panel()->FindWindow(Strip::ID_SEARCH_RESET), wxEVT_BUTTON);
    EXPECT_EQ(4u, Listed().size());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, m_states.at(UI::ID_EXT_SEARCH));
    EXPECT_FALSE(View()->SearchIsActive());
}

TEST_F(ContactScreenTest, SearchTextPercentSignsMatchOnlyThemselves)
{
    Activate(Contact::CONTACT_NOT_SET);
    CaptionButton(UI::ID_EXT_SEARCH);
    // In an SQL LIKE pattern a bare percent sign matches any text, so unescaped it would list all
    // four contacts instead of none.
    Panel()->GetSearchBox()->SetValue("%");
    Send(Panel()->FindWindow(Strip::ID_FIND), wxEVT_BUTTON);
    EXPECT_TRUE(Listed().empty()) << "no contact name holds a percent sign";
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED | UI::EXT_BUTTON_APPLIED, m_states.at(UI::ID_EXT_SEARCH));
}

TEST_F(ContactScreenTest, FilterByCountryAndEmptyApplyAndClosingKeepsTheFilter)
{
    Activate(Contact::CONTACT_NOT_SET);
    CaptionButton(UI::ID_EXT_FILTER);
    ASSERT_TRUE(Panel()->IsFilterShown());
    // The country's index in the table is used as the selection in the box, so the box has to list
    // the countries in the table's order. A negative index would mean that the code was not found.
    const int germany = Core::CountryInformation::GetInstance()->GetCountryIndexByISOCode("DE");
    ASSERT_GE(germany, 0);
    Panel()->GetCountryBox()->SetSelection(germany);
    Send(Panel()->FindWindow(Strip::ID_APPLY), wxEVT_BUTTON);
    EXPECT_EQ("DE", Items().GetFilter()->GetCountryCode());
    EXPECT_EQ((Names{"Berger Autos", "Carhaus Adler"}), Listed());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED | UI::EXT_BUTTON_APPLIED, m_states.at(UI::ID_EXT_FILTER));

    // Closing the panel keeps the applied filter.
    Send(Panel()->FindWindow(Strip::ID_FILTER_CLOSE), wxEVT_BUTTON);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(UI::EXT_BUTTON_APPLIED, m_states.at(UI::ID_EXT_FILTER));
    // Rereading the list must still apply the stored filter: two German dealers and not all four.
    Activate(Contact::CONTACT_NOT_SET);
    EXPECT_EQ(2u, Listed().size());

    // Apply with nothing chosen stores empty conditions.
    CaptionButton(UI::ID_EXT_FILTER);
    // The box and both fields are cleared by hand, since the panel may still show the earlier
    // choice. ChangeValue sets the text without sending a text event, so only the Apply button
    // acts.
    Panel()->GetCountryBox()->SetSelection(wxNOT_FOUND);
    Panel()->GetZipField()->ChangeValue(wxString());
    Panel()->GetCityField()->ChangeValue(wxString());
    Send(Panel()->FindWindow(Strip::ID_APPLY), wxEVT_BUTTON);
    EXPECT_EQ("", Items().GetFilter()->GetCountryCode());
    EXPECT_EQ("", Items().GetFilter()->GetZipCode());
    EXPECT_EQ("", Items().GetFilter()->GetCity());
    EXPECT_EQ(4u, Listed().size());
    EXPECT_EQ(UI::EXT_BUTTON_CHECKED, m_states.at(UI::ID_EXT_FILTER));
}

TEST_F(ContactScreenTest, CaptionDeleteAsksAndDeletesTheSelectedContactsWithTheirPictures)
{
    Activate(Contact::CONTACT_NOT_SET);
    // All four contacts get pictures, so the test can also see that those of a contact not
    // selected are kept.
    for (size_t id : m_ids)
        MakePictures(id);
    Select({0, 2});
    EXPECT_EQ(UI::EXT_BUTTON_ENABLED, m_states.at(UI::ID_EXT_DELETE));

    // The answer is set before the click, because the question is asked and answered while
    // CaptionButton is still running.
    m_modal.Answer(wxID_CANCEL);
    CaptionButton(UI::ID_EXT_DELETE);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_TRUE(m_modal.GetShown()[0].message.StartsWith("Contacts will be permanently deleted!"));
    EXPECT_EQ("Delete", m_modal.GetShown()[0].title);
    EXPECT_EQ(4u, StoredCount());
    EXPECT_EQ(0, m_tree.recounts);

    // Selected again, so that the second attempt does not depend on what the cancelled one did to
    // the selection. Rows 0 and 2 are Berger and Adler, m_ids[0] and m_ids[2].
    Select({0, 2});
    m_modal.Answer(wxID_OK);
    CaptionButton(UI::ID_EXT_DELETE);
    EXPECT_EQ(2u, StoredCount());
    EXPECT_EQ((Names{"Auto Dupont", "Zeta Motors"}), Listed());
    EXPECT_EQ(2u, View()->GetItemCount());
    EXPECT_FALSE(HasPictures(m_ids[0]));
    EXPECT_FALSE(HasPictures(m_ids[2]));
    EXPECT_TRUE(HasPictures(m_ids[1]));
    // One recount for the whole deletion, not one for each contact.
    EXPECT_EQ(1, m_tree.recounts);
    EXPECT_EQ(UI::EXT_BUTTON_DISABLED, m_states.at(UI::ID_EXT_DELETE));
}

TEST_F(ContactScreenTest, ClosedGroupHeadingDeletesItsWholeGroup)
{
    Activate(Contact::CONTACT_NOT_SET);
    ClickHeader(0); // by date, newest first: grouped
    ASSERT_TRUE(Items()[0]->IsGroup());
    const size_t inFirst = Items()[0]->GetGroup()->GetItemsCount();
    ASSERT_EQ(2u, inFirst) << "the two contacts of 2026-12-16";
    // The group is closed in the data, behind the view's back, so the view's row count is set from
    // the list right after. Row 0 is then a closed heading standing for Berger and Zeta.
    Items()[0]->GetGroup()->Close();
    View()->SetItemCount(Items().GetGroupCount());
    Select({0});
    m_modal.Answer(wxID_OK);
    CaptionButton(UI::ID_EXT_DELETE);
    EXPECT_EQ(2u, StoredCount());
    EXPECT_EQ((Names{"Auto Dupont", "Carhaus Adler"}), Listed());
    EXPECT_EQ(1, m_tree.recounts);
}

TEST_F(ContactScreenTest, OpenGroupHeadingAloneDeletesNothing)
{
    Activate(Contact::CONTACT_NOT_SET);
    ClickHeader(0);
    ASSERT_TRUE(Items()[0]->IsGroup());
    Select({0});
    // Asks the screen directly with a fresh hash, so the check does not rest on an earlier report
    // in m_states.
    UI::ExtendedButtonStateHash states;
    m_screen->FillButtonsState(states);
    EXPECT_EQ(UI::EXT_BUTTON_DISABLED, states.at(UI::ID_EXT_DELETE)) << "headings do not count";
    // OK and not Cancel: if a question did come up, the deletion would go through and the count of
    // 4 below would fail.
    m_modal.Answer(wxID_OK);
    CaptionButton(UI::ID_EXT_DELETE);
    EXPECT_EQ(4u, StoredCount());
    EXPECT_EQ(0, m_tree.recounts);
}

TEST_F(ContactScreenTest, RowDeleteButtonDeletesWithoutAQuestion)
{
    Activate(Contact::CONTACT_NOT_SET);
    MakePictures(m_ids[1]);
    // The row number travels as a pointer, so the variable must live until the event has been
    // handled. Row 1 of the unsorted list is "Auto Dupont".
    size_t row = 1;
    UI::Controls::SendItemEvent(m_screen->GetEventHandler(), View(), UI::Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT,
                                &row);
    EXPECT_TRUE(m_modal.GetShown().empty());
    EXPECT_EQ(3u, StoredCount());
    EXPECT_EQ((Names{"Berger Autos", "Carhaus Adler", "Zeta Motors"}), Listed());
    EXPECT_EQ(3u, View()->GetItemCount());
    EXPECT_FALSE(HasPictures(m_ids[1]));
    EXPECT_EQ(1, m_tree.recounts);
}

TEST_F(ContactScreenTest, DeletionRefusedByTheDatabaseIsShownAndChangesNothing)
{
    Activate(Contact::CONTACT_NOT_SET);
    MakePictures(m_ids[0]);
    // RAISE(ABORT) makes SQLite refuse the DELETE with this text, which must turn up in the error
    // shown. The destructor drops the trigger.
    ASSERT_TRUE(Provider().RunQuery(
        "CREATE TRIGGER keep_contacts BEFORE DELETE ON Contact BEGIN SELECT RAISE(ABORT, 'contacts are kept'); END"));
    LogCapture log;

    // The row button: no question, but the refusal is shown.
    Select({0});
    // Makes sure the page shows a contact beforehand, otherwise the later check that it stays
    // would mean nothing.
    ASSERT_EQ(Names{"Berger Autos"}, Names{m_screen->GetContactDetail()->GetContact()->GetName()});
    size_t row = 0;
    // This answer is for the error message, as the row button asks no question.
    m_modal.Answer(wxID_OK);
    UI::Controls::SendItemEvent(m_screen->GetEventHandler(), View(), UI::Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT,
                                &row);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Error", m_modal.GetShown()[0].title);
    EXPECT_TRUE(m_modal.GetShown()[0].message.Contains("contacts are kept")) << m_modal.GetShown()[0].message;
    EXPECT_EQ(4u, View()->GetItemCount());
    ASSERT_NE(nullptr, m_screen->GetContactDetail()->GetContact()) << "the page stays";

    // The caption button: asked, then refused.
    Select({0, 1});
    // Two answers for two dialogs, first the question and then the error. GetShown keeps the one
    // from the row button as well, so there are 3 in all and the new error is at index 2.
    m_modal.Answer(wxID_OK);
    m_modal.Answer(wxID_OK);
    CaptionButton(UI::ID_EXT_DELETE);
    ASSERT_EQ(3u, m_modal.GetShown().size());
    EXPECT_EQ("Error", m_modal.GetShown()[2].title);
    EXPECT_TRUE(m_modal.GetShown()[2].message.Contains("contacts are kept"));

    EXPECT_EQ(4u, StoredCount());
    EXPECT_EQ(4u, Listed().size());
    EXPECT_EQ(4u, View()->GetItemCount());
    // The pictures must outlive a refused deletion, as their contact is still stored.
    EXPECT_TRUE(HasPictures(m_ids[0]));
    EXPECT_EQ(0, m_tree.recounts);
}

TEST_F(ContactScreenTest, ContextMenuFollowsTheSelection)
{
    Activate(Contact::CONTACT_NOT_SET);
    // Fetches the menu anew at each call, since CreateContextMenu runs again after each change of
    // the selection.
    const auto enabled = [this](int id) { return View()->GetContextMenu()->IsEnabled(id); };
    Select({});
    View()->CreateContextMenu();
    ASSERT_EQ(4u, View()->GetContextMenu()->GetMenuItemCount());
    EXPECT_EQ("View all seller's cars", View()->GetContextMenu()->GetLabelText(ContactView::ID_CONTACT_SELLER_CARS));
    EXPECT_FALSE(enabled(ContactView::ID_CONTACT_SELLER_CARS));
    EXPECT_FALSE(enabled(ContactView::ID_CONTACT_EDIT));
    EXPECT_FALSE(enabled(ContactView::ID_CONTACT_DELETE));

    // Several rows leave only deletion open: the seller's cars and editing each need exactly one
    // contact.
    Select({1, 2});
    View()->CreateContextMenu();
    EXPECT_FALSE(enabled(ContactView::ID_CONTACT_SELLER_CARS));
    EXPECT_FALSE(enabled(ContactView::ID_CONTACT_EDIT));
    EXPECT_TRUE(enabled(ContactView::ID_CONTACT_DELETE));

    // One row: its cars go to the owner, its edit to the tree.
    Select({1});
    View()->CreateContextMenu();
    EXPECT_TRUE(enabled(ContactView::ID_CONTACT_SELLER_CARS));
    EXPECT_TRUE(enabled(ContactView::ID_CONTACT_EDIT));
    for (int id :
         {static_cast<int>(ContactView::ID_CONTACT_SELLER_CARS), static_cast<int>(ContactView::ID_CONTACT_EDIT)})
    {
        wxCommandEvent command(wxEVT_MENU, id);
        View()->GetEventHandler()->ProcessEvent(command);
    }
    // Each list holds exactly one name, so each command reached its own receiver once and did not
    // end up with the other.
    EXPECT_EQ(Names{"Auto Dupont"}, m_owner.shown);
    EXPECT_EQ(Names{"Auto Dupont"}, m_tree.edited);
}

TEST_F(ContactScreenTest, CtrlAAndCtrlF)
{
    Activate(Contact::CONTACT_NOT_SET);
    Select({1});
    ASSERT_NE(nullptr, m_screen->GetContactDetail()->GetContact());
    // Four rows selected at once leave no single contact to show, so the page that Select filled
    // has to become empty.
    CtrlKey(WXK_CONTROL_A);
    EXPECT_EQ(4u, View()->GetSelectedCount());
    EXPECT_EQ(UI::EXT_BUTTON_ENABLED, m_states.at(UI::ID_EXT_DELETE));
    EXPECT_EQ(nullptr, m_screen->GetContactDetail()->GetContact()) << "the page is emptied";

    CtrlKey(WXK_CONTROL_F);
    EXPECT_TRUE(Panel()->IsShown());
    EXPECT_TRUE(Panel()->IsSearchShown());
    // The same key closes the panel again. IsShown then tells what is visible now, while
    // IsHeaderVisible tells whether the panel returns with the screen.
    CtrlKey(WXK_CONTROL_F);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_TRUE(m_screen->IsHeaderVisible()) << "hidden this way, the panel comes back with the screen";
}

TEST_F(ContactScreenTest, EveryReloadEmptiesThePage)
{
    Activate(Contact::CONTACT_NOT_SET);
    Select({2});
    ASSERT_NE(nullptr, m_screen->GetContactDetail()->GetContact());
    EXPECT_EQ("Carhaus Adler", m_screen->GetContactDetail()->GetContact()->GetName());
    // All seeds are dealers, so the list has the same four contacts as before, yet the page must
    // be emptied. The click on the header below checks the same for a reload caused by sorting.
    Activate(Contact::CONTACT_DEALER);
    EXPECT_EQ(nullptr, m_screen->GetContactDetail()->GetContact());
    Select({2});
    ClickHeader(1);
    EXPECT_EQ(nullptr, m_screen->GetContactDetail()->GetContact());
}

TEST_F(ContactScreenTest, DoubleClickAndTabButtonMaximiseAndTreeItemRestores)
{
    Activate(Contact::CONTACT_NOT_SET);
    Settle(m_screen);
    auto* art = dynamic_cast<UI::AuiBookTabArt*>(m_screen->GetNotebook()->GetArtProvider());
    ASSERT_NE(nullptr, art);
    UI::Controls::ContactListBox* body = View()->GetBody();
    const wxRect row = body->GetItemRect(0);
    MoveTo(body, wxPoint(row.x + 300, row.y + 40));
    m_simulator.MouseDblClick();
    // The simulated double click arrives through the event loop, so the test waits for the result
    // instead of checking at once.
    ASSERT_TRUE(WaitFor([&] { return m_screen->IsDetailMaximized(); }));
    EXPECT_TRUE(art->IsMaximized());
    Settle(m_screen);
    Shoot(m_screen);

    MoveTo(body, wxPoint(row.x + 300, row.y + 40));
    Activate(Contact::CONTACT_NOT_SET);
    EXPECT_FALSE(m_screen->IsDetailMaximized()) << "activating a tree item restores";
    EXPECT_FALSE(art->IsMaximized());
    // The restoring event is sent to a notebook that is already restored. If it toggled the state,
    // this second call would maximise it.
    Activate(Contact::CONTACT_NOT_SET);
    EXPECT_FALSE(m_screen->IsDetailMaximized()) << "and leaves a restored notebook as it is";

    wxAuiNotebookEvent button(wxEVT_AUINOTEBOOK_BUTTON, m_screen->GetNotebook()->GetId());
    button.SetInt(ContactScreen::ID_MAXIMIZE_BUTTON);
    m_screen->GetEventHandler()->ProcessEvent(button);
    EXPECT_TRUE(m_screen->IsDetailMaximized());
    // The same event a second time: unlike the tree item, the tab button toggles.
    m_screen->GetEventHandler()->ProcessEvent(button);
    EXPECT_FALSE(m_screen->IsDetailMaximized());
}

TEST_F(ContactScreenTest, NotebookDockSizeIsBuiltInStoredAtExitAndUsedAtTheNextStart)
{
    Settle(m_screen);
    // 257 comes from the setting written in the fixture's constructor. The window itself may
    // differ by up to 10 pixels from the stored dock size.
    EXPECT_EQ(257, m_screen->GetDetailPaneSize());
    EXPECT_NEAR(257, m_screen->GetNotebook()->GetSize().y, 10);
    m_screen->SetDetailPaneSize(320);
    // The size reaches the settings when the screen is destroyed, so this has to come before the
    // setting is read. The new screen below then starts from 320.
    DestroyScreen();
    EXPECT_EQ(
        320,
        Configuration::Settings::GetInstance()->GetField("ContactScreen", "NotebookPaneSize")->GetValue().GetLong());
    MakeScreen();
    Settle(m_screen);
    EXPECT_EQ(320, m_screen->GetDetailPaneSize());
}

TEST_F(ContactScreenTest, ShrinkingTheWindowGivesTheListItsRoomBack)
{
    Activate(Contact::CONTACT_NOT_SET);
    // 600 fits the frame's 700 pixels but not the 350 it shrinks to. Kept as it is, the notebook
    // would leave the list no height at all.
    m_screen->SetDetailPaneSize(600);
    SetFrameClientSize(wxSize(1000, 350));
    GetFrame()->Layout();
    Settle(m_screen);
    EXPECT_GT(View()->GetClientSize().y, 0)
        << m_screen->GetSize().y << " " << View()->GetSize().y << " " << m_screen->GetNotebook()->GetSize().y;
    EXPECT_LT(m_screen->GetNotebook()->GetSize().y, 350);
}

TEST_F(ContactScreenTest, CaptionButtonStatesOfTheScreen)
{
    UI::ExtendedButtonStateHash states;
    m_screen->FillButtonsState(states);
    for (int id : {UI::ID_EXT_RESTORE, UI::ID_EXT_COMPARE, UI::ID_EXT_PRINT, UI::ID_EXT_SEPARATOR2, UI::ID_EXT_CLOSE})
        EXPECT_EQ(UI::EXT_BUTTON_HIDDEN, states.at(id)) << id;
    EXPECT_EQ(UI::EXT_BUTTON_DISABLED, states.at(UI::ID_EXT_SEPARATOR1));
    EXPECT_EQ(UI::EXT_BUTTON_DISABLED, states.at(UI::ID_EXT_DELETE));
    EXPECT_EQ(UI::EXT_BUTTON_ENABLED, states.at(UI::ID_EXT_FILTER));
    // Hidden buttons do nothing when clicked.
    for (int id : {UI::ID_EXT_RESTORE, UI::ID_EXT_COMPARE, UI::ID_EXT_PRINT})
        CaptionButton(id);
    EXPECT_TRUE(m_modal.GetShown().empty());
}

TEST_F(ContactScreenTest, CallWithoutNumbersOpensNoPopup)
{
    // Only the position is filled in and no phone number, so there is nothing to offer and no
    // popup may be made.
    Core::CallPopUpStruct call;
    call.point = wxPoint(100, 100);
    UI::Controls::SendItemEvent(m_screen->GetEventHandler(), View(), UI::Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT,
                                &call);
    EXPECT_EQ(nullptr, m_screen->GetCallPopup());
}

} // namespace

} // namespace Dravnel::Test
