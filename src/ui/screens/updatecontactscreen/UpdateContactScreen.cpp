#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/SimpleScrolledPanel.h"
#include "addinctrl/StaticText.h"
#include "core/model/ModelApp.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/CountryInformation.h"
#include "data/StandardPaths.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/wxTextCtrlWithBitmap.h"

#include <algorithm>
#include <memory>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

namespace
{

const wxColour kLabelColour(79, 79, 81);
const wxColour kTitleColour(68, 90, 114);
const wxColour kErrorColour(240, 0, 0);
const wxColour kTitleBackground(224, 228, 234);
/// Items of the four-column grid keep this border.
const int kGridBorder = 2;

wxFont FormFont() { return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }

/// The pixel widths the form asks for are minimums: GTK's fonts and entries are larger than
/// the ones the widths were chosen for, and a wider text must not be cut.
void SetMinimumWidth(wxWindow* window, int width)
{
    window->SetMinSize(wxSize(std::max(width, window->GetBestSize().x), -1));
}

/// Makes room for a label's whole text in its font, and at least `width` pixels. GTK
/// measures a label in its new font only once the style is applied, later: measured before
/// that, a wrapping GTK label would show its first word alone.
void FitLabel(wxStaticText* label, int width = 0)
{
    const wxSize text = label->GetTextExtent(label->GetLabelText());
    label->SetMinSize(wxSize(std::max(width, text.x + 2), text.y));
}

/// A label in the form's bold font and the colour.
void SetLabelLook(wxStaticText* label, const wxColour& colour)
{
    label->SetForegroundColour(colour);
    label->SetFont(FormFont());
    FitLabel(label);
}

wxBitmap Picture(const char* name) { return Artwork::GetBitmap("UpdateContactScreen", name); }

/// A messenger picture of the resources folder; an invalid bitmap (logged) when missing.
wxBitmap ResourcePicture(const wxString& file)
{
    const wxString path =
        Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + "rc/img/" + file;
    wxBitmap bitmap;
    if (!wxFileExists(path) || !bitmap.LoadFile(path, wxBITMAP_TYPE_PNG))
        wxLogError("Cannot load the picture \"%s\".", path);
    return bitmap;
}

/// The text of a field of the flag order, whichever kind of text field it is.
wxTextEntryBase* TextOf(wxWindow* field) { return dynamic_cast<wxTextEntryBase*>(field); }

/// The numbers of a contact as the form shows them.
struct Numbers
{
    wxString country;
    wxString phone1;
    wxString phone2;
    wxString mobile1;
    wxString mobile2;
};

/// A new contact's place as a site gives it: a seller's place shown on an offer as one text
/// ("Самара, Mira 71") reaches the contact's city whole. Without an address of its own, the
/// text before the first comma is the city and the rest the address.
void SplitPlace(wxString& city, wxString& address)
{
    const int comma = city.Find(',');
    if (!address.empty() || comma == wxNOT_FOUND)
        return;
    address = city.Mid(static_cast<size_t>(comma) + 1).Trim(false).Trim(true);
    city = city.Left(static_cast<size_t>(comma)).Trim(true).Trim(false);
}

/// A new contact's numbers completed: the country found from the first of phone 1, mobile
/// 1 and fax 1 that names one when the contact has none, and phone numbers that are mobile
/// numbers of that country moved into empty mobile fields (in "+" form).
Numbers CompleteNewContact(const Core::Contact& contact)
{
    Numbers numbers{contact.GetCountry(), contact.GetPhone1(), contact.GetPhone2(), contact.GetMobile1(),
                    contact.GetMobile2()};
    const Core::CountryInformation* countries = Core::CountryInformation::GetInstance();
    if (numbers.country.empty())
        for (const wxString* number : {&contact.GetPhone1(), &contact.GetMobile1(), &contact.GetFax1()})
        {
            if (!number->empty())
                numbers.country = countries->GetIso2ByPhoneNumber(*number);
            if (!numbers.country.empty())
                break;
        }

    // Into mobile 1 when it is free, else into mobile 2; false when both are taken.
    auto moveToMobile = [&numbers](const wxString& phone)
    {
        wxString* free = numbers.mobile1.empty()   ? &numbers.mobile1
                         : numbers.mobile2.empty() ? &numbers.mobile2
                                                   : nullptr;
        if (free)
            *free = phone;
        return free != nullptr;
    };
    const bool phone1Moved = countries->IsMobilePhone(numbers.phone1, numbers.country) && moveToMobile(numbers.phone1);
    if (countries->IsMobilePhone(numbers.phone2, numbers.country) && moveToMobile(numbers.phone2))
        numbers.phone2.clear();
    if (phone1Moved)
    {
        numbers.phone1 = numbers.phone2;
        numbers.phone2.clear();
    }
    return numbers;
}

/// The duplicate texts of the watched fields; AOL, MSN and ICQ have none.
const char* const kDuplicateTexts[UpdateContactScreen::FIELD_COUNT] = {
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this phone number is already used"),
    wxTRANSLATE("this url is already used"),
    wxTRANSLATE("this e-mail address is already used"),
    wxTRANSLATE("this skype account is already used"),
    nullptr,
    nullptr,
    nullptr};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(UpdateContactScreen, wxScreen);

// clang-format off
wxBEGIN_EVENT_TABLE(UpdateContactScreen, wxScreen)
    EVT_BUTTON(wxID_OK, UpdateContactScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, UpdateContactScreen::OnCancel)
    EVT_BUTTON(UpdateContactScreen::ID_ADD_MOBILE, UpdateContactScreen::OnMobile2)
    EVT_BUTTON(UpdateContactScreen::ID_ADD_PHONE, UpdateContactScreen::OnPhone2)
    EVT_BUTTON(UpdateContactScreen::ID_ADD_FAX, UpdateContactScreen::OnFax2)
    EVT_BUTTON(UpdateContactScreen::ID_DETECT_CITY, UpdateContactScreen::OnGetCity)
wxEND_EVENT_TABLE();
// clang-format on

UpdateContactScreen::UpdateContactScreen() { UpdateContactScreen::Init(); }

UpdateContactScreen::UpdateContactScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
    : UpdateContactScreen()
{
    Create(parent, id, pos, size, style, name);
}

UpdateContactScreen::~UpdateContactScreen()
{
    // The children outlive this part of the object: a focus loss while they are destroyed
    // must not reach the handlers of a form that is already gone.
    for (size_t field = 0; field < FIELD_COUNT; ++field)
        if (m_fields[field])
            m_fields[field]->Unbind(wxEVT_KILL_FOCUS, FocusHandlerOf(field), this);
}

bool UpdateContactScreen::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    return wxScreen::Create(parent, id, pos, size, style, name);
}

