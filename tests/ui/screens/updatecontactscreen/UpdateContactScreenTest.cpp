/*
 * Drives the contact form inside a test frame with simulated clicks and keys, and checks what it
 * shows, what it writes back to the contact and what ends up in the database. A test opens the
 * form through the fixture, which passes the contact to TestOpener; the opener builds the form
 * and, on its close event, records the result and detaches the contact. Tests then act through
 * helpers such as Replace, Leave and PressOk and wait until m_results is filled. The opener keeps
 * one form pointer, so a form that is still open has to be dropped before the next is opened.
 */
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"

#include "ModelFixture.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/SimpleScrolledPanel.h"
#include "addinctrl/StaticText.h"
#include "core/model/StorageData.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/ContactItems.h"
#include "data/CountryInformation.h"
#include "database/DataBaseProvider.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TextFit.h"
#include "ui/screens/wxScreenEvent.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{

namespace
{

using Core::Contact;
using Core::ContactHash;
using UI::UpdateContactScreen;
using Field = UpdateContactScreen::Field;

// Given to each form at creation and compared in OnClose, so that close events of other screens
// are ignored.
const int kFormId = 32304;

/// What a contacts page does with the form: makes one per opening, shows it on a contact it
/// owns with the model's save step, and on the close event takes the form's contact away
/// and destroys it.
class TestOpener : public wxPanel
{
public:
    // The panel is one pixel large because it serves as the target of the close event and is not
    // meant to be looked at.
    TestOpener(wxWindow* parent, Core::ModelApp& model)
        : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1)), m_model(model)
    {
        Bind(UI::wxEVT_SCREEN_CLOSE, &TestOpener::OnClose, this);
    }

    // The form becomes a child of the opener's parent, so it is a sibling of this panel and can
    // fill the frame. The contact stays owned by the caller, and the returned pointer is valid
    // until the form closes or DropForm is called.
    UpdateContactScreen* Open(Contact* contact, bool withSaveStep = true)
    {
        // Created tiny and hidden a few lines below, so the set-up takes place before the form is
        // put on the screen at full size.
        m_form =
            new UpdateContactScreen(GetParent(), kFormId, wxDefaultPosition, wxSize(1, 1), 0, "UpdateContactScreen");
        // The form is not a child of this panel, so its close event would not come here by going
        // up the parents; naming the caller is what connects it with the binding in the
        // constructor.
        m_form->SetCaller(this);
        m_form->Hide();
        m_form->SetContact(contact);
        // Without a save step, OK still writes the controls into the contact but stores nothing,
        // which one test relies on.
        if (withSaveStep)
            m_form->SetSaveStep(UpdateContactScreen::SaveThroughModel(m_model));
        m_form->SetSize(GetParent()->GetClientSize());
        m_form->FillScreen();
        m_form->Show();
        m_form->Layout();
        return m_form;
    }

    // Null before the first opening and again once the form has closed or was dropped.
    UpdateContactScreen* GetForm() const { return m_form; }
    /// Destroys an open form without its closing, as a page does when it goes itself.
    void DropForm()
    {
        // No result is recorded on this path. After a close the pointer is already null, so a
        // later call does nothing, which lets the fixture's destructor call this after every test.
        if (m_form)
            m_form->Destroy();
        m_form = nullptr;
    }
    // Grows by one entry per close and is not cleared by Open, so an empty list means that no form
    // of the test has closed yet.
    std::vector<int> m_results;
    /// The contact the form held when it closed.
    Contact* m_closedContact = nullptr;

private:
    void OnClose(UI::wxScreenEvent& event)
    {
        // Both the id and the sending object have to match the current form, otherwise the event
        // would destroy a form it does not belong to.
        if (event.GetId() != kFormId || event.GetEventObject() != m_form)
            return;
        m_results.push_back(event.GetResult());
        // Read before the contact is detached in the next step, since afterwards the form would
        // have nothing to report.
        m_closedContact = m_form->GetContact();
        // The contact belongs to the test, so the form lets go of it before it is destroyed.
        m_form->SetContact(nullptr);
        m_form->Destroy();
        m_form = nullptr;
    }

    Core::ModelApp& m_model;
    UpdateContactScreen* m_form = nullptr;
};

/// A contact's fields, compared whole.
struct Fields
{
    // Holds what a user can enter or what is passed through. The id and the insertion date are
    // left out, so tests that care about them check them separately.
    int type;
    wxString name, country, state, zip, city, street, address, phone1, phone2, mobile1, mobile2, fax1, fax2, url, mail,
        skype, aol, msn, icq, information;

    static Fields Of(const Contact& c)
    {
        // The values are matched by position, so their order must follow the declarations above.
        // Nearly all are texts, so two swapped entries would still compile and would put one
        // field's value under another's name.
        return {c.GetType(),   c.GetName(),    c.GetCountry(),    c.GetState(),  c.GetZipCode(), c.GetCity(),
                c.GetStreet(), c.GetAddress(), c.GetPhone1(),     c.GetPhone2(), c.GetMobile1(), c.GetMobile2(),
                c.GetFax1(),   c.GetFax2(),    c.GetUrl(),        c.GetMail(),   c.GetSkype(),   c.GetAol(),
                c.GetMsn(),    c.GetIcq(),     c.GetInformation()};
    }
    // A field added to the struct needs an entry here as well as in Of and PrintTo, or a
    // difference in it would pass unnoticed or go unnamed in the failure text.
    bool operator==(const Fields& o) const
    {
        return type == o.type && name == o.name && country == o.country && state == o.state && zip == o.zip &&
               city == o.city && street == o.street && address == o.address && phone1 == o.phone1 &&
               phone2 == o.phone2 && mobile1 == o.mobile1 && mobile2 == o.mobile2 && fax1 == o.fax1 && fax2 == o.fax2 &&
               url == o.url && mail == o.mail && skype == o.skype && aol == o.aol && msn == o.msn && icq == o.icq &&
               information == o.information;
    }
};

