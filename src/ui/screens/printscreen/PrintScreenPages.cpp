// The printed offer pages: the page template, one page text per offer with the print
// choices applied to a copy of the offer, the printed-page counts, the photo table, the
// document of the ticked pages, the printout and the print data.

#include "core/model/ModelApp.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/DetailInfo.h"
#include "data/ExchangeRateInfo.h"
#include "data/ExtendedData.h"
#include "data/MeasureUI.h"
#include "data/Parameter.h"
#include "data/ThousandsText.h"
#include "ui/controls/ExtendedHtmlWindows.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/screens/printscreen/PrintPaper.h"
#include "ui/screens/printscreen/PrintScreen.h"

#include <memory>
#include <wx/cmndata.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/regex.h>

namespace Dravnel::UI
{

namespace
{

/// A description with more line breaks, list items and paragraphs than this takes a
/// second sheet.
constexpr size_t kLinesPerPage = 20;

const char* const kPageBreak = "<div style=\"page-break-before:always\"></div>";
/// Where the offer's date and its web address go; the page-builder fills them.
const char* const kDateMarker = "<!--offer date-->";
const char* const kLinkMarker = "<!--offer link-->";

/// The printout of the offer pages.
class PagePrintout : public wxHtmlPrintout
{
public:
    using wxHtmlPrintout::wxHtmlPrintout;

    /// Before its pages are counted (the printer asks when it opens the print dialog) the
    /// printout reports a selection from the first page to none, which the printer turns
    /// into "print page 1 only"; no selection leaves the dialog at all pages.
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override
    {
        wxHtmlPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
        if (*selPageTo < *selPageFrom)
            *selPageFrom = *selPageTo = 0;
    }

protected:
    /// Sections are laid out over the whole width of the text area, but the photo table's
    /// three photos a row may still be wider than a narrow sheet; the toolkit's fit check
    /// would then stop every preview with an assertion (it wants a preview frame for its
    /// notice) and ask a question before every print. The page is printed as it is.
    bool CheckFit(const wxSize&, const wxSize&) const override { return true; }
};

/// A fact row that disappears with its value.
/// A row of the main facts; a caption before the value keeps to the value's line.
wxString PlainRow(int type, const wxString& prefix = wxString())
{
    const wxString marker = wxString::Format("<!--%d-->", type);
    return marker + (prefix.empty() ? "<tr><td>" : "<tr><td nowrap>") + prefix + wxString::Format("*Item_%d*", type) +
           "</td></tr>" + marker;
}

wxString Section(const wxString& marker, const wxString& heading, const wxString& insertion)
{
    const wxString point = HtmlPageText::PictureUrl("rc/img/point_white.gif");
    return marker + "<tr><td colspan=5 valign=bottom><b>" + heading + ":</b></td><td align=right><img src='" + point +
           "' height=40 width=1></img></td></tr>" + "<tr><td colspan=6 valign=top><hr noshade size=1><img src='" +
           point + "' height=10 width=1></td></tr>" + insertion + marker;
}

/// The description the page shows, as the others filler chooses it; empty without one.
wxString ShownDescription(const Core::DetailInfo& detail)
{
    const Core::ExtendedData* description = detail.GetExtendedItem("Description");
    if (!description)
        return wxString();
    const IHtmlDetailHost* host = IHtmlDetailHost::Get();
    const int language = host ? host->GetServerLanguge() : 2;
    if (detail.ShowOriginalDescription() || description->GetLanguage() == language)
        return description->GetText();
    const Core::ExtendedData* translation = detail.GetExtendedItem(wxString::Format("Description_%d", language));
    return translation ? translation->GetText() : description->GetText();
}

/// Line breaks, list items and paragraphs of the raw description, CR LF counting as a break.
size_t CountDescriptionLines(wxString text)
{
    text.MakeLower();
    text.Replace("\r\n", "<br>");
    size_t count = 0;
    for (const char* tag : {"<br>", "<li>", "<p>"})
        for (size_t at = text.find(tag); at != wxString::npos; at = text.find(tag, at + 1))
            ++count;
    return count;
}

/// The first detail line of the model type, or null.
Core::DetailInfoItem* FindItem(const Core::DetailInfo& detail, int type, size_t* position = nullptr)
{
    const Core::DetailInfoItems& items = detail.GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetModelType() == type)
        {
            if (position)
                *position = i;
            return items[i];
        }
    return nullptr;
}

/// Writes a price the page shows in place of the seller's: whole units with the locale's
/// thousands separator.
void SetPrice(Core::DetailInfoItem& item, double price)
{
    const wxString text = Core::WithThousandsSeparators(price, 0);
    item.SetValueText(text);
    // The main-part filler prints the value as displayed.
    item.SetValueLabel(text);
}

/// The page as the toolkit prints it right:
/// - without the background colours of its tables and cells. For each of them the HTML
///   renderer sets the drawing context's background, which GTK's printer context paints
///   over the whole sheet; from there on "Print to File" writes the sheet as one picture
///   instead of text, grey where the background was. The printed page is black on white.
/// - without the blanks of cells that hold nothing else (a fact row whose values are all
///   missing keeps the blank between its markers). The renderer lays such a cell out
///   differently on a printer than on the screen and every later sheet of the document
///   moves to the right by the width of the photo column.
wxString PrintablePage(const wxString& page)
{
    static const wxRegEx background("[[:space:]]+bgcolor[[:space:]]*=[[:space:]]*(\"[^\"]*\"|'[^']*'|[^[:space:]>]+)",
                                    wxRE_EXTENDED | wxRE_ICASE);
    static const wxRegEx blankCell("(<td[^>]*>)([[:space:]]|<!--[^>]*-->)+(</td>)", wxRE_EXTENDED | wxRE_ICASE);
    wxString printable = page;
    background.ReplaceAll(&printable, wxString());
    blankCell.ReplaceAll(&printable, "\\1\\3");
    return printable;
}

} // namespace

