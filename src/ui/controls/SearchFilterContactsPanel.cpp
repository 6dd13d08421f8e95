/*
 * Puts zip, country and city conditions into the shared strip and keeps each of them twice: the
 * applied value in a member, the value being edited in a control. Applying copies the controls to
 * the members, resetting empties both, and closing copies the members back, so edits not applied
 * are dropped. The search row and its text are left to m_strip. CreateControls must have run
 * before any of these steps, since they use the control pointers unchecked.
 */
#include "ui/controls/SearchFilterContactsPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/ComboBox.h"
#include "data/CountryInformation.h"
#include "ui/controls/SearchCtrl.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// Selects the country row; without one the box is emptied too, since GTK's combo keeps the
/// text of a row no longer selected, and a reset filter would still show a country.
void ShowCountry(ComboBox* box, int row)
{
    box->SetSelection(row);
    if (row == wxNOT_FOUND)
        box->ChangeValue(wxEmptyString);
}

wxTextCtrl* AddField(wxWindow* parent, wxSizer* sizer)
{
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 21), 0,
                                 wxDefaultValidator, "text");
    sizer->Add(field, 0, SearchFilterStrip::ItemFlags, 5);
    return field;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SearchFilterContactsPanel, wxPanel);

// The strip only stores the panel pointer here, so the panel needs no window yet; Create must
// follow before any control is used.
SearchFilterContactsPanel::SearchFilterContactsPanel() : m_strip(this) { Init(); }

SearchFilterContactsPanel::SearchFilterContactsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size, long style, const wxString& name)
    : m_strip(this)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void SearchFilterContactsPanel::Init() { Bind(wxEVT_BACKGROUND_GET, &SearchFilterContactsPanel::OnGetBitmap, this); }

bool SearchFilterContactsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    CreateControls();
    return true;
}

void SearchFilterContactsPanel::CreateControls()
{
    // The sizer comes first, then the two rows. GetFilterRow returns null until CreateFilterRow
    // has run, and FinishFilterRow comes last because it appends the buttons after the items.
    wxBoxSizer* rows = m_strip.CreateRowsBox();
    m_strip.CreateSearchRow(rows, SearchFilterStrip::ItemFlags, 5);

    wxBoxSizer* items = m_strip.CreateFilterRow(rows);
    wxPanel* filterRow = m_strip.GetFilterRow();
    SearchFilterStrip::AddLabel(filterRow, items, _("Zip"), SearchFilterStrip::ItemFlags, 5);
    m_zipField = AddField(filterRow, items);
    SearchFilterStrip::AddLabel(filterRow, items, _("Country"), SearchFilterStrip::ItemFlags, 5);
    m_countryBox = new ComboBox(filterRow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, -1),
                                Core::CountryInformation::GetInstance()->GetNames(), wxCB_DROPDOWN, wxDefaultValidator,
                                "comboBox");
    // Measured once the names are in the box, since its best width depends on them.
    SearchFilterStrip::WidenToFit(m_countryBox, 100);
    items->Add(m_countryBox, 0, SearchFilterStrip::ItemFlags, 5);
    SearchFilterStrip::AddLabel(filterRow, items, _("City"), SearchFilterStrip::ItemFlags, 5);
    m_cityField = AddField(filterRow, items);
    m_strip.FinishFilterRow(items, wxALIGN_CENTER_VERTICAL);
}

bool SearchFilterContactsPanel::FilterIsActive() const
{
    // Row 0 is a real country, so "none" is -1 and not 0.
    return m_country != -1 || !m_zipText.empty() || !m_cityText.empty();
}

void SearchFilterContactsPanel::OnApplyFilter()
{
    m_zipText = m_zipField->GetValue();
    m_country = m_countryBox->GetSelection();
    m_cityText = m_cityField->GetValue();
}

void SearchFilterContactsPanel::OnResetFilter()
{
    m_zipText.clear();
    m_country = -1;
    m_cityText.clear();
    m_zipField->SetValue(m_zipText);
    ShowCountry(m_countryBox, wxNOT_FOUND);
    m_cityField->SetValue(m_cityText);
}

void SearchFilterContactsPanel::OnClose()
{
    m_zipField->SetValue(m_zipText);
    // An m_country of -1 equals wxNOT_FOUND, so with no country applied this also empties the
    // box's text.
    ShowCountry(m_countryBox, m_country);
    m_cityField->SetValue(m_cityText);
    m_strip.RestoreSearch();
    m_strip.ClearShown();
}

} // namespace Dravnel::UI::Controls