// GoogleTest finds this function by argument lookup and uses it when a comparison fails. Empty
// texts are skipped to keep the output short: type 2 with just a name and a state prints {type 2,
// name "Stored Seller", state "Bayern"}.
void PrintTo(const Fields& f, std::ostream* out)
{
    *out << "{type " << f.type;
    const std::pair<const char*, const wxString*> texts[] = {
        {"name", &f.name},     {"country", &f.country}, {"state", &f.state},     {"zip", &f.zip},
        {"city", &f.city},     {"street", &f.street},   {"address", &f.address}, {"phone1", &f.phone1},
        {"phone2", &f.phone2}, {"mobile1", &f.mobile1}, {"mobile2", &f.mobile2}, {"fax1", &f.fax1},
        {"fax2", &f.fax2},     {"url", &f.url},         {"mail", &f.mail},       {"skype", &f.skype},
        {"aol", &f.aol},       {"msn", &f.msn},         {"icq", &f.icq},         {"information", &f.information}};
    for (const auto& [name, text] : texts)
        if (!text->empty())
            *out << ", " << name << " \"" << text->utf8_string() << "\"";
    *out << "}";
}

class UpdateContactScreenTest : public GuiTest
{
protected:
    UpdateContactScreenTest()
    {
        // The model has to be started before Model() is used, and the database opened before a
        // contact can be stored. The frame gets its size before any form is opened, because the
        // opener copies the frame's client size.
        m_models.Start();
        EXPECT_TRUE(Model().InitDB("dravnel.db"));
        SetFrameClientSize(wxSize(1100, 1000));
        m_opener = new TestOpener(GetFrame(), Model());
    }
    // Takes things down in reverse: first the form that may still be open, then the events it left
    // behind, then the shared contact index and country list, and last the model they worked with.
    // Freeing the two shared instances keeps one test's contacts out of the next test's look-ups.
    ~UpdateContactScreenTest() override
    {
        m_opener->DropForm();
        Pump();
        ContactHash::Free();
        Core::CountryInformation::Free();
        m_models.Stop();
    }

    Core::ModelApp& Model() { return m_models.Model(); }
    Core::DataBaseProvider& Provider() { return *Model().GetDataBaseProvider(); }

    /// Opens the form and waits until it is on the screen.
    UpdateContactScreen* Open(Contact* contact, bool withSaveStep = true)
    {
        UpdateContactScreen* form = m_opener->Open(contact, withSaveStep);
        // Checks of visibility and position, and simulated clicks, need a form that has finished
        // its layout.
        Settle(form);
        return form;
    }
    // Null when no form is open, so the helpers that go through it, such as Text, PressOk and
    // Button, need an open form.
    UpdateContactScreen* Form() const { return m_opener->GetForm(); }

    /// A contact stored through the model, as the start-up's index knows it.
    std::unique_ptr<Contact> StoreContact(const wxString& name, const wxString& phone1, const wxString& url = {},
                                          const wxString& mail = {}, const wxString& skype = {})
    {
        // Country and zip code are filled in so that the stored contact also passes the form's
        // required-field check when it is opened for editing.
        auto contact = std::make_unique<Contact>(Contact::CONTACT_DEALER, name);
        contact->SetCountry("DE");
        contact->SetZipCode("10115");
        contact->SetPhone1(phone1);
        contact->SetUrl(url);
        contact->SetMail(mail);
        contact->SetSkype(skype);
        // Storing gives the contact its id. The caller owns the returned object; letting it go at
        // once removes neither the row nor the index entry, which the duplicate tests make use of.
        EXPECT_TRUE(Model().AddNewContact(contact.get()));
        return contact;
    }
    /// The stored row of a contact, read back from the database.
    Fields StoredRow(size_t id)
    {
        // The provider hands out a new object that has to be deleted, hence the smart pointer.
        std::unique_ptr<Contact> row(Provider().GetContactById(id));
        EXPECT_TRUE(row) << "no row " << id;
        // EXPECT_TRUE does not end the function, so a missing row yields an empty Fields with type
        // 0, and the caller's comparison fails in place of a null access.
        return row ? Fields::Of(*row) : Fields{};
    }

