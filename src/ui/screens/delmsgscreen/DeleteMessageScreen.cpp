#include "ui/screens/delmsgscreen/DeleteMessageScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/CheckBox.h"
#include "addinctrl/StaticText.h"
#include "ui/artwork/Artwork.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

namespace
{

const wxColour kLabelColour(79, 79, 81);

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DeleteMessageScreen, wxScreen);

// clang-format off
wxBEGIN_EVENT_TABLE(DeleteMessageScreen, wxScreen)
    EVT_BUTTON(wxID_OK, DeleteMessageScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, DeleteMessageScreen::OnCancel)
    EVT_RADIOBUTTON(wxID_ANY, DeleteMessageScreen::OnRadioButton)
wxEND_EVENT_TABLE();
// clang-format on

DeleteMessageScreen::DeleteMessageScreen() { DeleteMessageScreen::Init(); }

DeleteMessageScreen::DeleteMessageScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
    : DeleteMessageScreen()
{
    Create(parent, id, pos, size, style, name);
}

DeleteMessageScreen::~DeleteMessageScreen() = default;

void DeleteMessageScreen::Init()
{
    wxScreen::Init();
    m_pFromCtrl = nullptr;
    m_pToCtrl = nullptr;
    m_pInfoText = nullptr;
    m_pPeriodRadio = nullptr;
    m_pAllRadio = nullptr;
}

void DeleteMessageScreen::CreateControls()
{
    wxWindow* panel = GetMainPanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleRow, 0, wxEXPAND, 0);
    auto* title = new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"));
    title->SetBackgroundColour(wxColour(224, 228, 234));
    titleRow->Add(title, 0, wxALL, 14);
    m_pInfoText = new Controls::StaticText(panel, wxID_STATIC, wxEmptyString);
    m_pInfoText->SetForegroundColour(wxColour(68, 90, 114));
    m_pInfoText->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    titleRow->Add(m_pInfoText, 0, wxTOP, 20);

    top->Add(5, 5, 0);
    m_pAllRadio =
        new wxRadioButton(panel, wxID_ANY, _("Delete all car offers"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pAllRadio->SetForegroundColour(kLabelColour);
    m_pAllRadio->SetValue(false);
    top->Add(m_pAllRadio, 0, wxLEFT, 20);
    top->Add(5, 10, 0);
    m_pPeriodRadio = new wxRadioButton(panel, wxID_ANY, _("Delete car offers for period"));
    m_pPeriodRadio->SetForegroundColour(kLabelColour);
    m_pPeriodRadio->SetValue(true);
    top->Add(m_pPeriodRadio, 0, wxLEFT, 20);
    top->Add(5, 10, 0);

    // The generic picker of wxGTK: a text field with a calendar drop-down; it allows an
    // empty date, which stands for "no limit" when all offers are chosen.
    const long pickerStyle = wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE;
    auto* periodRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(periodRow, 0, wxLEFT, 25);
    auto* fromLabel = new wxStaticText(panel, wxID_STATIC, _("From:"));
    fromLabel->SetForegroundColour(kLabelColour);
    periodRow->Add(fromLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_pFromCtrl =
        new wxDatePickerCtrl(panel, wxID_ANY, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize, pickerStyle);
    periodRow->Add(m_pFromCtrl, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    periodRow->Add(5, 5, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* toLabel = new wxStaticText(panel, wxID_STATIC, _("To:"));
    toLabel->SetForegroundColour(kLabelColour);
    periodRow->Add(toLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_pToCtrl =
        new wxDatePickerCtrl(panel, wxID_ANY, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize, pickerStyle);
    periodRow->Add(m_pToCtrl, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    top->Add(5, 10, 0);
    m_pKeepFavorites = new Controls::CheckBox(panel, wxID_ANY, _("Don't delete from Favorites"));
    m_pKeepFavorites->SetForegroundColour(kLabelColour);
    m_pKeepFavorites->SetValue(true);
    top->Add(m_pKeepFavorites, 0, wxLEFT, 20);

    top->AddStretchSpacer(2);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
    // The OK label is the same in every language.
    buttonRow->Add(new wxButton(panel, wxID_OK, "Ok"), 0, wxALL, 5);
    buttonRow->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);

    Bind(wxEVT_CHAR_HOOK, &DeleteMessageScreen::OnCharHook, this);
}

void DeleteMessageScreen::OnCharHook(wxKeyEvent& event)
{
    // The keyboard focus sits in one of the form's controls, whose keys do not rise to the
    // screen: Escape is caught on its way instead.
    if (event.GetKeyCode() == WXK_ESCAPE)
        SendMessage(wxID_CANCEL, nullptr);
    else
        event.Skip();
}

void DeleteMessageScreen::SetStringInfo(const wxString& text)
{
    if (!m_pInfoText)
        return;
    // The node's name is shown as it is: an "&" in it is no mnemonic.
    m_pInfoText->SetLabelText(_("Delete") + ": " + text);
    // GTK measures a label in a font set after its creation only once it is realized, too
    // late for the sizer: the caption's extent in its own font is its size.
    m_pInfoText->SetMinSize(m_pInfoText->GetTextExtent(m_pInfoText->GetLabelText()));
    GetMainPanel()->Layout();
}

wxDateTime DeleteMessageScreen::PickedDay(const wxDatePickerCtrl* picker) const
{
    if (!picker || !m_pPeriodRadio || !m_pPeriodRadio->GetValue())
        return wxDateTime();
    const wxDateTime picked = picker->GetValue();
    return picked.IsValid() ? picked.GetDateOnly() : wxDateTime();
}

wxDateTime DeleteMessageScreen::GetFrom() const { return PickedDay(m_pFromCtrl); }

wxDateTime DeleteMessageScreen::GetTo() const
{
    const wxDateTime day = PickedDay(m_pToCtrl);
    // A calendar day, not 24 hours: on the days the clocks change a day has 23 or 25
    // hours, and 24 hours would end the period an hour before or after midnight.
    return day.IsValid() ? day + wxDateSpan::Day() : day;
}

bool DeleteMessageScreen::IsRemoveFavorites() const { return m_pKeepFavorites && !m_pKeepFavorites->GetValue(); }

void DeleteMessageScreen::OnOk(wxCommandEvent&) { SendMessage(wxID_OK, nullptr); }

void DeleteMessageScreen::OnCancel(wxCommandEvent&) { SendMessage(wxID_CANCEL, nullptr); }

void DeleteMessageScreen::OnRadioButton(wxCommandEvent& event)
{
    const bool period = event.GetEventObject() == m_pPeriodRadio;
    for (wxDatePickerCtrl* picker : {m_pFromCtrl, m_pToCtrl})
    {
        picker->SetValue(period ? wxDateTime::Today() : wxDateTime());
        picker->Enable(period);
    }
}

} // namespace Dravnel::UI
