#pragma once

#include "ui/controls/SearchFilterStrip.h"

#include <wx/panel.h>

class wxBackGroundEvent;
class wxComboCtrl;

namespace Dravnel::UI::Controls
{

class ComboBox;
class SearchCtrl;
class SellerPopup;

/// The strip above an offer list: a search row (remembered-search box, "Find", "Reset") and
/// a filter row (state, age, seller, "Apply", "Reset"), one shown at a time, each with a
/// close button. It keeps the search and filter last applied and puts the controls back to
/// them when closed; it runs no query and handles none of its buttons: the offer list
/// connects to the ids of SearchFilterStrip and calls the operations below. Its seller popup
/// is registered with the application core while the panel lives. Main thread only.
class SearchFilterPanel : public wxPanel
{
public:
    SearchFilterPanel();
    SearchFilterPanel(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "SearchFilterPanel");
    ~SearchFilterPanel() override;

    bool Create(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "SearchFilterPanel");
    void CreateControls();

    /// Shows one row and hides the other; the panel itself is shown by its owner.
    void ShowSearch() { m_strip.ShowSearch(); }
    void ShowFilter() { m_strip.ShowFilter(); }
    bool IsSearchShown() const { return m_strip.IsSearchShown(); }
    bool IsFilterShown() const { return m_strip.IsFilterShown(); }
    /// A row was shown since the last OnClose.
    bool WasVisible() const { return m_strip.WasVisible(); }
    bool SearchIsActive() const { return m_strip.SearchIsActive(); }
    /// Some state, age or seller condition is applied.
    bool FilterIsActive() const;

    /// The search box's current text (not necessarily applied).
    wxString GetSearchText() const { return m_strip.GetSearchText(); }
    /// The age and state boxes' current selections.
    int GetAge() const;
    int GetStatus() const;
    /// The seller popup's value: a contact id, -1 any seller, -2 every car dealer, -3 every
    /// private person.
    long GetVendorId() const;
    /// Selects the seller with the contact id in the popup and shows its name, without
    /// events and without applying; an unknown id changes nothing.
    void SetVendorId(long contactId);

    void OnSearchNow() { m_strip.OnSearchNow(); }
    void OnClearSearch() { m_strip.OnClearSearch(); }
    /// Takes the boxes' state, age and seller (the popup brought in line with the seller
    /// text first) as the applied filter.
    void OnApplyFilter();
    /// No condition applied; the boxes show "All" and no seller.
    void OnResetFilter();
    /// Puts the applied search and filter back into the controls and forgets that a row was
    /// shown; hiding the panel is the owner's job.
    void OnClose();
    void OnGetBitmap(wxBackGroundEvent& event) { m_strip.OnGetBitmap(event); }

    SearchCtrl* GetSearchBox() const { return m_strip.GetSearchBox(); }
    ComboBox* GetAgeBox() const { return m_ageBox; }
    ComboBox* GetStateBox() const { return m_stateBox; }
    wxComboCtrl* GetSellerBox() const { return m_sellerBox; }
    SellerPopup* GetSellerPopup() const { return m_sellerPopup; }

private:
    void Init();

    int m_appliedAge = 0;
    int m_appliedState = 0;
    /// The applied seller as the popup's value (contact id, -2, -3 or -1), not as a row:
    /// rows move when contacts are added or deleted.
    long m_appliedVendorId = -1;
    SearchFilterStrip m_strip;
    ComboBox* m_ageBox = nullptr;
    ComboBox* m_stateBox = nullptr;
    wxComboCtrl* m_sellerBox = nullptr;
    SellerPopup* m_sellerPopup = nullptr; // owned by the seller box

    wxDECLARE_DYNAMIC_CLASS(SearchFilterPanel);
};

} // namespace Dravnel::UI::Controls
