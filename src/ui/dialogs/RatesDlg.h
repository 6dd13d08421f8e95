#pragma once

#include "data/RateSource.h"
#include "ui/basedlg/BaseDlg.h"
#include "ui/controls/ArrayControls.h"

class wxBitmapButton;
class wxStaticText;

namespace Dravnel::Core
{
class RateCurrencyPair;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

namespace Controls
{
class ComboBox;
}

/// The dialog in which the user chooses the main currency, the provider of exchange rates
/// and how often they are fetched, and reads or types the rates of the two other currencies
/// per 100 units. Works on the process-wide rate table: a refresh replaces its rates at
/// once, Ok writes the typed rates and their inverses there; storing them is the caller's.
/// Kept by the settings screen for its life and shown many times. Main thread only.
class RatesDlg : public BaseDlg
{
public:
    RatesDlg();
    RatesDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize,
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    ~RatesDlg() override;

    void Init() override;
    void CreateControls() override;

    /// Currency id of the main-currency choice (800 USD, 801 EUR, 802 RUB).
    int GetBaseCurency() const;
    /// 0 USD, 1 EUR, 2 RUB.
    int GetBaseCurencyIndex() const;
    /// Selects the main currency and shows its rates; nothing before the controls exist.
    void SetBaseCurencyIndex(int index);
    /// The chosen provider; the manual one (empty id) when none is selected.
    Core::RateSource GetSource() const;
    /// 1, 2, 4, 8, 12 or 24; 24 without a selection.
    int GetRefreshIntervalInHour() const;
    /// Selects the row of those hours; any other value selects "1 day".
    void SetRefreshIntervalInHour(int hours);
    void SetLastUpdateTime(const wxString& text);
    wxString GetLastUpdateTime() const;
    void OffDataChangedFalag() { m_dataChanged = false; }
    bool IsDataChanged() const { return m_dataChanged; }
    /// Shows the rates of the other two currencies against `baseCurrency`.
    void FillRates(int baseCurrency);

    /// The rate rows: label, text field, main-currency code, three per pair.
    const Core::ArrayControls& GetRateControls() const { return m_rateControls; }
    Controls::ComboBox* GetSourceCombo() const { return m_sourceCombo; }
    Controls::ComboBox* GetIntervalCombo() const { return m_intervalCombo; }
    Controls::ComboBox* GetCurrencyCombo() const { return m_currencyCombo; }
    wxBitmapButton* GetRefreshButton() const { return m_refreshButton; }

    /// What "Exchange rates" shows for a stored rate: 100 units, two decimals.
    static wxString FormatRate(double rate);
    /// What a rate's field shows: FormatRate of a known rate, nothing for a rate that no
    /// source or user gave, so that it is typed rather than taken for 1:1.
    static wxString FieldText(const Core::RateCurrencyPair& pair);
    /// The amount typed for 100 units, when it is a positive decimal number (a comma or a
    /// point as the decimal sign).
    static bool ParseRate(const wxString& text, double& amount);

private:
    void OnComboBox(wxCommandEvent& event);
    void OnSourceComboBox(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnDataUpdated(wxCommandEvent& event);
    /// Ok writes the typed rates; every button then ends the modal loop with its id.
    void OnButton(wxCommandEvent& event);
    /// Enables the interval and the refresh button for a provider with an id.
    void EnableForSource(const wxString& sourceId);

    Controls::ComboBox* m_intervalCombo; // owned by the window tree
    wxBitmapButton* m_refreshButton;     // owned by the window tree
    Controls::ComboBox* m_currencyCombo; // owned by the window tree; null until built
    Controls::ComboBox* m_sourceCombo;   // owned by the window tree
    Core::ArrayControls m_rateControls;  // the controls belong to the window tree
    wxStaticText* m_lastUpdate;          // owned by the window tree
    bool m_dataChanged;

    wxDECLARE_DYNAMIC_CLASS(RatesDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
