/*
 * Keeps one check flag per offer of a borrowed list and turns each row into HTML when asked.
 * SetItems sizes the flags to the offers and then announces the rows; wxHtmlListBox then calls
 * OnGetItem, which fills the shared template with the offer's texts, the check picture and the
 * result of GetPriceLine. A click on the picture comes back through OnLinkClicked, which flips the
 * flag and tells the owner. The check and price setters change state only, so the owner has to
 * refresh the rows to show it.
 */
#include "ui/controls/PritnCheckListBox.h"

#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/EscapeHtml.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "data/StandardPaths.h"
#include "ui/controls/ListRowLook.h"

#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/intl.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// "/" and the amount as every price shows, with the currency's sign.
wxString PriceLine(double amount, int currency) { return "/" + Core::MeasureUI::FormatPrice(amount, currency, false); }

// OnGetItem fills the placeholders by position, so adding, removing or moving one needs the same
// change in its argument list. Literal percent signs are written twice: the width 98%% comes out
// as 98%. The link target "check" is the word OnLinkClicked tests for.
wxString BuildItemTemplate()
{
    // The pictures' folder as a file address (wxHTML reads pictures through its file
    // system), escaped for the single-quoted attribute; a "%" of the path is doubled, as
    // the row is a printf format.
    const wxString folder = Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFILE_SEP_PATH + "rc" +
                            wxFILE_SEP_PATH + "img" + wxFILE_SEP_PATH;
    wxString address = Core::EscapeHtml(wxFileSystem::FileNameToURL(wxFileName::DirName(folder)));
    // A "%23" in the address becomes "%%23" here, and wxString::Format turns it back into "%23";
    // left single, it would be read as the start of a placeholder.
    address.Replace("%", "%%");
    return "<FONT size=2 face=\"Arial, Lucida Sans, Helvetica\" COLOR=#4E4E4E><TABLE BORDER=0 cellpadding=0 "
           "cellspacing=0><TR><TD VALIGN=top><A HREF='1' TARGET='check'><IMG SRC='" +
           address +
           "%s'></A></TD><TD>&nbsp;</TD><TD WIDTH='98%%'><B>%s %s %s</B></TD></TR><TR><TD COLSPAN=2></TD>"
           "<TD>%s</TD></TR><TR><TD COLSPAN=2></TD><TD>%s</TD></TR><TR><TD COLSPAN=2></TD><TD>%s %s</TD></TR>"
           "<TR><TD COLSPAN=2></TD><TD>%s %s</TD></TR><TR><TD COLSPAN=2></TD><TD>%s %s</TD></TR><TR><TD "
           "COLSPAN=2></TD><TD><B><FONT COLOR=#5B8959>%s%s</FONT></B></TD></TR></TABLE></FONT>";
}

} // namespace

wxString PritnCheckListBox::m_item;

PritnCheckListBox::PritnCheckListBox(wxWindow* parent, bool multiple)
    : wxHtmlListBox(parent, wxID_ANY, wxDefaultPosition, wxSize(200, -1),
                    wxBORDER_SIMPLE | (multiple ? wxLB_MULTIPLE : 0), "htmlListBox")
{
    SetMargins(0, 0);
    if (m_item.empty())
        m_item = BuildItemTemplate();
}

PritnCheckListBox::~PritnCheckListBox() = default;

void PritnCheckListBox::SetItems(Core::ArrayCatalogs* offers)
{
    // The row count drops to 0 before offers and flags are replaced, and is raised again last, so
    // the list never announces a row that has no offer or flag behind it. Null offers give a count
    // of 0 and an empty flag array.
    Clear();
    m_offers = offers;
    const size_t count = GetCount();
    m_checks = std::make_unique<bool[]>(count);
    std::fill(m_checks.get(), m_checks.get() + count, true);
    SetItemCount(count);
}

void PritnCheckListBox::Clear()
{
    SetItemCount(0);
    m_checks.reset();
    m_offers = nullptr;
}

void PritnCheckListBox::Check(size_t row, bool check)
{
    wxCHECK_RET(row < GetCount(), "row past the offers");
    // wxHtmlListBox caches parsed rows, so the old picture stays on screen until the row is
    // refreshed.
    m_checks[row] = check;
}