void UpdateContactScreen::Init()
{
    wxScreen::Init();
    m_contact = nullptr;
    m_duplicates.fill(false);
}

UpdateContactScreen::FocusHandler UpdateContactScreen::FocusHandlerOf(size_t field)
{
    static const FocusHandler handlers[FIELD_COUNT] = {
        &UpdateContactScreen::OnLostFocusPhone, &UpdateContactScreen::OnLostFocusPhone,
        &UpdateContactScreen::OnLostFocusPhone, &UpdateContactScreen::OnLostFocusPhone,
        &UpdateContactScreen::OnLostFocusPhone, &UpdateContactScreen::OnLostFocusPhone,
        &UpdateContactScreen::OnLostFocusWeb,   &UpdateContactScreen::OnLostFocusMail,
        &UpdateContactScreen::OnLostFocusSkype, &UpdateContactScreen::OnLostFocusAOL,
        &UpdateContactScreen::OnLostFocusMSN,   &UpdateContactScreen::OnLostFocusICQ};
    return handlers[field];
}

wxTextEntryBase* UpdateContactScreen::GetFieldText(Field field) const { return TextOf(m_fields[field]); }

wxButton* UpdateContactScreen::GetAddButton(int id) const
{
    switch (id)
    {
    case ID_ADD_MOBILE:
        return m_addMobile;
    case ID_ADD_PHONE:
        return m_addPhone;
    case ID_ADD_FAX:
        return m_addFax;
    default:
        return nullptr;
    }
}

