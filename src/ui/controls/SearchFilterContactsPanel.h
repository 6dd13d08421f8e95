#pragma once

#include "ui/controls/SearchFilterStrip.h"

#include <wx/panel.h>

class wxBackGroundEvent;
class wxTextCtrl;

namespace Dravnel::UI::Controls
{

class ComboBox;
class SearchCtrl;

/// The strip above the contact list: a search row (remembered-search box, "Find", "Reset")
/// and a filter row (zip, country, city, "Apply", "Reset"), one shown at a time, each with a
/// close button. It keeps the search and filter last applied and puts the controls back to
/// them when closed; it handles none of its buttons: the contact list connects to the ids of
/// SearchFilterStrip and calls the operations below. Main thread only.
class SearchFilterContactsPanel : public wxPanel
{
public:
    SearchFilterContactsPanel();
    SearchFilterContactsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize, long style = 0,
                              const wxString& name = "SearchFilterContactsPanel");

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "SearchFilterContactsPanel");
    void CreateControls();
    void OnGetBitmap(wxBackGroundEvent& event) { m_strip.OnGetBitmap(event); }

    /// Shows one row and hides the other; the panel itself is shown by its owner.
    void ShowSearch() { m_strip.ShowSearch(); }
    void ShowFilter() { m_strip.ShowFilter(); }
    bool IsSearchShown() const { return m_strip.IsSearchShown(); }
    bool IsFilterShown() const { return m_strip.IsFilterShown(); }
    /// A row was shown since the last OnClose.
    bool WasVisible() const { return m_strip.WasVisible(); }
    bool SearchIsActive() const { return m_strip.SearchIsActive(); }
    /// A country, zip or city condition is applied.
    bool FilterIsActive() const;

    /// The search box's current text (not necessarily applied).
    wxString GetSearchText() const { return m_strip.GetSearchText(); }
    /// The applied country's row in the country table, -1 for none.
    int GetCountry() const { return m_country; }
    /// The applied zip code and city; empty for none.
    wxString GetZipText() const { return m_zipText; }
    wxString GetCityText() const { return m_cityText; }

    void OnSearchNow() { m_strip.OnSearchNow(); }
    void OnClearSearch() { m_strip.OnClearSearch(); }
    /// Takes the zip field, the country box's selection and the city field as the filter.
    void OnApplyFilter();
    /// No condition applied; the fields are emptied and no country selected.
    void OnResetFilter();
    /// Puts the applied values back into the controls and forgets that a row was shown;
    /// hiding the panel is the owner's job.
    void OnClose();

    SearchCtrl* GetSearchBox() const { return m_strip.GetSearchBox(); }
    ComboBox* GetCountryBox() const { return m_countryBox; }
    wxTextCtrl* GetZipField() const { return m_zipField; }
    wxTextCtrl* GetCityField() const { return m_cityField; }

private:
    void Init();

    int m_country = -1;
    wxString m_zipText;
    wxString m_cityText;
    SearchFilterStrip m_strip;
    ComboBox* m_countryBox = nullptr;
    wxTextCtrl* m_zipField = nullptr;
    wxTextCtrl* m_cityField = nullptr;

    wxDECLARE_DYNAMIC_CLASS(SearchFilterContactsPanel);
};

} // namespace Dravnel::UI::Controls
