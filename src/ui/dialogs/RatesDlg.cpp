/*
 * Lets the user edit exchange rates against a main currency, working on the shared
 * ExchangeRateInfo table. CreateControls makes three controls for each foreign currency and keeps
 * them in the flat array m_rateControls; FillRates and OnButton walk the pairs in the same way,
 * skipping the main currency, so the two stay matched by row. Typed amounts live only in the
 * fields until Ok, when OnButton parses them and writes both directions of each rate. A refresh
 * changes the table at once and then refills the fields. The handlers raise m_dataChanged, which
 * tells the owner that something may need storing.
 */
#include "ui/dialogs/RatesDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/StaticText.h"
#include "core/model/ModelApp.h"
#include "data/ClassValue.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "data/RateCurrencyPair.h"
#include "data/RateCurrencyPairs.h"
#include "ui/artwork/Artwork.h"
#include "ui/dialogs/ISettingsHost.h"

#include <cmath>
#include <wx/bmpbuttn.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

namespace
{

const wxColour kGrey(79, 79, 81);
const wxColour kBlue(68, 90, 114);
// Turns a row of the main currency list into a currency id and back: row 1 is 801, EUR. The order
// of the codes in CreateControls must follow the ids.
constexpr int kFirstCurrency = 800;
// Hours for each row of the interval list, in the order of the labels in CreateControls: row 3 is
// 8 here and "8 hours" there. A new interval has to go into both at the same position, and the
// item count passed to the combo box has to follow.
const int kIntervals[] = {1, 2, 4, 8, 12, 24};

Controls::StaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, int points,
                            wxFontWeight weight = wxFONTWEIGHT_NORMAL)
{
    auto* label = new Controls::StaticText(parent, wxID_STATIC, text);
    label->SetForegroundColour(colour);
    label->SetFont(wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight));
    // The font is set after the window was created, so the size is worked out again here;
    // otherwise the label would keep the size measured with the default font.
    label->SetInitialSize();
    return label;
}

/// A provider's record as the item's own copy: a later login may replace the table's
/// sources while the dialog lives on.
class SourceData : public wxClientData
{
public:
    explicit SourceData(const Core::RateSource& source) : m_source(source) {}
    const Core::RateSource& GetSource() const { return m_source; }

private:
    Core::RateSource m_source;
};

Core::ModelApp* Model()
{
    ISettingsHost* host = ISettingsHost::Get();
    // Null while there is no settings host, so callers test the result before using it.
    return host ? host->GetModel() : nullptr;
}

