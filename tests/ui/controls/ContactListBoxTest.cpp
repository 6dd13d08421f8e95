/*
 * Checks a contact list box in two ways: the texts for a row are computed from a bare contact
 * without a window, and the drawn list is tested through screenshots, simulated clicks and direct
 * calls. The fixture fixes the current date, puts the list in a panel and owns the model that the
 * list reads. A test chooses the sort order, fills the model and then shows it, since the row
 * count is taken from the model at that moment. Events are caught on the panel, and click points
 * are worked out from row heights and button gaps.
 */
#include "ui/controls/ContactListBox.h"

#include "data/Contact.h"
#include "data/ContactItems.h"
#include "data/StandardPaths.h"
#include "support/GuiTest.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ItemEvents.h"

#include <memory>
#include <vector>
#include <wx/panel.h>
#include <wx/sizer.h>

using namespace Dravnel::UI::Controls;
using Dravnel::Core::Contact;
using Dravnel::Core::ContactItems;
using Dravnel::Core::ItemsInGroupsBase;

namespace
{

/// Rows measure 100 (contacts) and 26 (headings); the list adds a margin line above and
/// below each.
const int contactHeight = 102;
const int headingHeight = 28;
// The call event is expected to carry this id together with the panel as its event object, so the
// panel must be created with it.
const int parentId = 321;
const wxColour frameColour(125, 125, 125);

TEST(ContactListBoxTextsTest, WaysAndAddressFollowThePreference)
{
    // Each case fills an otherwise empty contact and names the two lines expected from it. A line
    // with nothing to show is a single space, not an empty string: a contact with only ICQ gives
    // "ICQ: 12345" and " ".
    const struct
    {
        // Pointers to the setters let one loop fill different fields, so a setter listed here must
        // take a const wxString& and return nothing.
        std::vector<std::pair<void (Contact::*)(const wxString&), const char*>> fields;
        const char* first;
        const char* second;
    } cases[] = {
        {{{&Contact::SetMobile1, "m1"}, {&Contact::SetMobile2, "m2"}, {&Contact::SetPhone1, "p1"}},
         "Mobile phone: m1",
         "Phone: p1"},
        {{{&Contact::SetMobile2, "m2"}, {&Contact::SetPhone2, "p2"}, {&Contact::SetFax1, "f1"}},
         "Mobile phone: m2",
         "Phone: p2"},
        {{{&Contact::SetSkype, "sk"}, {&Contact::SetMail, "a@b.example"}}, "Skype: sk", "E-mail: a@b.example"},
        {{{&Contact::SetIcq, "12345"}}, "ICQ: 12345", " "},
        {{{&Contact::SetFax1, "f1"}, {&Contact::SetFax2, "f2"}}, "Fax: f1", " "},
        {{{&Contact::SetAol, "aol1"}, {&Contact::SetIcq, "7"}, {&Contact::SetMail, "m@x"}}, "AOL: aol1", "ICQ: 7"},
        {{{&Contact::SetMsn, "msn1"}, {&Contact::SetUrl, "http://x.example"}}, " ", " "},
    };
    for (const auto& c : cases)
    {
        Contact contact;
        for (const auto& [setter, value] : c.fields)
            (contact.*setter)(value);
        // The call needs no list box object, which is why this test can do without the fixture and
        // its frame. Both checks print the expected first line to tell which case failed.
        const ContactListBox::RowTexts texts = ContactListBox::GetRowTexts(contact);
        EXPECT_EQ(c.first, texts.firstWay) << c.first;
        EXPECT_EQ(c.second, texts.secondWay) << c.first;
    }

    // The same contact is filled step by step to show the fixed order: country, state, city,
    // street, postal code. A missing part in the middle takes its separator with it, so country
    // and code alone give "Germany, 10115".
    Contact contact;
    contact.SetCountryName("Germany");
    contact.SetZipCode("10115");
    EXPECT_EQ("Germany, 10115", ContactListBox::GetRowTexts(contact).address);
    contact.SetCity("Berlin");
    contact.SetStreet("Unter den Linden 1");
    EXPECT_EQ("Germany, Berlin, Unter den Linden 1, 10115", ContactListBox::GetRowTexts(contact).address);
    contact.SetState("Brandenburg");
    // With an empty postal code the separator after the street stays, so the expected text ends in
    // a comma and a space.
    contact.SetZipCode("");
    EXPECT_EQ("Germany, Brandenburg, Berlin, Unter den Linden 1, ", ContactListBox::GetRowTexts(contact).address);
}

// Holds the model, the panel and the list for one test. The list is a child of the panel and is
// destroyed with it, while the model is a plain member that has to outlive the list using it.
class ContactListBoxTest : public Dravnel::Test::GuiTest
{
protected:
    ContactListBoxTest()
    {
        // Grouping by date depends on the current day, so it is pinned to 10 June 2021. The group
        // table is built afterwards, from that day; without this the headings would change with
        // the date of the run.
        ItemsInGroupsBase::SetToday(wxDateTime(10, wxDateTime::Jun, 2021));
        ItemsInGroupsBase::CreateDateTimeGroupInfo();
        // The height holds every row the tests show: three contacts take 306 pixels and two
        // headings with two contacts take 260. Nothing has to scroll, so a row's top is the sum of
        // the heights above it.
        SetFrameClientSize(wxSize(900, 460));
        m_parent = new wxPanel(GetFrame(), parentId);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_parent->SetSizer(sizer);
        m_list = new ContactListBox(m_parent, true);
        sizer->Add(m_list, 1, wxEXPAND);
        // The size event and the pump let the sizer give the list its real size before a test
        // reads the client width, from which the button positions are counted.
        GetFrame()->SendSizeEvent();
        Pump();
    }