Controls::StaticText* UpdateContactScreen::CreateLabel(wxWindow* parent, const wxString& text)
{
    auto* label = new Controls::StaticText(parent, wxID_STATIC, text + ":");
    SetLabelLook(label, kLabelColour);
    FitLabel(label, 120);
    return label;
}

wxStaticText* UpdateContactScreen::CreateErrorMessage(wxWindow* parent, const wxString& text)
{
    auto* error = new wxStaticText(parent, wxID_STATIC, text);
    SetLabelLook(error, kErrorColour);
    FitLabel(error, 180);
    return error;
}

wxTextCtrl* UpdateContactScreen::CreateField(unsigned long maxLength, int width, long style)
{
    auto* field = new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    if (maxLength)
        field->SetMaxLength(maxLength);
    if (width > 0)
        SetMinimumWidth(field, width);
    return field;
}

Controls::wxTextCtrlWithBitmap* UpdateContactScreen::CreatePictureField(const wxString& picture,
                                                                        unsigned long maxLength)
{
    auto* field = new Controls::wxTextCtrlWithBitmap(m_panel, wxID_ANY, wxEmptyString, ResourcePicture(picture),
                                                     wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    field->SetMaxLength(maxLength);
    return field;
}

void UpdateContactScreen::AddGridRow(const wxString& label, wxWindow* field, bool fill, wxWindow* button,
                                     wxWindow* error)
{
    m_grid->Add(CreateLabel(m_panel, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, kGridBorder);
    m_grid->Add(field, 0, wxALL | wxALIGN_CENTER_VERTICAL | (fill ? wxEXPAND : 0), kGridBorder);
    for (wxWindow* item : {button, error})
        if (item)
            m_grid->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, kGridBorder);
        else
            m_grid->Add(5, 5, 0, wxALL, kGridBorder);
}

void UpdateContactScreen::AddRequiredRow(const wxString& label, wxWindow* field, bool fill, wxWindow* error)
{
    // The error text goes beside its field, into the column of the buttons (blank in these
    // rows), not into the last column beyond them, where "can't be blank" stood far off the
    // field it was about. Its room is kept while it is hidden: shown, it would otherwise
    // widen its column and move what stands beyond it. The row keeps four grid items, so
    // that the positions the form remembers stay those of the same rows.
    auto* title = new wxBoxSizer(wxHORIZONTAL);
    title->Add(CreateLabel(m_panel, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* mark = new wxStaticText(m_panel, wxID_STATIC, "*");
    SetLabelLook(mark, kErrorColour);
    title->Add(mark, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    m_grid->Add(title, 0, wxALL | wxALIGN_CENTER_VERTICAL, kGridBorder);
    m_grid->Add(field, 0, wxALL | wxALIGN_CENTER_VERTICAL | (fill ? wxEXPAND : 0), kGridBorder);
    m_grid->Add(error, 0, wxALL | wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, kGridBorder);
    m_grid->Add(5, 5, 0, wxALL, kGridBorder);
}

void UpdateContactScreen::AddSeparatorRow()
{
    for (int column = 0; column < 4; ++column)
        m_grid->Add(5, 5, 0, wxALL, 5);
}

size_t UpdateContactScreen::AddNumberRows(const wxString& label, Field first, int addId, wxButton*& add)
{
    const Field second = static_cast<Field>(first + 1);
    add = new wxButton(m_panel, addId, wxGetTranslation("Add"));
    add->SetBitmap(Picture("add_png"), wxLEFT);
    add->SetMinSize(wxSize(-1, std::max(21, add->GetBestSize().y)));

    m_fields[first] = CreateField(25, 220);
    m_duplicateErrors[first] = CreateErrorMessage(m_panel, wxGetTranslation(kDuplicateTexts[first]));
    AddGridRow(label + " 1", m_fields[first], false, add, m_duplicateErrors[first]);

    const size_t row = m_grid->GetItemCount();
    m_fields[second] = CreateField(25);
    m_duplicateErrors[second] = CreateErrorMessage(m_panel, wxGetTranslation(kDuplicateTexts[second]));
    AddGridRow(label + " 2", m_fields[second], true, nullptr, m_duplicateErrors[second]);
    for (size_t item = row; item < row + 4; ++item)
        m_grid->Show(item, false);
    return row;
}

void UpdateContactScreen::CreateControls()
{
    wxWindow* main = GetMainPanel();
    main->Freeze();
    auto* top = new wxBoxSizer(wxVERTICAL);
    main->SetSizer(top);

    auto* titleBar = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleBar, 0, wxEXPAND);
    auto* sign = new wxStaticBitmap(main, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"));
    sign->SetBackgroundColour(kTitleBackground);
    titleBar->Add(sign, 0, wxALL, 14);
    m_title = new Controls::StaticText(main, wxID_STATIC, wxEmptyString);
    SetLabelLook(m_title, kTitleColour);
    titleBar->Add(m_title, 0, wxTOP, 20);

    m_panel = new Controls::SimpleScrolledPanel(main, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
    m_panel->SetScrollRate(1, 20);
    top->Add(m_panel, 2, wxEXPAND);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(panelSizer);

    m_grid = new wxFlexGridSizer(4, 0, 0);
    panelSizer->Add(m_grid, 0, wxALL, 20);

    m_type = new wxBitmapComboBox(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
    m_type->Append(wxGetTranslation("Car dealer"), Picture("dealer_png"));
    m_type->Append(wxGetTranslation("Private person"), Picture("private_png"));
    SetMinimumWidth(m_type, 220);
    AddGridRow(wxGetTranslation("Contact type"), m_type, true, nullptr, nullptr);

    m_name = CreateField(255, 220);
    m_nameError = CreateErrorMessage(m_panel, wxGetTranslation("can't be blank"));
    AddRequiredRow(wxGetTranslation("Name"), m_name, false, m_nameError);
    AddSeparatorRow();

    m_country = new Controls::ComboBox(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       Core::CountryInformation::GetInstance()->GetNames(), wxCB_READONLY);
    SetMinimumWidth(m_country, 220);
    m_countryError = CreateErrorMessage(m_panel, wxGetTranslation("can't be blank"));
    AddRequiredRow(wxGetTranslation("Country"), m_country, false, m_countryError);
    // State and street are not edited here, but they pass through the form so that OK
    // stores them unchanged.
    m_state = CreateField(80);
    m_state->Hide();

    m_zip = CreateField(18);
    m_zipError = CreateErrorMessage(m_panel, wxGetTranslation("can't be blank"));
    AddRequiredRow(wxGetTranslation("Zip code"), m_zip, true, m_zipError);
    AddSeparatorRow();

    m_city = CreateField(80);
    m_detectCity = new wxButton(m_panel, ID_DETECT_CITY, wxGetTranslation("Detect city"));
    m_detectCity->SetMinSize(wxSize(-1, std::max(21, m_detectCity->GetBestSize().y)));
    AddGridRow(wxGetTranslation("City"), m_city, true, m_detectCity, nullptr);
    m_street = CreateField(80);
    m_street->Hide();

    m_address = CreateField(350);
    AddGridRow(wxGetTranslation("Address"), m_address, true, nullptr, nullptr);
    AddSeparatorRow();

    m_mobile2Row = AddNumberRows(wxGetTranslation("Mobile"), FIELD_MOBILE1, ID_ADD_MOBILE, m_addMobile);
    m_phone2Row = AddNumberRows(wxGetTranslation("Phone"), FIELD_PHONE1, ID_ADD_PHONE, m_addPhone);
    m_fax2Row = AddNumberRows(wxGetTranslation("Fax"), FIELD_FAX1, ID_ADD_FAX, m_addFax);

    auto* infoBox = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(infoBox, 0, wxEXPAND | wxLEFT, 20);
    infoBox->AddSpacer(5);
    auto* caption = new Controls::StaticText(m_panel, wxID_STATIC, wxGetTranslation("Additional information") + ":");
    SetLabelLook(caption, kLabelColour);
    infoBox->Add(caption, 0, wxALL, 5);
    m_information =
        new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(340, 100), wxTE_MULTILINE);
    infoBox->Add(m_information, 0, wxALL, 5);
    infoBox->AddSpacer(5);

    m_grid3 = new wxFlexGridSizer(3, 0, 0);
    panelSizer->Add(m_grid3, 0, wxALL, 20);
    m_fields[FIELD_URL] = CreateField(255, 220);
    m_fields[FIELD_MAIL] = CreateField(150);
    m_fields[FIELD_SKYPE] = CreatePictureField("skype.png", 50);
    const std::pair<wxString, Field> rows[] = {
        {wxGetTranslation("Web url"), FIELD_URL}, {wxGetTranslation("E-mail"), FIELD_MAIL}, {"Skype", FIELD_SKYPE}};
    for (const auto& [label, field] : rows)
    {
        m_duplicateErrors[field] = CreateErrorMessage(m_panel, wxGetTranslation(kDuplicateTexts[field]));
        m_grid3->Add(CreateLabel(m_panel, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, kGridBorder);
        m_grid3->Add(m_fields[field], 0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND, kGridBorder);
        m_grid3->Add(m_duplicateErrors[field], 0, wxALL | wxALIGN_CENTER_VERTICAL, kGridBorder);
    }
    // The old messengers are kept in the stored contacts but no longer offered.
    CreateLabel(m_panel, "AOL")->Hide();
    m_fields[FIELD_AOL] = CreatePictureField("aol.png", 50);
    m_fields[FIELD_MSN] = CreatePictureField("msn.png", 50);
    CreateLabel(m_panel, "ICQ")->Hide();
    m_fields[FIELD_ICQ] = CreatePictureField("icq.png", 18);
    for (Field field : {FIELD_AOL, FIELD_MSN, FIELD_ICQ})
        m_fields[field]->Hide();

    // The buttons lie on the main panel, so they stay in view while the fields scroll.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
    buttons->Add(new wxButton(main, wxID_OK, "Ok"), 0, wxALL, 5);
    buttons->AddSpacer(5);
    buttons->Add(new wxButton(main, wxID_CANCEL, wxGetTranslation("Cancel")), 0, wxALL, 5);
    buttons->AddSpacer(5);

    for (size_t field = 0; field < FIELD_COUNT; ++field)
        m_fields[field]->Bind(wxEVT_KILL_FOCUS, FocusHandlerOf(field), this);
    Bind(wxEVT_CHAR_HOOK, &UpdateContactScreen::OnCharHook, this);
    main->Thaw();
}

bool UpdateContactScreen::FillScreen()
{
    wxScreen::FillScreen();
    if (!m_contact)
    {
        wxLogError("UpdateContactScreen::FillScreen: no contact to show.");
        return false;
    }
    wxWindow* main = GetMainPanel();
    main->Freeze();
    const Core::Contact& contact = *m_contact;
    Numbers numbers{contact.GetCountry(), contact.GetPhone1(), contact.GetPhone2(), contact.GetMobile1(),
                    contact.GetMobile2()};
    if (contact.GetId() != 0)
        m_title->SetLabel(wxGetTranslation("Edit contact"));
    else
    {
        m_title->SetLabel(wxGetTranslation("Add new contact"));
        // Into the controls only: the contact belongs to the opener and changes on OK alone.
        numbers = CompleteNewContact(contact);
    }
    FitLabel(m_title);

    m_type->SetSelection(contact.GetType() == Core::Contact::CONTACT_NOT_SET ? wxNOT_FOUND
                                                                             : static_cast<int>(contact.GetType()));
    m_name->ChangeValue(contact.GetName());
    m_information->ChangeValue(contact.GetInformation());
    m_country->SetSelection(Core::CountryInformation::GetInstance()->GetCountryIndexByISOCode(numbers.country));

    m_state->ChangeValue(contact.GetState());
    m_zip->ChangeValue(contact.GetZipCode());
    wxString city = contact.GetCity();
    wxString address = contact.GetAddress();
    if (contact.GetId() == 0)
        SplitPlace(city, address);
    m_city->ChangeValue(city);
    m_street->ChangeValue(contact.GetStreet());
    m_address->ChangeValue(address);
    const std::pair<Field, const wxString*> texts[] = {
        {FIELD_MOBILE1, &numbers.mobile1}, {FIELD_MOBILE2, &numbers.mobile2}, {FIELD_PHONE1, &numbers.phone1},
        {FIELD_PHONE2, &numbers.phone2},   {FIELD_FAX1, &contact.GetFax1()},  {FIELD_FAX2, &contact.GetFax2()},
        {FIELD_URL, &contact.GetUrl()},    {FIELD_MAIL, &contact.GetMail()},  {FIELD_SKYPE, &contact.GetSkype()},
        {FIELD_AOL, &contact.GetAol()},    {FIELD_MSN, &contact.GetMsn()},    {FIELD_ICQ, &contact.GetIcq()}};
    for (const auto& [field, text] : texts)
        GetFieldText(field)->ChangeValue(*text);
    ShowMobile2(!numbers.mobile2.empty());
    ShowPhone2(!numbers.phone2.empty());
    ShowFax2(!contact.GetFax2().empty());

    m_detectCity->Show(city.empty());
    m_detectCity->Enable(!contact.GetZipCode().empty());

    HideError();
    main->Thaw();
    return true;
}

void UpdateContactScreen::LayoutForm()
{
    m_panel->Layout();
    m_panel->FitInside();
    GetMainPanel()->Layout();
}

bool UpdateContactScreen::IsSecondRowShown(size_t position) const { return m_grid->IsShown(position); }

void UpdateContactScreen::ShowSecondRow(size_t position, bool show)
{
    for (size_t item = position; item < position + 3; ++item)
        m_grid->Show(item, show);
    if (show)
        m_grid->Show(position - 2, false);
    LayoutForm();
}

void UpdateContactScreen::ShowMobile2(bool show) { ShowSecondRow(m_mobile2Row, show); }

void UpdateContactScreen::ShowPhone2(bool show) { ShowSecondRow(m_phone2Row, show); }

void UpdateContactScreen::ShowFax2(bool show) { ShowSecondRow(m_fax2Row, show); }

void UpdateContactScreen::OnMobile2(wxCommandEvent&)
{
    ShowMobile2(!IsSecondRowShown(m_mobile2Row));
    GetMainPanel()->Refresh();
}

void UpdateContactScreen::OnPhone2(wxCommandEvent&)
{
    ShowPhone2(!IsSecondRowShown(m_phone2Row));
    GetMainPanel()->Refresh();
}

void UpdateContactScreen::OnFax2(wxCommandEvent&)
{
    ShowFax2(!IsSecondRowShown(m_fax2Row));
    GetMainPanel()->Refresh();
}

void UpdateContactScreen::OnGetCity(wxCommandEvent&)
{
    // No look-up of a city by its zip code is offered yet.
}

void UpdateContactScreen::HideError()
{
    for (wxStaticText* error : {m_nameError, m_countryError, m_zipError})
        error->Hide();
    for (size_t field = 0; field < FIELD_COUNT; ++field)
        if (m_duplicateErrors[field])
            m_duplicateErrors[field]->Hide();
    m_duplicates.fill(false);
    LayoutForm();
}

bool UpdateContactScreen::CheckError()
{
    // Checked from the last field of the form to the first, so that the focus ends on the
    // first field in need; a duplicate warning comes before any missing field.
    wxWindow* focus = nullptr;
    const std::pair<bool, std::pair<wxWindow*, wxStaticText*>> required[] = {
        {m_zip->GetValue().empty(), {m_zip, m_zipError}},
        {m_country->GetSelection() == wxNOT_FOUND, {m_country, m_countryError}},
        {m_name->GetValue().empty(), {m_name, m_nameError}}};
    for (const auto& [missing, place] : required)
        if (missing)
        {
            place.second->Show();
            focus = place.first;
        }
    const auto duplicate = std::find(m_duplicates.begin(), m_duplicates.end(), true);
    if (duplicate != m_duplicates.end())
        focus = m_fields[duplicate - m_duplicates.begin()];
    if (!focus)
        return false;
    LayoutForm();
    focus->SetFocus();
    return true;
}

UpdateContactScreen::Field UpdateContactScreen::FieldOf(const wxFocusEvent& event, Field first, Field last) const
{
    for (size_t field = first; field <= static_cast<size_t>(last); ++field)
        if (event.GetEventObject() == m_fields[field])
            return static_cast<Field>(field);
    return FIELD_COUNT;
}

void UpdateContactScreen::CheckDuplicate(Field field, size_t (Core::ContactHash::*find)(const wxString&) const)
{
    const size_t id = (Core::ContactHash::GetInstance()->*find)(GetFieldText(field)->GetValue());
    // The contact's own entries are no duplicates; a new contact (id 0) has none.
    const bool duplicate = id != 0 && id != m_contact->GetId();
    m_duplicates[field] = duplicate;
    if (m_duplicateErrors[field]->IsShown() != duplicate)
    {
        m_duplicateErrors[field]->Show(duplicate);
        LayoutForm();
    }
}

void UpdateContactScreen::OnLostFocusPhone(wxFocusEvent& event)
{
    event.Skip();
    const Field field = FieldOf(event, FIELD_MOBILE1, FIELD_FAX2);
    if (field != FIELD_COUNT && m_contact)
        CheckDuplicate(field, &Core::ContactHash::GetContactIdByPhone);
}

void UpdateContactScreen::OnLostFocusWeb(wxFocusEvent& event)
{
    event.Skip();
    if (m_contact && FieldOf(event, FIELD_URL, FIELD_URL) == FIELD_URL)
        CheckDuplicate(FIELD_URL, &Core::ContactHash::GetContactIdByUrl);
}

void UpdateContactScreen::OnLostFocusMail(wxFocusEvent& event)
{
    event.Skip();
    if (m_contact && FieldOf(event, FIELD_MAIL, FIELD_MAIL) == FIELD_MAIL)
        CheckDuplicate(FIELD_MAIL, &Core::ContactHash::GetContactIdByMail);
}

void UpdateContactScreen::OnLostFocusSkype(wxFocusEvent& event)
{
    event.Skip();
    if (m_contact && FieldOf(event, FIELD_SKYPE, FIELD_SKYPE) == FIELD_SKYPE)
        CheckDuplicate(FIELD_SKYPE, &Core::ContactHash::GetContactIdBySkype);
}

// AOL, MSN and ICQ are hidden fields: nothing to check.
void UpdateContactScreen::OnLostFocusAOL(wxFocusEvent& event) { event.Skip(); }

void UpdateContactScreen::OnLostFocusMSN(wxFocusEvent& event) { event.Skip(); }

void UpdateContactScreen::OnLostFocusICQ(wxFocusEvent& event) { event.Skip(); }

void UpdateContactScreen::WriteControls(Core::Contact& contact) const
{
    // Without a choice the contact keeps its type: a selection of none would be no type.
    if (m_type->GetSelection() != wxNOT_FOUND)
        contact.SetType(static_cast<Core::Contact::Type>(m_type->GetSelection()));
    contact.SetName(m_name->GetValue());
    contact.SetInformation(m_information->GetValue());
    const int country = m_country->GetSelection();
    if (country != wxNOT_FOUND)
        contact.SetCountry(Core::CountryInformation::GetInstance()->GetIso2(static_cast<size_t>(country)));
    contact.SetCountryName(m_country->GetValue());
    contact.SetState(m_state->GetValue());
    contact.SetZipCode(m_zip->GetValue());
    contact.SetCity(m_city->GetValue());
    contact.SetStreet(m_street->GetValue());
    contact.SetAddress(m_address->GetValue());
    contact.SetMobile1(GetFieldText(FIELD_MOBILE1)->GetValue());
    contact.SetMobile2(GetFieldText(FIELD_MOBILE2)->GetValue());
    contact.SetPhone1(GetFieldText(FIELD_PHONE1)->GetValue());
    contact.SetPhone2(GetFieldText(FIELD_PHONE2)->GetValue());
    contact.SetFax1(GetFieldText(FIELD_FAX1)->GetValue());
    contact.SetFax2(GetFieldText(FIELD_FAX2)->GetValue());
    contact.SetUrl(GetFieldText(FIELD_URL)->GetValue());
    contact.SetMail(GetFieldText(FIELD_MAIL)->GetValue());
    contact.SetSkype(GetFieldText(FIELD_SKYPE)->GetValue());
    contact.SetAol(GetFieldText(FIELD_AOL)->GetValue());
    contact.SetMsn(GetFieldText(FIELD_MSN)->GetValue());
    contact.SetIcq(GetFieldText(FIELD_ICQ)->GetValue());
}

void UpdateContactScreen::OnOk(wxCommandEvent&)
{
    if (!m_contact || CheckError())
        return;
    // The contact changes only once it is stored: a refused save leaves the opener's
    // contact (the one its list shows) as it was and the user's input in the form.
    std::unique_ptr<Core::Contact> copy(m_contact->Clone());
    copy->SetSourceCatalogItem(m_contact->GetSourceCatalogItem());
    WriteControls(*copy);
    if (m_saveStep)
    {
        wxString error;
        if (!m_saveStep(*copy, error))
        {
            wxString message = wxGetTranslation("The contact could not be saved.");
            if (!error.empty())
                message << "\n" << error;
            wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR);
            return;
        }
    }
    m_contact->SetType(copy->GetType());
    m_contact->CopyData(copy.get());
    m_contact->SetId(copy->GetId());
    m_contact->SetDateInsert(copy->GetDateInsert());
    SendMessage(wxID_OK, nullptr);
}

void UpdateContactScreen::OnCancel(wxCommandEvent&) { SendMessage(wxID_CANCEL, nullptr); }

void UpdateContactScreen::OnCharHook(wxKeyEvent& event)
{
    // On GTK an Esc typed into a field never reaches the screen as a character: only this
    // hook, which rises from the focused field, sees it.
    if (event.GetModifiers() != wxMOD_NONE || event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(cancel);
}

UpdateContactScreen::SaveStep UpdateContactScreen::SaveThroughModel(Core::ModelApp& model)
{
    return [&model](Core::Contact& contact, wxString& error)
    {
        bool stored = false;
        if (contact.GetId() == 0)
        {
            contact.SetDateInsert(wxDateTime::Now());
            stored = model.AddNewContact(&contact);
        }
        else
            stored = model.UpdateContact(&contact);
        if (!stored)
            error = model.GetErrorInfo();
        return stored;
    };
}

} // namespace Dravnel::UI