bool PritnCheckListBox::IsChecked(size_t row) const
{
    wxCHECK_MSG(row < GetCount(), false, "row past the offers");
    return m_checks[row];
}

// Without offers both ends of the range are the same null pointer, so the fill touches nothing.
void PritnCheckListBox::UnCheckAll() { std::fill(m_checks.get(), m_checks.get() + GetCount(), false); }

size_t PritnCheckListBox::GetCount() const { return m_offers ? m_offers->GetCount() : 0; }

uint64_t PritnCheckListBox::GetPagesCount() const
{
    // Offers of 2, 1 and 3 pages with the middle one unchecked give 5.
    uint64_t pages = 0;
    for (size_t row = 0; row < GetCount(); ++row)
        if (m_checks[row])
            pages += (*m_offers)[row]->GetPrintPages();
    return pages;
}

void PritnCheckListBox::SetPrice(VendorPrice mode, double profit)
{
    m_priceMode = mode;
    m_profit = profit;
}

void PritnCheckListBox::SetCustomPrice(double price) { m_customPrice = price; }

// The row is not tested here: offers must be set and the row must be below GetCount(), which
// OnGetItem makes sure of before it calls.
wxString PritnCheckListBox::GetPriceLine(size_t row) const
{
    const Core::CatalogItem* offer = (*m_offers)[row];
    switch (m_priceMode)
    {
    // With a profit of 0.1, a shown price of 10000 gives a line for 11000.
    case VENDOR_PRICE_PROFIT:
        // As the printed page: the profit on the price as shown, in the shown currency.
        return PriceLine(Core::MeasureUI::GetShownPrice(offer->GetPrice(), offer->GetCurrencyId()) * (1.0 + m_profit),
                         Core::MeasureUI::GetShownCurrency(offer->GetCurrencyId()));
    case VENDOR_PRICE_CUSTOM:
        // The offer's own price and currency play no part, so each row gets the same amount.
        return PriceLine(m_customPrice, Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency());
    default:
        return wxString();
    }
}

wxString PritnCheckListBox::OnGetItem(size_t row) const
{
    if (row >= GetCount())
        return wxString();
    const Core::CatalogItem* offer = (*m_offers)[row];
    using Core::EscapeHtml;
    return wxString::Format(m_item, m_checks[row] ? "checked.png" : "unchecked.png", EscapeHtml(offer->GetMark()),
                            EscapeHtml(offer->GetModel()), EscapeHtml(offer->GetModelVariant()),
                            EscapeHtml(offer->GetCategory()), EscapeHtml(offer->GetManufactureDateText()),
                            EscapeHtml(offer->GetMileageText()), EscapeHtml(offer->GetPowerText()),
                            EscapeHtml(offer->GetColor()), offer->IsMetallic() ? _("metallic") : wxString(),
                            EscapeHtml(offer->GetZipCode()), EscapeHtml(offer->GetShortAddress()),
                            EscapeHtml(offer->GetPriceText()), EscapeHtml(GetPriceLine(row)));
}

void PritnCheckListBox::OnLinkClicked(size_t row, const wxHtmlLinkInfo& link)
{
    if (link.GetTarget() != "check" || row >= GetCount())
        return;
    // Flipped before the event goes out, because ProcessEvent runs the handlers before it returns
    // and they may read the new state through IsChecked.
    m_checks[row] = !m_checks[row];
    wxCommandEvent event(wxEVT_CHECKLISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int>(row));
    GetEventHandler()->ProcessEvent(event);
}

void PritnCheckListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const
{
    ListRowLook::DrawBackground(*this, dc, rect, row,
                                IsSelected(row) ? GetSelectedTextBgColour(GetBackgroundColour()) : *wxWHITE);
}

void PritnCheckListBox::OnDrawSeparator(wxDC&, wxRect&, size_t) const {}

wxColour PritnCheckListBox::GetSelectedTextColour(const wxColour& colour) const
{
    // Without focus the selection is light grey, where white text would be hard to read, so the
    // row keeps the colour passed in.
    return HasFocus() ? m_colSelText : colour;
}

wxColour PritnCheckListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return HasFocus() ? m_colSelBg : m_colSelBgInactive;
}

} // namespace Dravnel::UI::Controls