    ~ContactListBoxTest() override
    {
        // The panel goes first and takes the list with it, while m_model is still alive; members
        // are destroyed only after this body. The pinned day is then cleared and the group table
        // rebuilt, because both are static and would otherwise reach later tests.
        m_parent->Destroy();
        ItemsInGroupsBase::SetToday(wxDateTime());
        ItemsInGroupsBase::CreateDateTimeGroupInfo();
    }

    // Builds a complete contact before handing it to the model, and returns the same pointer so
    // that a test can change it or compare it with event data. The names "Seller 1", "Seller 2"
    // and so on make the order by name follow the ids. The default date is the day before the
    // pinned one.
    Contact* AddContact(size_t id, Contact::Type type,
                        const wxDateTime& inserted = wxDateTime(9, wxDateTime::Jun, 2021))
    {
        auto* contact = new Contact(type, wxString::Format("Seller %zu", id));
        contact->SetId(id);
        contact->SetDateInsert(inserted);
        contact->SetCountryName("Germany");
        contact->SetCountry("DE");
        contact->SetZipCode("10115");
        contact->SetPhone1("p1");
        contact->SetMobile1("m1");
        m_model.Add(contact);
        return contact;
    }

    // Call it after the model is filled. The row count is the model's group count, which includes
    // headings: two contacts under two date groups give 4 rows. A contact added later gets no row
    // until this runs again.
    void Show()
    {
        m_list->SetItems(&m_model, true);
        m_list->SetItemCount(m_model.GetGroupCount());
        Settle(m_list);
    }

    /// Rows: the "Today" heading, a dealer, the "Older" heading, a private person.
    void ShowTwoDateGroups()
    {
        // Descending order puts the contact of 10 June 2021 above the one of January 2020. The
        // rows then start at 0, 28, 130 and 158.
        m_model.SetSortedBy(ContactItems::SORT_DATE);
        m_model.SetSortedAscending(false);
        m_model.ClearAll();
        AddContact(1, Contact::CONTACT_DEALER, wxDateTime(10, wxDateTime::Jun, 2021, 9));
        AddContact(2, Contact::CONTACT_PRIVATE, wxDateTime(1, wxDateTime::Jan, 2020));
        Show();
    }

    /// The middle of the right-aligned 33 x 33 button at gap `x` in the row starting at `top`.
    wxPoint ButtonPoint(int top, int x) const { return wxPoint(m_list->GetClientSize().x - x - 16, top + 3 + 16); }

