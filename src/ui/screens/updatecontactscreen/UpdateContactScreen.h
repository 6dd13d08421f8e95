#pragma once

#include "ui/screens/wxScreen.h"

#include <array>
#include <functional>
#include <wx/string.h>

class wxBitmapComboBox;
class wxButton;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;
class wxTextEntryBase;

namespace Dravnel::Core
{
class Contact;
class ContactHash;
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

namespace Controls
{
class ComboBox;
class SimpleScrolledPanel;
class StaticText;
class wxTextCtrlWithBitmap;
} // namespace Controls

/// The form in which the user adds a seller's contact or edits one, shown in the screen
/// container by the page that owns the contact (contacts, search requests, favourites).
///
/// The contact is only read until the user presses OK: a new contact's completion (its
/// country found from its numbers, mobile numbers moved into the mobile fields) goes into
/// the controls, not into the object. OK writes the controls into a copy and hands the copy
/// to the save step the opener gave; only when that succeeds do the copy's fields, id and
/// insertion date go into the contact and the form closes with wxID_OK. A refused save
/// keeps the form open with the user's input and says why; the contact stays as it was.
/// Cancel closes with wxID_CANCEL and changes nothing. Main thread only.
class UpdateContactScreen : public wxScreen
{
public:
    /// Stores the copy that OK made (a new one gets its id from it); false with the reason
    /// shown to the user. Called on the main thread while the form is open.
    using SaveStep = std::function<bool(Core::Contact& copy, wxString& error)>;

    /// Window ids of the form's buttons.
    enum
    {
        ID_ADD_MOBILE = 2150,
        ID_ADD_PHONE = 2151,
        ID_ADD_FAX = 2152,
        ID_DETECT_CITY = 2153
    };

    /// The watched fields, in the order of their duplicate flags.
    enum Field
    {
        FIELD_MOBILE1,
        FIELD_MOBILE2,
        FIELD_PHONE1,
        FIELD_PHONE2,
        FIELD_FAX1,
        FIELD_FAX2,
        FIELD_URL,
        FIELD_MAIL,
        FIELD_SKYPE,
        FIELD_AOL,
        FIELD_MSN,
        FIELD_ICQ,
        FIELD_COUNT
    };

    UpdateContactScreen();
    UpdateContactScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxSize(1, 1), long style = 0,
                        const wxString& name = "UpdateContactScreen");
    ~UpdateContactScreen() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(1, 1), long style = 0, const wxString& name = "UpdateContactScreen");

    void Init() override;
    /// The contact into the controls, a new one completed on the way; always true.
    bool FillScreen() override;
    void CreateControls() override;

    /// The contact to show; not owned, must stay valid while the form is open. Nothing is
    /// copied until OK.
    void SetContact(Core::Contact* contact) { m_contact = contact; }
    Core::Contact* GetContact() const { return m_contact; }
    /// How OK stores the contact. Without one, OK takes the controls into the contact and
    /// leaves storing to the opener.
    void SetSaveStep(SaveStep step) { m_saveStep = std::move(step); }
    /// The save step of every opener: a new contact gets the current time as its insertion
    /// date and is added through the model, a stored one is updated; a refusal answers the
    /// model's reason. The model must outlive the form.
    static SaveStep SaveThroughModel(Core::ModelApp& model);

    /// Shows or hides the second mobile, phone or fax row; showing hides the "Add" button
    /// of the row above. Lays the form out again.
    void ShowMobile2(bool show);
    void ShowPhone2(bool show);
    void ShowFax2(bool show);

    /// Shows "can't be blank" beside each empty required field and puts the focus on the
    /// first field with a duplicate warning, else on the first empty required field; true
    /// when the form must not close.
    bool CheckError();
    /// Hides every error text and clears the duplicate flags.
    void HideError();

    // The controls, for the opener and the tests.
    wxBitmapComboBox* GetTypeCtrl() const { return m_type; }
    wxTextCtrl* GetNameCtrl() const { return m_name; }
    Controls::ComboBox* GetCountryCtrl() const { return m_country; }
    wxTextCtrl* GetStateCtrl() const { return m_state; }
    wxTextCtrl* GetZipCtrl() const { return m_zip; }
    wxTextCtrl* GetCityCtrl() const { return m_city; }
    wxTextCtrl* GetStreetCtrl() const { return m_street; }
    wxTextCtrl* GetAddressCtrl() const { return m_address; }
    wxTextCtrl* GetInformationCtrl() const { return m_information; }
    /// The watched field of the flag order (phones, web address, e-mail, Skype, AOL, MSN, ICQ);
    /// the last four are text fields with a picture.
    wxWindow* GetFieldCtrl(Field field) const { return m_fields[field]; }
    /// The text interface of a watched field.
    wxTextEntryBase* GetFieldText(Field field) const;
    /// The "can't be blank" texts of the name, the country and the zip code.
    wxStaticText* GetNameError() const { return m_nameError; }
    wxStaticText* GetCountryError() const { return m_countryError; }
    wxStaticText* GetZipError() const { return m_zipError; }
    /// The duplicate text of a watched field; null for AOL, MSN and ICQ, which have none.
    wxStaticText* GetDuplicateError(Field field) const { return m_duplicateErrors[field]; }
    bool IsDuplicate(Field field) const { return m_duplicates[field]; }
    wxButton* GetAddButton(int id) const;
    wxButton* GetDetectCityButton() const { return m_detectCity; }
    Controls::StaticText* GetTitle() const { return m_title; }
    Controls::SimpleScrolledPanel* GetScrolledPanel() const { return m_panel; }

