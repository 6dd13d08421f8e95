#pragma once

#include "ui/controls/VendorPrice.h"

#include <memory>
#include <wx/htmllbox.h>

namespace Dravnel::Core
{
class ArrayCatalogs;
} // namespace Dravnel::Core

namespace Dravnel::UI::Controls
{

/// The list at the side of the print screen: one HTML row per offer with a check picture
/// that includes or leaves out the offer, its title and main figures, and its price with
/// the dealer's price line. A click on the check picture turns the row's check over and
/// sends wxEVT_CHECKLISTBOX with the row; the owner re-renders the rows. Main thread only.
///
/// Every offer text goes into the row HTML escaped: texts come from the sites and must
/// show as text, never as markup or tags of the program's own.
class PritnCheckListBox : public wxHtmlListBox
{
public:
    /// `multiple` gives multiple selection; the print screen uses a single one.
    PritnCheckListBox(wxWindow* parent, bool multiple);
    ~PritnCheckListBox() override;

    /// Shows the offers (not owned; they must outlive their use here), all checked.
    void SetItems(Core::ArrayCatalogs* offers);
    /// No rows, no offers, no checks.
    void Clear();

    /// The row's check; the row must be below GetCount(). No repaint.
    void Check(size_t row, bool check);
    bool IsChecked(size_t row) const;
    /// Clears every check; nothing without offers. No repaint.
    void UnCheckAll();
    /// The number of offers; 0 without offers.
    size_t GetCount() const;
    /// The sum of the printed page counts of the checked offers; 0 without offers.
    uint64_t GetPagesCount() const;

    /// The dealer's price line and the profit fraction of VENDOR_PRICE_PROFIT (0.1 is 10 %).
    void SetPrice(VendorPrice mode, double profit);
    /// The dealer's own price of VENDOR_PRICE_CUSTOM, in the display currency.
    void SetCustomPrice(double price);

    /// The printf format of a row: the check picture's file name and fourteen texts (title
    /// of three, category, date, mileage and power, colour and metallic, zip code and
    /// address, price text and price line). Empty before the first list is made.
    static const wxString& GetItemTemplate() { return m_item; }

    /// The dealer's price line of an offer, "" when the mode adds none.
    wxString GetPriceLine(size_t row) const;

protected:
    void OnDrawSeparator(wxDC& dc, wxRect& rect, size_t row) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const override;
    /// The row's HTML; "" for a row past the offers.
    wxString OnGetItem(size_t row) const override;
    wxColour GetSelectedTextColour(const wxColour& colour) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colour) const override;
    void OnLinkClicked(size_t row, const wxHtmlLinkInfo& link) override;

private:
    VendorPrice m_priceMode = VENDOR_PRICE_NONE;
    double m_profit = 0.0;
    double m_customPrice = 0.0;
    wxColour m_colSelBg{129, 152, 177};
    wxColour m_colSelBgInactive{199, 206, 214};
    wxColour m_colSelText{255, 255, 255};
    Core::ArrayCatalogs* m_offers = nullptr; // not owned
    std::unique_ptr<bool[]> m_checks;

    /// The printf format of a row, built by the first list: the check picture's address in
    /// the resources folder and fourteen texts.
    static wxString m_item;
};

} // namespace Dravnel::UI::Controls