    wxString Text(Field field) const { return Form()->GetFieldText(field)->GetValue(); }
    // Controls built from several windows give the focus to an inner child, so a focused direct
    // child counts as well. With no focused window the answer is false.
    bool Focused(wxWindow* window) const
    {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == window || focus->GetParent() == window);
    }
    /// Clicks into the field and waits for the keyboard focus.
    void Enter(wxWindow* field)
    {
        // A plain text control is clicked itself. For a composite one the click goes to its text
        // child, because a click elsewhere on it, for example on a drop-down arrow, would do
        // something else.
        wxWindow* target = field;
        if (!field->IsKindOf(wxCLASSINFO(wxTextCtrl)) && !field->GetChildren().empty())
            for (wxWindow* child : field->GetChildren())
                if (child->IsKindOf(wxCLASSINFO(wxTextCtrl)))
                    target = child;
        // The point is relative to the chosen target: 10 pixels in from its right edge and at half
        // its height.
        Click(target, wxPoint(target->GetClientSize().x - 10, target->GetClientSize().y / 2));
        // The focus may arrive some events after the click, so it is waited for. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_TRUE(WaitFor([&] { return Focused(field); })) << "the field did not get the focus";
    }
    /// Types into the focused field after selecting what it holds.
    void Replace(wxWindow* field, const wxString& text)
    {
        Enter(field);
        // The fields are of different control classes, and wxWindow itself has no text functions,
        // so the cast crosses over to the text interface they share. A window without that
        // interface must not be passed in.
        dynamic_cast<wxTextEntryBase*>(field)->SelectAll();
        // Typing an empty text would send no key and leave the selected text in place, so the
        // selection is removed with Delete.
        if (text.empty())
        {
            m_simulator.Char(WXK_DELETE);
            Pump();
        }
        else
            Type(text);
        // Compares the whole value, so lost keys or leftovers of the old text are reported here
        // and not as a puzzling failure later in the test.
        ASSERT_TRUE(WaitFor([&] { return dynamic_cast<wxTextEntryBase*>(field)->GetValue() == text; }))
            << "typed \"" << text << "\", the field holds \"" << dynamic_cast<wxTextEntryBase*>(field)->GetValue()
            << "\"";
    }
    /// Leaves the focused field with Tab.
    void Leave(wxWindow* field)
    {
        // Losing the focus is what starts the form's look-up for duplicates, so tests that expect
        // a warning, or its removal, must call this after Replace.
        m_simulator.Char(WXK_TAB);
        ASSERT_TRUE(WaitFor([&] { return !Focused(field); })) << "Tab did not leave the field";
        Pump();
    }
    // Sends the button event straight to the form, without the mouse. The focus therefore stays
    // where it is, and a field being edited is not left first; ClickButton on the OK button covers
    // that case.
    void PressOk()
    {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(Form());
        Form()->GetEventHandler()->ProcessEvent(ok);
        Pump();
    }
    // A real click in the middle of the button, which the button has to be visible and enabled to
    // receive.
    void ClickButton(wxWindow* button)
    {
        Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
        Pump();
    }
    /// The button of the form with the id.
    wxWindow* Button(int id) const { return Form()->FindWindow(id); }

    ModelHolder m_models;
    // Owned by the frame as its child window, so it is not deleted here.
    TestOpener* m_opener = nullptr;
};

/// A new contact's numbers as the opener hands them over, and what the form shows.
struct CompletionCase
{
    const char* name;
    // An empty text stands for a country or number that is not handed over.
    const char* country;
    const char* phone1;
    const char* phone2;
    const char* mobile1;
    const char* mobile2;
    const char* fax1;
    // Shown: the country code of the selected row ("" none) and the four number fields.
    const char* shownCountry;
    const char* shownPhone1;
    const char* shownPhone2;
    const char* shownMobile1;
    const char* shownMobile2;
};

// The country is the one handed over or else comes from a number in plus form, with the fax tried
// last. A phone number recognised as a mobile one moves to a free mobile field: with DE,
// 1711234567 shows as +491711234567 in the first mobile field. If both mobile fields are taken, it
// stays under phone but is still written in plus form. With no country or the unknown XX, the same
// digits stay as they are.
const CompletionCase kCompletionCases[] = {
    {"InternationalMobileGivesItsCountryAndMoves", "", "+491711234567", "", "", "", "", "DE", "", "", "+491711234567",
     ""},
    {"NumbersWithoutPlusGiveNoCountryAndStay", "", "01711234567", "1711234567", "", "", "", "", "01711234567",
     "1711234567", "", ""},
    {"TwoNationalMobilesFillBothMobileFields", "DE", "1711234567", "1629876543", "", "", "", "DE", "", "",
     "+491711234567", "+491629876543"},
    {"MobileFieldsTakenKeepsPhoneInPlusForm", "DE", "1711234567", "", "+491500000001", "+491500000002", "", "DE",
     "+491711234567", "", "+491500000001", "+491500000002"},
    {"LandlineStaysMobileOfPhone2Moves", "DE", "030123456", "1711234567", "", "", "", "DE", "030123456", "",
     "+491711234567", ""},
    {"CountryFromMobileWhenPhone1GivesNone", "", "030123456", "", "+33612345678", "", "", "FR", "030123456", "",
     "+33612345678", ""},
    {"CountryFromFaxLast", "", "", "", "", "", "+431234567", "AT", "", "", "", ""},
    {"UnknownCountryCodeSelectsNothing", "XX", "1711234567", "", "", "", "", "", "1711234567", "", "", ""},
};

TEST_F(UpdateContactScreenTest, NewContactIsCompletedInTheControlsOnly)
{
    const Core::CountryInformation* countries = Core::CountryInformation::GetInstance();
    for (const CompletionCase& c : kCompletionCases)
    {
        SCOPED_TRACE(c.name);
        Contact contact(Contact::CONTACT_DEALER, "Seller");
        contact.SetCountry(c.country);
        contact.SetPhone1(c.phone1);
        contact.SetPhone2(c.phone2);
        contact.SetMobile1(c.mobile1);
        contact.SetMobile2(c.mobile2);
        contact.SetFax1(c.fax1);
        // Taken before opening, because the completion happens while the form is being filled; the
        // last check of the round compares against it.
        const Fields handedOver = Fields::Of(contact);
        UpdateContactScreen* form = Open(&contact);

        EXPECT_EQ(form->GetTitle()->GetLabel(), "Add new contact");
        const int row = form->GetCountryCtrl()->GetSelection();
        // The selected row doubles as the index into the country list, so the combo box has to
        // keep that list's order. wxNOT_FOUND is negative and is sorted out first, as the cast
        // would turn it into a huge index.
        EXPECT_EQ(row == wxNOT_FOUND ? wxString() : countries->GetIso2(static_cast<size_t>(row)), c.shownCountry);
        EXPECT_EQ(Text(UpdateContactScreen::FIELD_PHONE1), c.shownPhone1);
        EXPECT_EQ(Text(UpdateContactScreen::FIELD_PHONE2), c.shownPhone2);
        EXPECT_EQ(Text(UpdateContactScreen::FIELD_MOBILE1), c.shownMobile1);
        EXPECT_EQ(Text(UpdateContactScreen::FIELD_MOBILE2), c.shownMobile2);
        // The second mobile row appears when it has a number to show, and the button that would
        // add it is visible in exactly the opposite case.
        const bool mobile2Shown = *c.shownMobile2 != '\0';
        EXPECT_EQ(form->GetFieldCtrl(UpdateContactScreen::FIELD_MOBILE2)->IsShown(), mobile2Shown);
        EXPECT_EQ(form->GetAddButton(UpdateContactScreen::ID_ADD_MOBILE)->IsShown(), !mobile2Shown);
        EXPECT_EQ(Fields::Of(contact), handedOver) << "the handed-over contact is not changed by the showing";

        // The contact ends with this round of the loop while the form still points to it, so the
        // form has to go first.
        m_opener->DropForm();
        Pump();
    }
}