    ContactItems m_model;
    wxPanel* m_parent = nullptr;
    ContactListBox* m_list = nullptr;
};

// Sorting by name yields no headings, so row n starts at n * 102 and the three contacts stand in
// the order they were added.
TEST_F(ContactListBoxTest, RowsShowTheSellersPictureAndThreeButtons)
{
    m_model.SetSortedBy(ContactItems::SORT_NAME);
    m_model.ClearAll();
    AddContact(1, Contact::CONTACT_DEALER);
    AddContact(2, Contact::CONTACT_PRIVATE);
    AddContact(3, Contact::CONTACT_NOT_SET);
    Show();
    const Dravnel::Test::Screenshot shot = Shoot(m_list);

    wxImage dealer, person;
    const wxString folder = Dravnel::Core::StandardPaths::GetInstance()->GetResourcesDir() + "/rc/img/";
    ASSERT_TRUE(dealer.LoadFile(folder + "dealer_98x76.png"));
    ASSERT_TRUE(person.LoadFile(folder + "private_person_98x76.png"));
    // A contact whose type is not set is expected to show the private person's picture, hence the
    // repeated entry.
    const wxImage* pictures[] = {&dealer, &person, &person};
    const int width = m_list->GetClientSize().x;
    for (int row = 0; row < 3; ++row)
    {
        const int top = row * contactHeight;
        EXPECT_EQ(wxRect(0, top, width, contactHeight), m_list->GetItemRect(row)) << "row " << row;
        // The frame's left edge, then two points of the picture inside it (the item
        // rectangle starts below the margin line).
        EXPECT_EQ(frameColour, shot.ColourAt(9, top + 1 + 40)) << "row " << row;
        // The points are in picture coordinates. The picture's corner lies at x 10 and 6 pixels
        // below the row's top, so point (30, 60) in row 1 is read from the screen at (40, 168).
        for (const wxPoint& at : {wxPoint(49, 20), wxPoint(30, 60)})
        {
            const wxImage& picture = *pictures[row];
            const wxColour expected(picture.GetRed(at.x, at.y), picture.GetGreen(at.x, at.y),
                                    picture.GetBlue(at.x, at.y));
            EXPECT_EQ(expected, shot.ColourAt(10 + at.x, top + 1 + 5 + at.y)) << "row " << row;
        }
        // Each button area holds a picture, not the row's stripe.
        const wxColour background = shot.ColourAt(width - 150, top + 60);
        // The gaps are counted from the right edge to each button: 33 pixels of button and 4
        // between two buttons make steps of 37. The leftmost button begins at width - 112, so the
        // background sample at width - 150 lies clear of it.
        for (const int gap : {5, 42, 79})
        {
            const wxRect area(width - gap - 33, top + 3, 33, 33);
            // An area has 1089 pixels and the limit is 816, so at least about a quarter of it must
            // differ from the background. An empty button area would count all 1089 and fail.
            EXPECT_LT(shot.CountColour(area, background), static_cast<size_t>(area.width * area.height) * 3 / 4)
                << "row " << row << " gap " << gap;
        }
    }
}

TEST_F(ContactListBoxTest, HeadingsAreShortAndCarryNoButtons)
{
    ShowTwoDateGroups();
    Shoot(m_list);
    ASSERT_EQ(4u, m_list->GetItemCount());
    const int heights[] = {headingHeight, contactHeight, headingHeight, contactHeight};
    int top = 0;
    for (size_t row = 0; row < 4; ++row)
    {
        EXPECT_EQ(heights[row], m_list->GetItemRect(row).height) << "row " << row;
        top += heights[row];
    }
    // Where a heading's buttons would be, the hover test finds none.
    for (const int gap : {5, 42, 79})
    {
        // For gap 5 in the heading the point is 21 pixels from the right edge at y 19; in the
        // contact row below it is at y 47. IsButtonOut returns true when the point hits no button,
        // so the heading must give true and the contact false.
        const wxPoint point = ButtonPoint(0, gap);
        EXPECT_TRUE(m_list->IsButtonOut(point.x, point.y)) << gap;
        const wxPoint item = ButtonPoint(headingHeight, gap);
        EXPECT_FALSE(m_list->IsButtonOut(item.x, item.y)) << gap;
    }
}

TEST_F(ContactListBoxTest, ButtonsSendTheirEventsWithTheContact)
{
    m_model.SetSortedBy(ContactItems::SORT_NAME);
    m_model.ClearAll();
    AddContact(1, Contact::CONTACT_DEALER);
    Contact* second = AddContact(2, Contact::CONTACT_PRIVATE);
    // These values replace the ones AddContact gave to both contacts, so the call event's content
    // can only come from the second row.
    second->SetPhone1("030 1234");
    second->SetMobile1("0170 5678");
    second->SetCountry("AT");
    Show();

    // Keeps what an event carried after its handler has returned. The call data is copied by
    // value, so the later checks do not depend on the sender keeping its struct alive.
    struct Received
    {
        wxEventType type;
        int id;
        wxObject* object;
        void* data;
        Dravnel::Core::CallPopUpStruct call;
    };
    std::vector<Received> received;
    // Only the call event's client data is cast to the popup struct; the other events are compared
    // by the bare pointer. The vector is captured by reference, so events may arrive only while
    // this test body runs.
    const auto record = [&](wxCommandEvent& event)
    {
        Received r{event.GetEventType(), event.GetId(), event.GetEventObject(), event.GetClientData(), {}};
        if (event.GetEventType() == wxEVT_MESSAGE_CALL_CLICK_EVENT)
            r.call = *static_cast<Dravnel::Core::CallPopUpStruct*>(event.GetClientData());
        received.push_back(r);
    };
    for (const wxEventTypeTag<wxCommandEvent>& type :
         {wxEVT_MESSAGE_EDIT_CLICK_EVENT, wxEVT_MESSAGE_CALL_CLICK_EVENT, wxEVT_MESSAGE_CARS_CLICK_EVENT,
          wxEVT_MESSAGE_DELETE_CLICK_EVENT})
        m_parent->Bind(type, record);
    m_parent->Bind(wxEVT_MENU, record);

    // Row 1 starts at 102, so this hits the rightmost button of the second contact. That button
    // sends a menu event with its own id instead of the panel's.
    Click(m_list, ButtonPoint(contactHeight, 5));
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_MENU, received[0].type);
    EXPECT_EQ(2201, received[0].id);
    EXPECT_EQ(second, received[0].data);

