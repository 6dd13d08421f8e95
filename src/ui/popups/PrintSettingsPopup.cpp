/*
 * Builds the balloon's controls and converts between their state and the numbers the caller works
 * with. CreateControls makes two combos, one price row holding two alternative fields, a check box
 * and the buttons. The order of the combo entries is the numbering used by the modes in the
 * header. SelectPrice decides which price field is visible and enabled, whether the call comes
 * from the program or from the user's own choice through OnComboBox. The setters and getters use
 * the control pointers unchecked, so the controls must exist first.
 */
#include "ui/popups/PrintSettingsPopup.h"

#include "addinctrl/CheckBox.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/StaticText.h"
#include "data/ClassValue.h"
#include "data/ExchangeRateInfo.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

namespace Dravnel::UI
{

namespace
{

// Turns wxNOT_FOUND (-1) into 0, which is "Don't show" in both combos. A plain cast would give a
// huge size_t that matches no mode.
size_t Selection(const wxComboBox* combo)
{
    const int selection = combo->GetSelection();
    return selection == wxNOT_FOUND ? 0 : static_cast<size_t>(selection);
}

} // namespace

// The table takes clicks from every button id, and OnButton sorts out the ones that matter.
wxBEGIN_EVENT_TABLE(PrintSettingsPopup, BasePopup) EVT_BUTTON(wxID_ANY, PrintSettingsPopup::OnButton)
    wxEND_EVENT_TABLE()