TEST_F(UpdateContactScreenTest, GermanMobileOpensCompletedAndCancelLeavesTheContact)
{
    Contact contact(Contact::CONTACT_PRIVATE, "Max Muster");
    contact.SetPhone1("+491711234567");
    contact.SetZipCode("80331");
    const Fields handedOver = Fields::Of(contact);
    UpdateContactScreen* form = Open(&contact);

    EXPECT_EQ(form->GetCountryCtrl()->GetValue(), "Germany");
    EXPECT_EQ(Text(UpdateContactScreen::FIELD_MOBILE1), "+491711234567");
    EXPECT_EQ(Text(UpdateContactScreen::FIELD_PHONE1), "");
    // Entry 1 is the private type; entry 0 is the dealer, as the test that selects 0 and stores
    // CONTACT_DEALER shows.
    EXPECT_EQ(form->GetTypeCtrl()->GetSelection(), 1);
    Shoot(form);

    ClickButton(Button(wxID_CANCEL));
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_CANCEL});
    // The completed country and the moved number existed in the controls alone, so Cancel has
    // nothing to undo.
    EXPECT_EQ(Fields::Of(contact), handedOver);
    // An id of 0 marks a contact that was not stored.
    EXPECT_EQ(contact.GetId(), 0u);
}

TEST_F(UpdateContactScreenTest, EscapeInAFieldCancels)
{
    Contact contact(Contact::CONTACT_DEALER, "Seller");
    UpdateContactScreen* form = Open(&contact);
    Replace(form->GetNameCtrl(), "Typed");
    // The key goes to the name field, which has the focus, so this also checks that the form
    // reacts to Escape pressed inside one of its children.
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_CANCEL});
    EXPECT_EQ(contact.GetName(), "Seller");
}

TEST_F(UpdateContactScreenTest, EditedContactIsShownAsStored)
{
    Contact contact(Contact::CONTACT_NOT_SET, "Stored Seller");
    // An id other than 0 is what makes the form treat the contact as stored. No row 42 is needed,
    // since the test does not save.
    contact.SetId(42);
    contact.SetPhone1("+491711234567");
    contact.SetState("Bayern");
    contact.SetStreet("Hauptstr.");
    contact.SetCity("Berlin");
    contact.SetFax2("0309999");
    UpdateContactScreen* form = Open(&contact);

    EXPECT_EQ(form->GetTitle()->GetLabel(), "Edit contact");
    EXPECT_EQ(form->GetTypeCtrl()->GetSelection(), wxNOT_FOUND) << "type 2 selects no entry";
    EXPECT_EQ(form->GetCountryCtrl()->GetSelection(), wxNOT_FOUND) << "no completion of a stored contact";
    // In a new contact this number would select Germany and move to the mobile field, as the test
    // above expects.
    EXPECT_EQ(Text(UpdateContactScreen::FIELD_PHONE1), "+491711234567");
    EXPECT_EQ(Text(UpdateContactScreen::FIELD_MOBILE1), "");
    EXPECT_EQ(form->GetStateCtrl()->GetValue(), "Bayern");
    // State and street are hidden, yet their controls are filled, so that OK can hand the values
    // through unchanged.
    EXPECT_FALSE(form->GetStateCtrl()->IsShown());
    EXPECT_FALSE(form->GetStreetCtrl()->IsShown());
    EXPECT_TRUE(form->GetFieldCtrl(UpdateContactScreen::FIELD_FAX2)->IsShown()) << "a second fax shows its row";
    EXPECT_FALSE(form->GetAddButton(UpdateContactScreen::ID_ADD_FAX)->IsShown());
    EXPECT_FALSE(form->GetDetectCityButton()->IsShown()) << "a city is known";
    for (wxStaticText* error : {form->GetNameError(), form->GetCountryError(), form->GetZipError()})
        EXPECT_FALSE(error->IsShown());
    Shoot(form);
}

TEST_F(UpdateContactScreenTest, AddShowsTheSecondRowAndHidesItself)
{
    Contact contact(Contact::CONTACT_DEALER, "Seller");
    UpdateContactScreen* form = Open(&contact);
    // The "Add" button, the second row's field and a field below that row.
    const std::tuple<int, Field, Field> rows[] = {
        {UpdateContactScreen::ID_ADD_MOBILE, UpdateContactScreen::FIELD_MOBILE2, UpdateContactScreen::FIELD_PHONE1},
        {UpdateContactScreen::ID_ADD_PHONE, UpdateContactScreen::FIELD_PHONE2, UpdateContactScreen::FIELD_FAX1},
        {UpdateContactScreen::ID_ADD_FAX, UpdateContactScreen::FIELD_FAX2, UpdateContactScreen::FIELD_URL}};
    for (const auto& [id, second, below] : rows)
    {
        SCOPED_TRACE(id);
        wxWindow* add = form->GetAddButton(id);
        EXPECT_FALSE(form->GetFieldCtrl(second)->IsShown());
        ASSERT_TRUE(add->IsShown());
        // Read anew in each round, because the rows added before have already pushed the lower
        // fields down.
        const int top = form->GetFieldCtrl(below)->GetPosition().y;
        ClickButton(add);
        EXPECT_TRUE(form->GetFieldCtrl(second)->IsShown());
        EXPECT_FALSE(add->IsShown());
        EXPECT_FALSE(form->GetDuplicateError(second)->IsShown()) << "the row's error text stays hidden";
        EXPECT_GT(form->GetFieldCtrl(below)->GetPosition().y, top) << "the row takes room";
    }
    Shoot(form);
}