protected:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnMobile2(wxCommandEvent& event);
    void OnPhone2(wxCommandEvent& event);
    void OnFax2(wxCommandEvent& event);
    void OnGetCity(wxCommandEvent& event);
    /// Esc typed anywhere in the form acts as Cancel.
    void OnCharHook(wxKeyEvent& event);

    void OnLostFocusPhone(wxFocusEvent& event);
    void OnLostFocusWeb(wxFocusEvent& event);
    void OnLostFocusMail(wxFocusEvent& event);
    void OnLostFocusSkype(wxFocusEvent& event);
    void OnLostFocusAOL(wxFocusEvent& event);
    void OnLostFocusMSN(wxFocusEvent& event);
    void OnLostFocusICQ(wxFocusEvent& event);

    /// A field label: the text and ":", at least 120 pixels wide, bold 12-point Swiss.
    Controls::StaticText* CreateLabel(wxWindow* parent, const wxString& text);
    /// A red error text, at least 180 pixels wide.
    wxStaticText* CreateErrorMessage(wxWindow* parent, const wxString& text);

private:
    using FocusHandler = void (UpdateContactScreen::*)(wxFocusEvent&);
    /// The focus-loss handler of a watched field.
    static FocusHandler FocusHandlerOf(size_t field);

    /// Shows or hides the second-number row whose first grid item is at `position`.
    void ShowSecondRow(size_t position, bool show);
    /// Whether the second-number row whose first grid item is at `position` is shown.
    bool IsSecondRowShown(size_t position) const;
    /// Looks the field's text up in the contact index with `find` and shows or hides its
    /// duplicate text.
    void CheckDuplicate(Field field, size_t (Core::ContactHash::*find)(const wxString&) const);
    /// The field of the flag order whose window is the event's object; FIELD_COUNT for none.
    Field FieldOf(const wxFocusEvent& event, Field first, Field last) const;
    /// Lays the form out again after rows or texts were shown or hidden.
    void LayoutForm();
    /// The controls written into `contact` (see OnOk).
    void WriteControls(Core::Contact& contact) const;
    /// A text field of the scrolled panel with its maximum length (0: none), at least `width`
    /// pixels wide (-1: its own width).
    wxTextCtrl* CreateField(unsigned long maxLength, int width = -1, long style = 0);
    /// A text field with a messenger picture of the resources folder.
    Controls::wxTextCtrlWithBitmap* CreatePictureField(const wxString& picture, unsigned long maxLength);
    /// Adds a row of the four-column grid: label, field, button or blank, error text or blank.
    void AddGridRow(const wxString& label, wxWindow* field, bool fill, wxWindow* button, wxWindow* error);
    /// Adds the row of a field the contact needs (name, country, zip code): its label marked
    /// with a red asterisk, its "can't be blank" text right after the field, two blanks.
    void AddRequiredRow(const wxString& label, wxWindow* field, bool fill, wxWindow* error);
    /// Adds the separator row of the four-column grid.
    void AddSeparatorRow();
    /// Adds a first-number row with its "Add" button and the second-number row below it,
    /// hidden; returns the grid position of the second row's first item.
    size_t AddNumberRows(const wxString& label, Field first, int addId, wxButton*& add);

    /// The contact being edited; not owned.
    Core::Contact* m_contact = nullptr;
    SaveStep m_saveStep;

    Controls::StaticText* m_title = nullptr;
    Controls::SimpleScrolledPanel* m_panel = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    wxFlexGridSizer* m_grid3 = nullptr;
    wxBitmapComboBox* m_type = nullptr;
    wxTextCtrl* m_name = nullptr;
    Controls::ComboBox* m_country = nullptr;
    wxTextCtrl* m_state = nullptr;
    wxTextCtrl* m_zip = nullptr;
    wxTextCtrl* m_city = nullptr;
    wxTextCtrl* m_street = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxTextCtrl* m_information = nullptr;
    /// The watched fields in flag order; the last four are text fields with a picture.
    std::array<wxWindow*, FIELD_COUNT> m_fields{};
    wxButton* m_addMobile = nullptr;
    wxButton* m_addPhone = nullptr;
    wxButton* m_addFax = nullptr;
    wxButton* m_detectCity = nullptr;

    wxStaticText* m_nameError = nullptr;
    wxStaticText* m_countryError = nullptr;
    wxStaticText* m_zipError = nullptr;
    std::array<wxStaticText*, FIELD_COUNT> m_duplicateErrors{};
    /// Set exactly while the field's duplicate text is shown.
    std::array<bool, FIELD_COUNT> m_duplicates{};

    /// Grid positions of the first item of the mobile 2, phone 2 and fax 2 rows.
    size_t m_mobile2Row = 0;
    size_t m_phone2Row = 0;
    size_t m_fax2Row = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(UpdateContactScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