// Stands in when no provider is selected. OnRefresh returns early on its empty id, and
// EnableForSource disables the interval and the refresh button.
Core::RateSource ManualSource() { return Core::RateSource(wxString(), wxString(), _("Set up manually")); }

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RatesDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(RatesDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, RatesDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

RatesDlg::RatesDlg() { Init(); }

RatesDlg::RatesDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

RatesDlg::~RatesDlg() = default;

void RatesDlg::Init()
{
    m_intervalCombo = nullptr;
    m_refreshButton = nullptr;
    m_currencyCombo = nullptr;
    m_sourceCombo = nullptr;
    m_lastUpdate = nullptr;
    m_dataChanged = false;
    SetReturnCode(wxID_EXIT);
}

void RatesDlg::CreateControls()
{
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    const int system = rates->GetSystemCurrency();

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->SetCarSize(wxSize(200, 165));
    panel->UseFatArrow(false);
    panel->UseArrow(false);
    top->Add(panel, 2, wxEXPAND, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(column);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    column->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* logo = new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("BaseDlg", "logo_png"));
    logo->SetBackgroundColour(wxColour(239, 239, 247));
    header->Add(logo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->Add(5, 5, 1);

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    column->Add(grid, 0, wxALL, 5);
    const int cell = wxALIGN_CENTER_VERTICAL | wxALL;

    grid->Add(Label(panel, _("Main currency:"), kGrey, 11), 0, cell, 5);
    const wxString codes[] = {"USD", "EUR", "RUB"};
    m_currencyCombo = new Controls::ComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(175, -1), 3, codes,
                                             wxCB_READONLY);
    // Needs a system currency from 800 to 802, which gives rows 0 to 2.
    m_currencyCombo->SetSelection(system - kFirstCurrency);
    grid->Add(m_currencyCombo, 0, cell | wxALIGN_CENTER_HORIZONTAL, 5);
    grid->Add(5, 5, 0);

    grid->Add(Label(panel, _("Currency rates provider:"), kGrey, 11), 0, cell, 5);
    m_sourceCombo = new Controls::ComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(175, -1), 0, nullptr,
                                           wxCB_READONLY);
    const Core::RateSources& sources = rates->GetSources();
    for (size_t i = 0; i < sources.GetCount(); ++i)
    {
        const int item = m_sourceCombo->Append(sources[i]->GetLabel(), new SourceData(*sources[i]));
        // If several providers share the current id, the first one stays selected. If none
        // matches, the list has no selection and GetSource answers with the manual provider.
        if (sources[i]->GetId() == rates->GetSourceId() && m_sourceCombo->GetSelection() == wxNOT_FOUND)
            m_sourceCombo->SetSelection(item);
    }
    grid->Add(m_sourceCombo, 0, cell | wxALIGN_CENTER_HORIZONTAL, 5);
    m_refreshButton = new wxBitmapButton(panel, wxID_ANY, Artwork::GetBitmap("RatesDlg", "btn_refresh_normal"),
                                         wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_refreshButton->SetBitmapDisabled(Artwork::GetBitmap("RatesDlg", "btn_refresh_disabled"));
    m_refreshButton->SetBitmapPressed(Artwork::GetBitmap("RatesDlg", "btn_refresh_pressed"));
    m_refreshButton->SetBitmapCurrent(Artwork::GetBitmap("RatesDlg", "btn_refresh_hover"));
    m_refreshButton->SetToolTip(_("Refresh"));
    grid->Add(m_refreshButton, 0, cell | wxALIGN_CENTER_HORIZONTAL, 5);

    grid->Add(Label(panel, _("Update currency rates every, sec:"), kGrey, 11), 0, cell | wxALIGN_CENTER_HORIZONTAL, 5);
    const wxString intervals[] = {_("1 hour"), _("2 hours"), _("4 hours"), _("8 hours"), _("12 hours"), _("1 day")};
    m_intervalCombo = new Controls::ComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(175, -1), 6,
                                             intervals, wxCB_READONLY);
    grid->Add(m_intervalCombo, 0, cell | wxALIGN_CENTER_HORIZONTAL, 5);
    grid->Add(5, 5, 0);

    grid->Add(5, 5, 0);
    m_lastUpdate = Label(panel, "Time", kGrey, 10);
    grid->Add(m_lastUpdate, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    grid->Add(5, 5, 0);

    column->Add(Label(panel, _("Exchange rates") + ":", kBlue, 12, wxFONTWEIGHT_BOLD), 0, wxALL, 5);

    auto* rateGrid = new wxFlexGridSizer(4, 0, 0);
    column->Add(rateGrid, 0, wxALL, 5);
    // The number of rows is fixed here. FillRates later only changes the contents of these rows,
    // and without a pair list there are none.
    if (const Core::RateCurrencyPairs* pairs = rates->GetRates(system))
    {
        for (size_t i = 0; i < pairs->GetCount(); ++i)
        {
            const Core::RateCurrencyPair* pair = (*pairs)[i];
            // A currency needs no rate against itself. FillRates and OnButton skip the same pair,
            // which keeps row and pair in step.
            if (pair->GetCurrency() == system)
                continue;
            rateGrid->Add(5, 5, 0);
            auto* label = Label(panel, "100 " + Core::ClassValue::GetISOCurrency(pair->GetCurrency()) + " >", kBlue, 12,
                                wxFONTWEIGHT_BOLD);
            rateGrid->Add(label, 0, cell, 5);
            auto* field = new wxTextCtrl(panel, wxID_ANY, FieldText(*pair));
            // Bound after the field received its first text, so building the dialog does not count
            // as a change by the user.
            field->Bind(wxEVT_TEXT, &RatesDlg::OnDataUpdated, this);
            rateGrid->Add(field, 0, cell, 5);
            auto* code = Label(panel, Core::ClassValue::GetISOCurrency(system), kGrey, 11);
            rateGrid->Add(code, 0, cell, 5);
            // The order matters, because the other methods find the controls by index: row n has
            // its label at 3n, its field at 3n + 1 and its code at 3n + 2. The field of the second
            // row is therefore at index 4.
            m_rateControls.Add(label);
            m_rateControls.Add(field);
            m_rateControls.Add(code);
        }
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_OK, _("Ok")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    Core::ModelApp* model = Model();
    // The state of the database is read once, while the controls are built. EnableForSource later
    // looks only at the provider's id, which works because the provider list itself stays disabled
    // here when the database is not ready.
    const bool loaded = model && model->IsDBFullyUpdated();
    m_sourceCombo->Enable(loaded);
    const bool fetching = loaded && !rates->GetSourceId().empty();
    m_refreshButton->Enable(fetching);
    m_intervalCombo->Enable(fetching);

    m_currencyCombo->Bind(wxEVT_COMBOBOX, &RatesDlg::OnComboBox, this);
    m_sourceCombo->Bind(wxEVT_COMBOBOX, &RatesDlg::OnSourceComboBox, this);
    // Bound to the button itself, so OnRefresh gets the click before it can travel up to the
    // dialog, whose event table takes the buttons of any id.
    m_refreshButton->Bind(wxEVT_BUTTON, &RatesDlg::OnRefresh, this);
    m_intervalCombo->Bind(wxEVT_COMBOBOX, &RatesDlg::OnDataUpdated, this);
}

// Row 2 gives 802. Without a selection the index is -1 and the result 799, which is none of the
// three currency ids.
int RatesDlg::GetBaseCurency() const { return GetBaseCurencyIndex() + kFirstCurrency; }

int RatesDlg::GetBaseCurencyIndex() const { return m_currencyCombo ? m_currencyCombo->GetSelection() : wxNOT_FOUND; }

void RatesDlg::SetBaseCurencyIndex(int index)
{
    if (!m_currencyCombo)
        return;
    m_currencyCombo->SetSelection(index);
    // SetSelection sends no selection event, so OnComboBox does not run and the rates are filled
    // here. Filling changes the text fields and so raises m_dataChanged; code that only prepares
    // the dialog has to call OffDataChangedFalag afterwards.
    FillRates(index + kFirstCurrency);
    Layout();
}

Core::RateSource RatesDlg::GetSource() const
{
    // No selection: the current provider id matched none of the providers. The manual
    // provider is the one record that fetches nothing.
    const int selection = m_sourceCombo ? m_sourceCombo->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND)
        return ManualSource();
    // The cast relies on CreateControls giving each item a SourceData. Items added through
    // GetSourceCombo must carry the same type.
    auto* data = static_cast<SourceData*>(m_sourceCombo->GetClientObject(static_cast<unsigned int>(selection)));
    return data ? data->GetSource() : ManualSource();
}

int RatesDlg::GetRefreshIntervalInHour() const
{
    const int selection = m_intervalCombo ? m_intervalCombo->GetSelection() : wxNOT_FOUND;
    // Row 4 gives 12. A missing selection is -1, fails this test and gives 24, the same as the
    // last row.
    if (selection < 0 || selection >= static_cast<int>(std::size(kIntervals)))
        return 24;
    return kIntervals[selection];
}

void RatesDlg::SetRefreshIntervalInHour(int hours)
{
    if (!m_intervalCombo)
        return;
    // Starts at the last row, so hours that match nothing end there: 8 selects row 3, while 3
    // leaves row 5, "1 day".
    int row = static_cast<int>(std::size(kIntervals)) - 1;
    for (size_t i = 0; i < std::size(kIntervals); ++i)
        if (kIntervals[i] == hours)
            row = static_cast<int>(i);
    m_intervalCombo->SetSelection(row);
}

void RatesDlg::SetLastUpdateTime(const wxString& text)
{
    if (m_lastUpdate)
        m_lastUpdate->SetLabel(text);
}

wxString RatesDlg::GetLastUpdateTime() const { return m_lastUpdate ? m_lastUpdate->GetLabel() : wxString(); }

// A rate of 0.010837 is shown as "1.08". The decimal sign follows the current locale, which is one
// reason why ParseRate has to accept a comma as well as a point.
wxString RatesDlg::FormatRate(double rate) { return wxString::Format("%.2f", 100.0 * rate); }

wxString RatesDlg::FieldText(const Core::RateCurrencyPair& pair)
{
    return pair.IsKnown() ? FormatRate(pair.GetRate()) : wxString();
}

// Leaves `amount` untouched when it returns false. " 92,50 " is trimmed, becomes "92.50" and gives
// 92.5, whereas "1,234.5" becomes "1.234.5" and is refused, so thousands separators are not
// accepted.
bool RatesDlg::ParseRate(const wxString& text, double& amount)
{
    wxString number = text;
    number.Trim(true).Trim(false);
    number.Replace(",", ".");
    double value = 0.0;
    // ToCDouble expects a point in any locale, hence the replacement above. The finite test is
    // needed because a NaN would pass the comparison with zero, and an infinite amount would make
    // the inverse rate 0.
    if (!number.ToCDouble(&value) || !std::isfinite(value) || value <= 0.0)
        return false;
    amount = value;
    return true;
}

void RatesDlg::FillRates(int baseCurrency)
{
    const Core::RateCurrencyPairs* pairs = Core::ExchangeRateInfo::GetInstance()->GetRates(baseCurrency);
    // Without a pair list for this currency the rows keep what they show.
    if (!pairs)
        return;
    size_t row = 0;
    // Stops at the last row that has all three controls. With six controls, row 1 still fits
    // because its last index is 5, while row 2 would need index 8.
    for (size_t i = 0; i < pairs->GetCount() && 3 * row + 2 < m_rateControls.GetCount(); ++i)
    {
        const Core::RateCurrencyPair* pair = (*pairs)[i];
        if (pair->GetCurrency() == baseCurrency)
            continue;
        // The labels change too, because the base decides which currencies need a row: with EUR as
        // the base, USD gets one and EUR does not.
        m_rateControls[3 * row]->SetLabel("100 " + Core::ClassValue::GetISOCurrency(pair->GetCurrency()) + " >");
        if (auto* field = dynamic_cast<wxTextCtrl*>(m_rateControls[3 * row + 1]))
            field->SetValue(FieldText(*pair));
        m_rateControls[3 * row + 2]->SetLabel(Core::ClassValue::GetISOCurrency(baseCurrency));
        ++row;
    }
}

void RatesDlg::EnableForSource(const wxString& sourceId)
{
    m_intervalCombo->Enable(!sourceId.empty());
    m_refreshButton->Enable(!sourceId.empty());
}

void RatesDlg::OnComboBox(wxCommandEvent&)
{
    m_dataChanged = true;
    // The fields are overwritten with the stored rates of the new main currency, so amounts typed
    // for the previous one and not confirmed with Ok are dropped.
    FillRates(GetBaseCurency());
    Layout();
}

void RatesDlg::OnSourceComboBox(wxCommandEvent&)
{
    m_dataChanged = true;
    EnableForSource(GetSource().GetId());
}

void RatesDlg::OnRefresh(wxCommandEvent&)
{
    // The click ends here: it must not reach OnButton, which would end the dialog.
    const wxString sourceId = GetSource().GetId();
    Core::ModelApp* model = Model();
    // The model has to renew the table before FillRates reads it. When there is nothing to fetch
    // or the call returns false, the fields, the time and the change flag stay as they are.
    if (sourceId.empty() || !model || !model->GetRates(sourceId))
        return;
    m_dataChanged = true;
    FillRates(GetBaseCurency());
    // This is the local time of the refresh in the locale's format, not a time supplied by the
    // provider.
    SetLastUpdateTime(wxDateTime::Now().Format("%c"));
    Layout();
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    Core::Inform::GetInstance()->AddInformationMessage(rates->GetUpdatedRateText(GetBaseCurency()));
}

void RatesDlg::OnDataUpdated(wxCommandEvent&) { m_dataChanged = true; }

void RatesDlg::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK)
    {
        Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
        // The base is the currency selected now, which may differ from the system currency the
        // dialog was built with. FillRates has matched the rows to it.
        const int base = GetBaseCurency();
        if (const Core::RateCurrencyPairs* pairs = rates->GetRates(base))
        {
            size_t row = 0;
            for (size_t i = 0; i < pairs->GetCount() && 3 * row + 1 < m_rateControls.GetCount(); ++i)
            {
                Core::RateCurrencyPair* pair = (*pairs)[i];
                if (pair->GetCurrency() == base)
                    continue;
                auto* field = dynamic_cast<wxTextCtrl*>(m_rateControls[3 * row + 1]);
                // Moves on before the checks below can skip this pair. Otherwise a refused or
                // empty field would be read again for the next currency.
                ++row;
                double amount = 0.0;
                // A text that is not a positive number would give the pair a meaningless rate
                // and its inverse a division by zero or a negative price: both stay as they were.
                if (!field || !ParseRate(field->GetValue(), amount))
                {
                    // An empty field leaves a rate unknown: nothing to warn about.
                    if (field && field->GetValue().Strip(wxString::both).empty())
                        continue;
                    wxLogWarning("Exchange rate of %s in %s not changed: \"%s\" is not a positive number",
                                 Core::ClassValue::GetISOCurrency(pair->GetCurrency()),
                                 Core::ClassValue::GetISOCurrency(base), field ? field->GetValue() : wxString());
                    continue;
                }
                // The field holds the price of 100 units. With RUB as the base and 8000 typed for
                // USD, the pair gets 8000 / 100 = 80 rubles per dollar, and the opposite direction
                // gets 100 / 8000 = 0.0125 dollars per ruble.
                pair->SetRate(amount / 100.0);
                rates->SetRate(base, pair->GetCurrency(), 100.0 / amount);
            }
        }
    }
    // Also reached after a field was refused: a bad amount is logged and does not keep the dialog
    // open.
    BaseDlg::OnButton(event);
}

} // namespace Dravnel::UI