TEST_F(UpdateContactScreenTest, DetectCityFollowsCityAndZip)
{
    struct Case
    {
        const char* city;
        const char* zip;
        bool shown;
        bool enabled;
    };
    // A known city hides the button. Without a city it is shown, but it can be pressed only when
    // there is a zip code to start from.
    for (const Case& c : {Case{"Berlin", "", false, false}, Case{"", "", true, false}, Case{"", "10115", true, true}})
    {
        SCOPED_TRACE(wxString::Format("city \"%s\", zip \"%s\"", c.city, c.zip).utf8_string());
        Contact contact(Contact::CONTACT_DEALER, "Seller");
        contact.SetCity(c.city);
        contact.SetZipCode(c.zip);
        UpdateContactScreen* form = Open(&contact);
        wxWindow* detect = form->GetDetectCityButton();
        EXPECT_EQ(detect->IsShown(), c.shown);
        // Whether a hidden button is enabled makes no difference to the user, so it is not
        // checked.
        if (c.shown)
        {
            EXPECT_EQ(detect->IsEnabled(), c.enabled);
        }
        if (c.enabled)
        {
            ClickButton(detect);
            EXPECT_EQ(form->GetCityCtrl()->GetValue(), "");
            EXPECT_EQ(form->GetZipCtrl()->GetValue(), "10115");
            EXPECT_TRUE(m_opener->m_results.empty());
        }
        m_opener->DropForm();
        Pump();
    }
}

/// One watched field, a text another stored contact has in it, and its warning.
struct DuplicateCase
{
    Field field;
    const char* text;
    const char* warning;
};

TEST_F(UpdateContactScreenTest, LeavingAFieldWithAnotherContactsTextWarnsAndRefusesOk)
{
    // The number is stored as the first phone alone, yet the cases below expect it to be found
    // from the mobile and fax fields too: the look-up covers numbers of every kind together.
    StoreContact("Other", "0171 5555", "www.other-cars.de", "other.cars.de", "othercars");
    const DuplicateCase cases[] = {
        {UpdateContactScreen::FIELD_PHONE1, "0171 5555", "this phone number is already used"},
        {UpdateContactScreen::FIELD_MOBILE1, "0171 5555", "this phone number is already used"},
        {UpdateContactScreen::FIELD_FAX1, "0171 5555", "this phone number is already used"},
        {UpdateContactScreen::FIELD_URL, "www.other-cars.de", "this url is already used"},
        {UpdateContactScreen::FIELD_MAIL, "other.cars.de", "this e-mail address is already used"},
        {UpdateContactScreen::FIELD_SKYPE, "othercars", "this skype account is already used"},
    };
    Contact contact(Contact::CONTACT_DEALER, "New Seller");
    // With name, country and zip code given, a duplicate is the one thing left that can refuse OK.
    contact.SetCountry("DE");
    contact.SetZipCode("10115");
    UpdateContactScreen* form = Open(&contact);
    for (const DuplicateCase& c : cases)
    {
        SCOPED_TRACE(c.warning);
        wxWindow* field = form->GetFieldCtrl(c.field);
        wxStaticText* warning = form->GetDuplicateError(c.field);
        // The text is in place from the start; a duplicate merely makes it visible.
        EXPECT_EQ(warning->GetLabel(), c.warning);
        Replace(field, c.text);
        EXPECT_FALSE(warning->IsShown()) << "no look-up before the field is left";
        Leave(field);
        EXPECT_TRUE(warning->IsShown());
        EXPECT_TRUE(form->IsDuplicate(c.field));
        if (c.field == UpdateContactScreen::FIELD_PHONE1)
            Shoot(form);

        // Leave has moved the focus to another control and PressOk does not move it, so finding it
        // back in the field below is the work of the refused OK.
        PressOk();
        EXPECT_TRUE(m_opener->m_results.empty()) << "OK is refused";
        EXPECT_TRUE(WaitFor([&] { return Focused(field); })) << "the focus goes to the field";

        // Also clears the way for the next case, as a warning left standing would refuse OK for
        // the wrong reason.
        Replace(field, "");
        Leave(field);
        EXPECT_FALSE(warning->IsShown()) << "cleared and left, the warning goes";
        EXPECT_FALSE(form->IsDuplicate(c.field));
    }
    // Written with and without blanks, a number is another text.
    Replace(form->GetFieldCtrl(UpdateContactScreen::FIELD_PHONE1), "01715555");
    Leave(form->GetFieldCtrl(UpdateContactScreen::FIELD_PHONE1));
    EXPECT_FALSE(form->GetDuplicateError(UpdateContactScreen::FIELD_PHONE1)->IsShown());

    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_OK});
    // The last warning is gone, so this OK goes through to the save step and the contact receives
    // an id.
    EXPECT_NE(contact.GetId(), 0u);
    EXPECT_EQ(contact.GetPhone1(), "01715555");
}