    received.clear();
    Click(m_list, ButtonPoint(contactHeight, 42));
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_MESSAGE_CALL_CLICK_EVENT, received[0].type);
    EXPECT_EQ(parentId, received[0].id);
    EXPECT_EQ(m_parent, received[0].object);
    // The landline number comes first, then the mobile number, joined by a comma without a space.
    EXPECT_EQ("030 1234,0170 5678", received[0].call.phones);
    EXPECT_EQ("AT", received[0].call.country);
    // The popup opens under the clicked button.
    const wxPoint below = m_list->ClientToScreen(wxPoint(m_list->GetClientSize().x - 42 - 16, contactHeight + 36));
    // The expected point is the middle of the button's lower edge in screen coordinates: 3 pixels
    // down to the button plus its height of 33 give 36 below the row's top.
    EXPECT_EQ(below, received[0].call.point);

    received.clear();
    Click(m_list, ButtonPoint(0, 79));
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_MESSAGE_EDIT_CLICK_EVENT, received[0].type);
    EXPECT_EQ(m_model.Item(0)->GetItem(), received[0].data);

    // The context menu's delete goes through ButtonAction with the row's model index.
    received.clear();
    m_list->ButtonAction(HtmlButtonAction::Delete);
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_MESSAGE_DELETE_CLICK_EVENT, received[0].type);
}

TEST_F(ContactListBoxTest, HeadingsAndStaleRowsSendNothing)
{
    ShowTwoDateGroups();
    size_t sent = 0;
    const auto count = [&](wxCommandEvent&) { ++sent; };
    for (const wxEventTypeTag<wxCommandEvent>& type :
         {wxEVT_MESSAGE_EDIT_CLICK_EVENT, wxEVT_MESSAGE_CALL_CLICK_EVENT, wxEVT_MESSAGE_DELETE_CLICK_EVENT, wxEVT_MENU})
        m_parent->Bind(type, count);
    const HtmlButtonAction actions[] = {HtmlButtonAction::Edit, HtmlButtonAction::Cars, HtmlButtonAction::Call,
                                        HtmlButtonAction::Delete};

    // The heading row under the mouse.
    m_list->IsButtonOut(300, 10);
    // IsButtonOut also records the row under the point, and ButtonAction works on that row. The
    // assertion makes sure the heading really is the hover row, as otherwise the silence below
    // would prove nothing.
    ASSERT_EQ(0u, m_list->GetHoverRow());
    for (const HtmlButtonAction action : actions)
        m_list->ButtonAction(action);
    EXPECT_EQ(0u, sent);

    // The last row under the mouse, then the list shrinks below it.
    m_list->IsButtonOut(300, headingHeight * 2 + contactHeight + 10);
    // The point lies at y 168, inside the last row, which spans 158 to 259. After the count drops
    // to 2 only rows 0 and 1 exist, so an action for row 3 must end without an event.
    ASSERT_EQ(3u, m_list->GetHoverRow());
    m_list->SetItemCount(2);
    for (const HtmlButtonAction action : actions)
        m_list->ButtonAction(action);
    EXPECT_EQ(0u, sent);
}

TEST_F(ContactListBoxTest, SelectedContactIsNullForAHeading)
{
    m_model.SetSortedBy(ContactItems::SORT_DATE);
    m_model.SetSortedAscending(false);
    m_model.ClearAll();
    Contact* contact = AddContact(1, Contact::CONTACT_DEALER, wxDateTime(10, wxDateTime::Jun, 2021, 9));
    Show();
    EXPECT_EQ(nullptr, m_list->GetSelectedContact());
    // The click at y 78 falls into the contact row, well left of the buttons, so it selects the
    // row and presses nothing. The later click at y 10 selects the heading, which has no contact
    // to return.
    Click(m_list, wxPoint(300, headingHeight + 50));
    EXPECT_EQ(contact, m_list->GetSelectedContact());
    Click(m_list, wxPoint(400, 10));
    EXPECT_EQ(nullptr, m_list->GetSelectedContact());
}

} // namespace