wxString PrintScreen::BuildTemplate()
{
    wxString page;
    page << "<font size=2 face=\"Arial, Lucida Sans, Helvetica\">"
         << "<table width=100% border=0 cellpadding=0 cellspacing=0><tr><td width=224></td><td width=18></td>";
    for (int i = 0; i < 18; ++i)
        page << "<td></td>";
    page << "</tr>";
    page << "<tr><td colspan=19><b><font size=3><!--1-->*Item_1*<!--1--> <!--3-->*Item_3*<!--3--> "
            "<!--2-->*Item_2*<!--2--></font></b></td><td align=right><img src=\""
         << HtmlPageText::PictureUrl("rc/img/print/dravnellogo.png") << "\"></td></tr>";
    // Where the offer comes from and since when: the site's name, the date the offer was
    // found; its web address follows the facts.
    page << "<tr><td colspan=20><font size=2><!--website-->" << kDateMarker << "</font></td></tr>";
    page << "<tr><td colspan=20 valing=bottom><IMG SRC='" << HtmlPageText::PictureUrl("rc/img/point_white.gif")
         << "' HEIGHT=30 WIDTH=1></td></tr>";
    page << "<tr><tr><td valign=top width=200><table border=1 cellspacing=0 cellpadding=1><tr><td><img src=\"1\" "
            "/></td></tr></table></td><td></td><td colspan=18 valign=top>"
         << "<table border=0 cellpadding=1 cellspacing=2>";
    page << "<tr><td><b><font size=3><!--8-->*Item_8*<!--8--><!--12-->*Item_12*<!--12--></font></b></td></tr>";
    page << "<!--13--><tr><td valign=top><font size=2>*Item_13*</font></td></tr><!--13-->";
    page << PlainRow(22) << "<tr><td></td></tr><tr><td></td></tr>";
    page << "<!--4--><tr><td><b>*Item_4*</b></td></tr><!--4-->";
    page << PlainRow(5, HtmlPageText::CaptionPrefix(Core::Parameter::CMT_FIRST_REGISTRATION)) << PlainRow(23, "HU/AU: ")
         << PlainRow(24, "VIN: ");
    for (int type : {6, 7, 14, 16, 17, 15})
        page << PlainRow(type);
    page << "<tr><td><!--300-->*Item_300*<!--300--> <!--301-->*Item_301*<!--301--></td></tr>";
    for (int type : {18, 19, 20, 21, 10, 11, 9})
        page << PlainRow(type);
    page << "<!--main andin-->";
    page << "<tr><td nowrap><!--500-->*Item_500*<!--500--> <!--501-->*Item_501*<!--501--> "
            "<!--502-->*Item_502*<!--502--></td></tr>";
    page << kLinkMarker << "</table></td></tr></table>";
    // As wide as the sheet's text area, whatever the paper: a fixed width runs past it.
    page << "<table width=100% border=0 cellpadding=0 cellspacing=0>";
    page << Section("<!--comfort-->", _("Comfort & Interior Design"), "<!--comfort side-->");
    page << Section("<!--security-->", _("Security & Environment"), "<!--security side-->");
    page << Section("<!--others-->", _("Additional description"), "<!--other side-->");
    page << Section("<!--sellerInfo-->", _("Information from seller"),
                    "<tr><td colspan=6><!--description--></td></tr>");
    page << Section("<!--seller-->", _("Information"), "<!--seller side-->");
    page << "</table></font>" << kPageBreak;
    return page;
}