        PrintSettingsPopup::PrintSettingsPopup(wxWindow* parent)
{
    Init();
    Create(parent);
}

// Read-only, so the user can only pick a listed entry and the position is enough to identify the
// choice.
Controls::ComboBox* PrintSettingsPopup::CreateCombo(const wxArrayString& choices)
{
    return new Controls::ComboBox(GetPanel(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(350, -1), choices,
                                  wxCB_READONLY, wxDefaultValidator, "comboBox");
}

// Both price fields start at 0 and cannot go below it; only the upper limit and the arrow step
// differ.
wxSpinCtrlDouble* PrintSettingsPopup::CreateField(double maximum, double step)
{
    return new wxSpinCtrlDouble(GetPanel(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxALIGN_RIGHT, 0, maximum, 0, step, "wxSpinCtrlDouble");
}

void PrintSettingsPopup::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    GetContentSizer()->Add(column, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 13);
    column->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    column->Add(CreateLabel(_("Seller's address") + ":", wxID_STATIC), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // The order must follow AddressMode, since only positions are passed around: the third entry
    // is ADDRESS_OWN (2).
    wxArrayString addresses;
    addresses.Add(_("Don't show"));
    addresses.Add(_("Seller's address"));
    addresses.Add(_("Show your address"));
    m_addressCombo = CreateCombo(addresses);
    column->Add(m_addressCombo, 0, wxEXPAND | wxALL, 5);

    column->Add(CreateLabel(_("Price") + ":", wxID_STATIC), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // The order must follow PriceMode. SelectPrice compares the position with PRICE_WITH_PROFIT
    // (2) and PRICE_OWN (3), so an entry inserted in between would switch the wrong field.
    wxArrayString prices;
    prices.Add(_("Don't show"));
    prices.Add(_("Show seller's price"));
    prices.Add(_("Show seller price + your profit"));
    prices.Add(_("Show your price"));
    m_priceCombo = CreateCombo(prices);
    m_priceCombo->Bind(wxEVT_COMBOBOX, &PrintSettingsPopup::OnComboBox, this);
    column->Add(m_priceCombo, 0, wxEXPAND | wxALL, 5);

    m_priceRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(m_priceRow, 0, wxEXPAND, 0);
    m_priceLabel = CreateLabel(_("Your profit from seller's price:"), wxID_STATIC);
    m_priceRow->Add(m_priceLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The only stretching item of the row: it pushes the fields to the right edge.
    m_priceRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_profitField = CreateField(100, 1);
    m_priceRow->Add(m_profitField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_ownPriceField = CreateField(9000000, 100);
    // Both fields sit in the same row and a sizer leaves out hidden windows, so just one may be
    // visible. The row starts in its percent form.
    m_ownPriceField->Hide();
    m_priceRow->Add(m_ownPriceField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // GTK 3 draws the spin buttons beside the entry, not over it: 85 pixels is too narrow for
    // both (GTK complains while laying it out). The width is a minimum, the same for both
    // fields, so that switching between them leaves the row's width alone.
    const int fieldWidth =
        std::max(85, m_ownPriceField->GetSizeFromTextSize(m_ownPriceField->GetTextExtent("9000000.00").x).x);
    m_profitField->SetMinSize(wxSize(fieldWidth, -1));
    m_ownPriceField->SetMinSize(wxSize(fieldWidth, -1));
    m_percentLabel = CreateLabel("%", wxID_STATIC);
    m_priceRow->Add(m_percentLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_photoCheck = new Controls::CheckBox(GetPanel(), wxID_ANY, _("Print additional car photos"), wxDefaultPosition,
                                          wxDefaultSize, 0, wxDefaultValidator, "checkBox");
    column->Add(m_photoCheck, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_RIGHT, 0);
    for (const int id : {wxID_OK, wxID_CANCEL})
        buttons->Add(new wxButton(GetPanel(), id, id == wxID_OK ? _("Ok") : _("Cancel"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "button"),
                     0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddSpacer(5);
}

void PrintSettingsPopup::SelectAddress(size_t mode) { m_addressCombo->SetSelection(static_cast<int>(mode)); }

size_t PrintSettingsPopup::GetSelectedAddress() const { return Selection(m_addressCombo); }

// Restores the percent form first and then changes it for an own price, so the result does not
// depend on the previous mode. With mode 1 the profit field stays visible but disabled; with mode
// 3 it gives way to the own-price field.
void PrintSettingsPopup::SelectPrice(size_t mode)
{
    // SetSelection sends no wxEVT_COMBOBOX, so the call made from OnComboBox does not start
    // another round.
    m_priceCombo->SetSelection(static_cast<int>(mode));
    m_priceLabel->SetLabel(_("Your profit from seller's price:"));
    m_percentLabel->Show();
    m_profitField->Show();
    m_ownPriceField->Hide();
    if (mode == PRICE_OWN)
    {
        // Read at each selection, so the caption shows the currency in force at that moment.
        const int currency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
        m_priceLabel->SetLabel(_("Show your price") + ", " + Core::ClassValue::GetCurrency(currency) + ":");
        m_percentLabel->Hide();
        m_profitField->Hide();
        m_ownPriceField->Show();
    }
    m_profitField->Enable(mode == PRICE_WITH_PROFIT);
    m_ownPriceField->Enable(mode == PRICE_OWN);
    // The caption's length and the visible field may have changed, so the row has to be arranged
    // again.
    m_priceRow->Layout();
}

size_t PrintSettingsPopup::GetSelectedPrice() const { return Selection(m_priceCombo); }

void PrintSettingsPopup::SetPersentPrice(double fraction) { m_profitField->SetValue(fraction * 100); }

// The inverse of SetPersentPrice: 15 in the field gives 0.15. The value is returned even while the
// field is disabled, so the caller has to check the price mode.
double PrintSettingsPopup::GetPersentPrice() const { return m_profitField->GetValue() / 100; }

void PrintSettingsPopup::SetCustomPrice(double price) { m_ownPriceField->SetValue(price); }

double PrintSettingsPopup::GetCustomPrice() const { return m_ownPriceField->GetValue(); }

void PrintSettingsPopup::UseAddinPhoto(bool use) { m_photoCheck->SetValue(use); }

bool PrintSettingsPopup::IsUseAddinPhoto() const { return m_photoCheck->GetValue(); }

wxString PrintSettingsPopup::GetPriceCaption() const { return m_priceLabel->GetLabel(); }

// Ok and Cancel close the balloon the same way, and Cancel does not put back the values edited
// before it.
void PrintSettingsPopup::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK || event.GetId() == wxID_CANCEL)
        DismissAndNotify();
}

void PrintSettingsPopup::OnComboBox(wxCommandEvent&) { SelectPrice(Selection(m_priceCombo)); }

} // namespace Dravnel::UI