TEST_F(UpdateContactScreenTest, OwnTextsOfTheEditedContactWarnNothing)
{
    // The index knows these texts under this contact's own id, and a match with the contact being
    // edited must not count as a duplicate.
    std::unique_ptr<Contact> stored = StoreContact("Myself", "0171 5555", "", "", "myskype");
    UpdateContactScreen* form = Open(stored.get());
    for (Field field : {UpdateContactScreen::FIELD_PHONE1, UpdateContactScreen::FIELD_SKYPE})
    {
        // Entering and leaving without typing is enough to start the look-up, so the absence of a
        // warning below is a real result.
        Enter(form->GetFieldCtrl(field));
        Leave(form->GetFieldCtrl(field));
        EXPECT_FALSE(form->GetDuplicateError(field)->IsShown());
    }
    // A text that is handed over but never left is not looked up, even another's.
    std::unique_ptr<Contact> other = StoreContact("Other", "0301234");
    Contact fresh(Contact::CONTACT_DEALER, "Fresh");
    fresh.SetPhone2("0301234");
    m_opener->DropForm();
    Pump();
    form = Open(&fresh);
    EXPECT_FALSE(form->GetDuplicateError(UpdateContactScreen::FIELD_PHONE2)->IsShown());
    EXPECT_FALSE(form->IsDuplicate(UpdateContactScreen::FIELD_PHONE2));
}

TEST_F(UpdateContactScreenTest, RequiredFieldsRefuseOkAndTakeTheFocus)
{
    // Name, country and zip code all missing: three texts, the focus on the name.
    Contact empty(Contact::CONTACT_DEALER, "");
    UpdateContactScreen* form = Open(&empty);
    // A single OK marks all the missing fields at once and does not stop at the first.
    PressOk();
    for (wxStaticText* error : {form->GetNameError(), form->GetCountryError(), form->GetZipError()})
    {
        EXPECT_TRUE(error->IsShown());
        EXPECT_EQ(error->GetLabel(), "can't be blank");
    }
    EXPECT_TRUE(WaitFor([&] { return Focused(form->GetNameCtrl()); }));
    EXPECT_TRUE(m_opener->m_results.empty());
    // The error texts have just appeared, so the layout has to be finished before screen positions
    // are measured.
    Settle(form);
    // Each text stands right beside its field, and the labels of the three fields carry the
    // red asterisk of a required field.
    const std::pair<wxWindow*, wxStaticText*> required[] = {{form->GetNameCtrl(), form->GetNameError()},
                                                            {form->GetCountryCtrl(), form->GetCountryError()},
                                                            {form->GetZipCtrl(), form->GetZipError()}};
    std::vector<wxRect> marks;
    // The asterisks are looked up by their label among the name field's siblings. Hidden ones are
    // skipped, because the count below is about what the user sees.
    for (wxWindow* child : form->GetNameCtrl()->GetParent()->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == "*" && child->IsShown())
            marks.push_back(child->GetScreenRect());
    EXPECT_EQ(3u, marks.size());
    for (const auto& [field, error] : required)
    {
        const wxRect at = field->GetScreenRect();
        // GetRight is the last pixel inside the field, so touching windows have a gap of 1. A
        // field from 100 to 299 with its text starting at 305 gives 6, which lies within the
        // accepted 1 to 19; zero or less would mean an overlap.
        const int gap = error->GetScreenRect().GetLeft() - at.GetRight();
        EXPECT_GT(gap, 0) << error->GetLabel();
        EXPECT_LT(gap, 20) << "the text beside its field";
        EXPECT_TRUE(std::any_of(marks.begin(), marks.end(),
                                [&](const wxRect& mark) {
                                    // A mark belongs to the field if it ends before the field's
                                    // left edge and their vertical ranges overlap, that is, if
                                    // both are on the same row.
                                    return mark.GetRight() < at.GetLeft() && mark.GetBottom() > at.GetTop() &&
                                           mark.GetTop() < at.GetBottom();
                                }))
            << "a mark left of the field";
    }
    Shoot(form);
    m_opener->DropForm();
    Pump();

    // A missing name with a phone warning: the warning's field first.
    StoreContact("Other", "0305555");
    Contact noName(Contact::CONTACT_DEALER, "");
    noName.SetCountry("DE");
    noName.SetZipCode("10115");
    form = Open(&noName);
    wxWindow* phone = form->GetFieldCtrl(UpdateContactScreen::FIELD_PHONE1);
    Replace(phone, "0305555");
    // Straight from the field to the button: the field is left, and looked up, first.
    ClickButton(Button(wxID_OK));
    EXPECT_TRUE(form->GetNameError()->IsShown());
    EXPECT_FALSE(form->GetCountryError()->IsShown());
    EXPECT_TRUE(WaitFor([&] { return Focused(phone); }));
    EXPECT_TRUE(m_opener->m_results.empty());

    // A name of blanks is a name.
    Replace(phone, "");
    Leave(phone);
    Replace(form->GetNameCtrl(), "   ");
    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_OK});
    EXPECT_EQ(noName.GetName(), "   ");
}