wxString PrintScreen::CreatePageMessage(Core::CatalogItem* offer)
{
    if (IOfferViewsHost* host = IOfferViewsHost::Get())
        if (Core::ModelApp* model = host->GetModel())
            model->FillDatailInfo(offer);
    offer->SetPrintPages(1);
    const Core::DetailInfo* detail = offer->GetDetailInfo();
    if (!detail)
    {
        wxLogError("The offer %lu has no detail information to print.", static_cast<unsigned long>(offer->GetId()));
        return wxString();
    }
    // The count reads the raw description: the fillers escape what they print.
    if (CountDescriptionLines(ShownDescription(*detail)) > kLinesPerPage)
        offer->SetPrintPages(offer->GetPrintPages() + 1);

    // The choices go into a copy, so the offer keeps the seller's values for the next build.
    std::unique_ptr<Core::CatalogItem> copy;
    Core::CatalogItem* shown = offer;
    if (m_nVendorPrice != VENDOR_PRICE_SELLER)
    {
        copy.reset(offer->Clone());
        copy->SetDetailInfo(detail->Clone());
        if (offer->GetImageList())
            copy->SetImageList(new Core::CatalogItemImages(*offer->GetImageList()));
        shown = copy.get();
        Core::DetailInfoItems& items = copy->GetDetailInfo()->GetItems();
        switch (m_nVendorPrice)
        {
        case VENDOR_PRICE_NONE:
            for (int type : {8, 12, 13})
            {
                size_t position = 0;
                if (Core::DetailInfoItem* item = FindItem(*copy->GetDetailInfo(), type, &position))
                {
                    items.RemoveAt(position);
                    delete item;
                }
            }
            break;
        case VENDOR_PRICE_PROFIT:
            // The profit goes on the price as the page shows it, in the currency that the
            // currency line names.
            if (Core::DetailInfoItem* item = FindItem(*copy->GetDetailInfo(), 8))
                SetPrice(*item, Core::MeasureUI::GetShownPrice(offer->GetPrice(), offer->GetCurrencyId()) *
                                    (1.0 + m_dCustomPercentPrice));
            break;
        case VENDOR_PRICE_CUSTOM:
            // The own price is in the display currency, whatever the seller's was.
            if (Core::DetailInfoItem* item = FindItem(*copy->GetDetailInfo(), 8))
            {
                SetPrice(*item, m_dCustomPrice);
                if (Core::DetailInfoItem* currency = FindItem(*copy->GetDetailInfo(), 12))
                    currency->SetValueLabel(Core::MeasureUI::GetMeasureString(
                        Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency(), false));
            }
            break;
        default:
            break;
        }
    }

    wxString page = m_template;
    const wxDateTime& found = offer->GetDateCreated();
    page.Replace(kDateMarker,
                 found.IsValid() ? " &middot; " + HtmlPageText::EscapePlain(found.FormatDate()) : wxString(), false);
    const wxString& address = offer->GetDetailUrls();
    page.Replace(kLinkMarker,
                 address.empty() ? wxString()
                                 : "<tr><td><img src='" + HtmlPageText::PictureUrl("rc/img/point_white.gif") +
                                       "' height=12 width=1><br><font size=2>" + HtmlPageText::EscapePlain(address) +
                                       "</font></td></tr>",
                 false);
    const wxArrayString words;
    HtmlDetaiUpdater::FillMainPart(page, shown, words);
    HtmlDetaiUpdater::FillComfortPart(page, shown, words);
    HtmlDetaiUpdater::FillSecurityPart(page, shown, words);
    HtmlDetaiUpdater::FillOthersPart(page, shown, words);
    HtmlDetaiUpdater::FillSellerInfo(page, shown, m_nVendorAddress, words);
    return page;
}

void PrintScreen::CreateStringItems()
{
    m_pages.Clear();
    for (size_t i = 0; i < m_catalogs.GetCount(); ++i)
    {
        Core::CatalogItem* offer = m_catalogs[i];
        wxString page = CreatePageMessage(offer);
        wxArrayString photos;
        if (m_bUseAddinPhoto && offer->GetImageList())
            offer->GetImageList()->FillArrayOfImagesExeptDefault(photos, Core::CatalogItemImages::IMAGE_MEDIUM, false);
        if (!photos.IsEmpty())
        {
            offer->SetPrintPages(offer->GetPrintPages() + 1);
            page << "<table width=100% border=0 cellpadding=5 cellspacing=5>";
            for (size_t j = 0; j < photos.GetCount(); ++j)
            {
                if (j % 3 == 0)
                    page << (j == 0 ? "<tr>" : "</tr><tr>");
                page << "<td aling=center><img src='" << HtmlPageText::FileUrl(photos[j])
                     << "' height=156 width=220 /></td>";
            }
            page << "</tr></table>" << kPageBreak;
        }
        m_pages.Add(page);
    }
}

void PrintScreen::FillCheckBox() { m_pCheckList->SetItems(&m_catalogs); }

wxString PrintScreen::CreateHtml() const
{
    wxString html = "<html><body><font size=1 face=\"Arial, Lucida Sans, Helvetica\">";
    for (size_t i = 0; i < m_pages.GetCount() && i < m_pCheckList->GetCount(); ++i)
        if (m_pCheckList->IsChecked(i))
            html << PrintablePage(m_pages[i]);
    // Every page text ends with a page break so that the next offer starts a new sheet; the
    // toolkit makes a blank last sheet of the final one.
    if (html.EndsWith(kPageBreak))
        html.Truncate(html.length() - wxStrlen(kPageBreak));
    html << "</body></html>";
    // The printouts parse the document with the HTML windows' parser, which misses a tag right
    // after a comment: the pages' marker comments go, or values are drawn over their labels.
    return Controls::ExtendedHtmlWindows::WithoutComments(html);
}

wxHtmlPrintout* PrintScreen::CreatePrintout() const
{
    auto* printout = new PagePrintout("Printout");
    // Millimetres: room to hold and to file the sheet on the left.
    printout->SetMargins(10, 10, 15, 10, 5);
    return printout;
}

wxPrintData* PrintScreen::GetPrintData()
{
    if (!m_pPrintData)
    {
        m_pPrintData = std::make_unique<wxPrintData>();
        PrintPaper::Apply(*m_pPrintData);
    }
    return m_pPrintData.get();
}

} // namespace Dravnel::UI