// "Add to contacts" on an offer whose site gives the seller's place as one text put
// "Самара, Mira 71" whole into City and left Address empty; the stored row then showed the
// street as part of the city and no address.
TEST_F(UpdateContactScreenTest, APlaceGivenAsOneTextFillsCityAndAddressOfANewContact)
{
    // Written as bytes and decoded explicitly, so the text does not depend on the character set
    // the compiler assumes for the source.
    const wxString place = wxString::FromUTF8("\xd0\xa1\xd0\xb0\xd0\xbc\xd0\xb0\xd1\x80\xd0\xb0, Mira 71");
    const wxString town = wxString::FromUTF8("\xd0\xa1\xd0\xb0\xd0\xbc\xd0\xb0\xd1\x80\xd0\xb0");
    // The place is divided at the comma only for a new contact with an empty address. With "Dom 3"
    // already in the address, or with a stored contact, the whole text stays in the city field.
    const struct
    {
        const char* name;
        bool stored;
        wxString city;
        wxString address;
        wxString shownCity;
        wxString shownAddress;
    } cases[] = {
        {"city and street in one", false, place, "", town, "Mira 71"},
        {"a city alone", false, "Berlin", "", "Berlin", ""},
        {"an address of its own", false, place, "Dom 3", place, "Dom 3"},
        {"a stored contact is shown as stored", true, place, "", place, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Contact contact(Contact::CONTACT_DEALER, "Seller");
        contact.SetCountry("RU");
        contact.SetZipCode("443000");
        contact.SetCity(c.city);
        contact.SetAddress(c.address);
        if (c.stored)
        {
            // Storing gives the contact an id, so the form opens it for editing and leaves out the
            // completion.
            ASSERT_TRUE(Model().AddNewContact(&contact));
        }
        UpdateContactScreen* form = Open(&contact);
        EXPECT_EQ(c.shownCity, form->GetCityCtrl()->GetValue());
        EXPECT_EQ(c.shownAddress, form->GetAddressCtrl()->GetValue());
        EXPECT_EQ(c.city, contact.GetCity()) << "the contact changes on OK alone";
        m_opener->DropForm();
        Pump();
    }

    // Stored as shown.
    Contact contact(Contact::CONTACT_DEALER, "Seller");
    contact.SetCountry("RU");
    contact.SetZipCode("443000");
    contact.SetCity(place);
    Open(&contact);
    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_OK});
    // Read from the database and not from the contact, so the check covers the save step as well
    // as the copying from the controls.
    const Fields row = StoredRow(contact.GetId());
    EXPECT_EQ(town, row.city);
    EXPECT_EQ("Mira 71", row.address);
}

// "can't be blank" beside a field once widened its column when shown: every field filling the
// column grew and the buttons beyond it jumped aside.
TEST_F(UpdateContactScreenTest, ARefusedOkLeavesEveryControlInItsPlace)
{
    // Name and zip code are missing, so OK is refused and error texts appear beside fields that
    // were laid out without them.
    Contact contact(Contact::CONTACT_DEALER, "");
    contact.SetCity("Berlin");
    contact.SetPhone1("0301234");
    UpdateContactScreen* form = Open(&contact);
    // Remembers only what is visible before OK. The error texts are still hidden at this point, so
    // they are not in the list and may appear freely.
    std::vector<std::pair<wxWindow*, wxRect>> before;
    for (wxWindow* child : form->GetNameCtrl()->GetParent()->GetChildren())
        if (child->IsShown())
            before.emplace_back(child, child->GetScreenRect());
    Shoot(form);
    PressOk();
    // A move would take effect with the next layout, so comparing before that could miss it.
    Settle(form);
    EXPECT_TRUE(form->GetNameError()->IsShown());
    EXPECT_TRUE(form->GetZipError()->IsShown());
    for (const auto& [child, rect] : before)
        EXPECT_EQ(rect, child->GetScreenRect()) << DescribeWindow(child);
    Shoot(form);
    EXPECT_TRUE(m_opener->m_results.empty());
}

TEST_F(UpdateContactScreenTest, OkStoresTheEditedContactAndPassesHiddenFieldsThrough)
{
    Contact stored(Contact::CONTACT_NOT_SET, "Old Name");
    stored.SetCountry("DE");
    stored.SetZipCode("10115");
    stored.SetState("Brandenburg");
    stored.SetStreet("Lindenallee 3");
    stored.SetAol("aolname");
    stored.SetMsn("msnname");
    stored.SetIcq("123456");
    stored.SetPhone1("0301111");
    stored.SetInformation("first line");
    ASSERT_TRUE(Model().AddNewContact(&stored));
    // Kept from the first storing, because an update must not replace the insertion date.
    const wxDateTime inserted = stored.GetDateInsert();
    UpdateContactScreen* form = Open(&stored);

    Replace(form->GetNameCtrl(), "New Name");
    Replace(form->GetFieldCtrl(UpdateContactScreen::FIELD_PHONE1), "0302222");
    // Setting a value from code sends no change event in wxWidgets, so the new country and
    // information reach the contact only because OK reads the controls. The phone field above is
    // not left either, and its text has to be taken all the same.
    form->GetCountryCtrl()->SetSelection(Core::CountryInformation::GetInstance()->GetCountryIndexByISOCode("AT"));
    form->GetInformationCtrl()->ChangeValue("first line\nsecond line");
    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_OK});
    EXPECT_EQ(m_opener->m_closedContact, &stored);

    // Taken after OK. The literal checks first prove that the contact itself is right, and the
    // comparison with the stored row then proves that the database holds the same.
    Fields expected = Fields::Of(stored);
    EXPECT_EQ(expected.type, Contact::CONTACT_NOT_SET) << "no type chosen keeps type 2";
    EXPECT_EQ(expected.name, "New Name");
    EXPECT_EQ(expected.country, "AT");
    EXPECT_EQ(stored.GetCountryName(), "Austria");
    EXPECT_EQ(expected.phone1, "0302222");
    EXPECT_EQ(expected.information, "first line\nsecond line");
    EXPECT_EQ(expected.state, "Brandenburg");
    EXPECT_EQ(expected.street, "Lindenallee 3");
    EXPECT_EQ(expected.aol, "aolname");
    EXPECT_EQ(expected.msn, "msnname");
    EXPECT_EQ(expected.icq, "123456");
    EXPECT_EQ(StoredRow(stored.GetId()), expected);
    EXPECT_EQ(stored.GetDateInsert(), inserted);
    // The save step has to renew the phone index too: the new number leads to this contact, and
    // the old one gives 0, which means no contact. Otherwise the old number would go on raising
    // warnings.
    EXPECT_EQ(ContactHash::GetInstance()->GetContactIdByPhone("0302222"), stored.GetId());
    EXPECT_EQ(ContactHash::GetInstance()->GetContactIdByPhone("0301111"), 0u);
}

TEST_F(UpdateContactScreenTest, NewContactIsStoredWithItsIdAndInsertionDate)
{
    Contact contact(Contact::CONTACT_NOT_SET, "Fresh Dealer");
    // The country is left out on purpose: the completion takes it from +49, and without that OK
    // would be refused for a blank country.
    contact.SetPhone1("+491711234567");
    contact.SetZipCode("10115");
    UpdateContactScreen* form = Open(&contact);
    form->GetTypeCtrl()->SetSelection(0);
    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_OK});
    // Ends the test on failure, because reading the row back below needs a valid id.
    ASSERT_NE(contact.GetId(), 0u);
    EXPECT_TRUE(contact.GetDateInsert().IsValid());
    EXPECT_EQ(contact.GetType(), Contact::CONTACT_DEALER);
    EXPECT_EQ(contact.GetCountry(), "DE") << "the completion is taken on OK";
    EXPECT_EQ(contact.GetMobile1(), "+491711234567");
    EXPECT_EQ(contact.GetPhone1(), "");
    EXPECT_EQ(StoredRow(contact.GetId()), Fields::Of(contact));
}

TEST_F(UpdateContactScreenTest, WithoutASaveStepOkOnlyWritesTheContact)
{
    Contact contact(Contact::CONTACT_PRIVATE, "Seller");
    contact.SetCountry("DE");
    contact.SetZipCode("10115");
    // The false leaves the form without a save step, so OK writes the contact and closes without
    // touching the database.
    UpdateContactScreen* form = Open(&contact, false);
    Replace(form->GetCityCtrl(), "Berlin");
    PressOk();
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(contact.GetCity(), "Berlin");
    EXPECT_EQ(contact.GetId(), 0u) << "storing is the opener's";
}

TEST_F(UpdateContactScreenTest, RefusedWriteKeepsTheFormTheRowAndTheList)
{
    // Stored before the triggers are created, since they would refuse this insert as well.
    std::unique_ptr<Contact> other = StoreContact("Listed", "0301111");
    Core::ContactItems* list = Model().GetStorageData()->GetContacts();
    list->SetSortedBy(Core::ContactItems::SORT_NAME);
    // Loads the list from the database. The stored contact is a dealer and is still found, so
    // CONTACT_NOT_SET does not limit the list to contacts of that type.
    ASSERT_TRUE(Model().RereadContacts(Contact::CONTACT_NOT_SET));
    ASSERT_EQ(list->GetCount(), 1u);
    // The form is given the list's own object and not the local copy, so any change left behind by
    // a failed save would show up in the list.
    Contact* listed = (*list)[0]->GetItem()->GetContact();
    const Fields before = Fields::Of(*listed);
    // From here on SQLite fails each insert into and update of the Contact table with the given
    // message, while reading still works, so the checks below can query the rows.
    ASSERT_TRUE(Provider().CreateDB(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON Contact BEGIN SELECT RAISE(FAIL, 'refused by test'); END;"
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON Contact BEGIN SELECT RAISE(FAIL, 'refused by test'); END;"));

    // An edited contact of the list.
    UpdateContactScreen* form = Open(listed);
    Replace(form->GetNameCtrl(), "Changed");
    LogCapture log;
    // The answer has to be prepared before OK is pressed, because the error dialog is modal and
    // PressOk does not return until it is closed.
    m_modal.Answer(wxID_OK);
    PressOk();
    // An ASSERT, because the next checks access the first entry.
    ASSERT_EQ(m_modal.GetShown().size(), 1u);
    EXPECT_EQ(m_modal.GetShown()[0].title, "Error");
    EXPECT_EQ(m_modal.GetShown()[0].message, "The contact could not be saved.\nrefused by test");
    EXPECT_TRUE(m_opener->m_results.empty()) << "the form stays open";
    EXPECT_EQ(Form(), form);
    EXPECT_EQ(form->GetNameCtrl()->GetValue(), "Changed") << "with the user's input";
    // OK has to put the typed name into a contact in order to save it, so this makes sure that a
    // refused write leaves no trace in the shared object.
    EXPECT_EQ(Fields::Of(*listed), before) << "the list's contact is unchanged";
    EXPECT_EQ(StoredRow(listed->GetId()), before);
    m_opener->DropForm();
    Pump();

    // A new contact.
    Contact fresh(Contact::CONTACT_DEALER, "Fresh");
    fresh.SetCountry("DE");
    fresh.SetZipCode("10115");
    form = Open(&fresh);
    m_modal.Answer(wxID_OK);
    PressOk();
    // The list of shown dialogs covers the whole test, so the second refusal brings it to two.
    ASSERT_EQ(m_modal.GetShown().size(), 2u);
    EXPECT_TRUE(m_opener->m_results.empty());
    // A contact left with an id or a date would be taken for a stored one when opened again.
    EXPECT_EQ(fresh.GetId(), 0u);
    EXPECT_FALSE(fresh.GetDateInsert().IsValid());
    // Reading the list again makes the count reflect the rows in the database and not what was in
    // memory.
    ASSERT_TRUE(Model().RereadContacts(Contact::CONTACT_NOT_SET));
    EXPECT_EQ(list->GetCount(), 1u) << "nothing was stored";

    // Cancel still closes.
    ClickButton(Button(wxID_CANCEL));
    // DropForm recorded no result for the first form, so the single entry comes from this Cancel.
    ASSERT_TRUE(WaitFor([&] { return !m_opener->m_results.empty(); }));
    EXPECT_EQ(m_opener->m_results, std::vector<int>{wxID_CANCEL});
}

} // namespace

} // namespace Dravnel::Test
