/*
 * Turns the waiting offer batches into one HTML mail. `Generate` walks the queue twice from its
 * newest end, first to count the offers and then to write rows until the limit, and both walks
 * stop at the first batch already mailed. Each batch gets a heading and its own price bands, which
 * colour the prices of its rows. The result carries the newest batch's serial, which the caller
 * hands to `MarkMailed` after the mail was accepted; building a digest marks nothing itself.
 */
#include "ui/informer/digest/MailDigest.h"

#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/EscapeHtml.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <algorithm>
#include <map>
#include <utility>
#include <wx/intl.h>

namespace Dravnel::UI
{

namespace
{

using Core::EscapeHtml;

/// The price bands of one batch, one per currency its prices are shown in: an offer is
/// cheap below its currency's band, dear above it. Prices are compared only with prices
/// of their own currency, never at a made-up rate.
using PriceBands = std::map<int, std::pair<double, double>>;

// Averages the shown prices of the offers whose copies are still kept, per currency, and puts the
// bounds 30 percent and one unit more to either side. Shown prices of 8000, 10000 and 12000 have
// the mean 10000, so the band runs from 6999 to 13001.
PriceBands BandsOf(const Core::CatalogItemsInformation& batch)
{
    std::map<int, std::pair<double, size_t>> sums;
    const size_t kept = batch.GetKeptCount();
    for (size_t i = 0; i < kept; ++i)
    {
        const Core::CatalogItem& offer = *(*batch.items)[i];
        // A currency seen for the first time starts at sum 0 and count 0 and is counted at once,
        // so the division below never meets a zero count.
        auto& [sum, count] = sums[Core::MeasureUI::GetShownCurrency(offer.GetCurrencyId())];
        sum += Core::MeasureUI::GetShownPrice(offer.GetPrice(), offer.GetCurrencyId());
        ++count;
    }
    PriceBands bands;
    for (const auto& [currency, total] : sums)
    {
        const double mean = total.first / static_cast<double>(total.second);
        const double band = 0.3 * mean;
        bands[currency] = {mean - band - 1.0, mean + band + 1.0};
    }
    return bands;
}

wxString HeaderRow()
{
    // Opens the table that `Generate` closes. The seven columns must agree with the cells of
    // `AppendOfferRow` and with the colspan of the heading and note rows.
    wxString row = "<br/><table width='100%' cellpadding=0 cellspacing=0><tr class='HeadRow'>";
    row << "\t<td class='Cell1' width='5%'><strong>" << _("Time")
        << "</strong></td>    <td class='Cell1' width='30%'><strong>" << _("Mark, Model and Variant")
        << "</strong></td>    <td class='Cell1' width='5%'><strong>" << _("Price")
        << "</strong></td>    <td class='Cell1' width='5%'><strong>" << _("Mileage")
        << "</strong></td>    <td class='Cell1' width='5%'><strong>" << _("Year")
        << "</strong></td>    <td class='Cell1' width='10%'><strong>" << _("Address")
        << "</strong></td>    <td class='Cell2'><strong>" << _("Information") << "</strong></td></tr>";
    return row;
}

/// The batch's request as "SITE/page/request"; names come from the site definitions and
/// the user, so they are escaped like any text of the mail.
wxString CategoryRow(const Core::CatalogItemsInformation& batch)
{
    wxString site;
    wxString page;
    wxString request;
    // Each link of the chain may be null; the names not reached stay empty, and without criteria
    // the heading is just "//".
    if (const Core::SearchCriteria* criteria = batch.criteria)
    {
        request = criteria->GetName();
        if (const Core::WebPage* webPage = criteria->GetPage())
        {
            page = webPage->GetName();
            if (const Core::WebSite* webSite = webPage->GetWebSite())
                site = webSite->GetName().Upper();
        }
    }
    wxString row = "<tr class=\"BodyRow\"><td class=\"Category\" colspan=7><strong>";
    row << EscapeHtml(site) << "/" << EscapeHtml(page) << "/" << EscapeHtml(request) << "</strong></td></tr>";
    return row;
}

// Returns an opening tag only; the caller closes it. A price exactly on a bound, or in a currency
// without a band, gets the neutral colour.
const char* PriceStyle(const Core::CatalogItem& offer, const PriceBands& bands)
{
    const auto band = bands.find(Core::MeasureUI::GetShownCurrency(offer.GetCurrencyId()));
    const double price = Core::MeasureUI::GetShownPrice(offer.GetPrice(), offer.GetCurrencyId());
    if (band != bands.end() && price < band->second.first)
        return "<strong style=\"color:#347130;\">";
    if (band != bands.end() && price > band->second.second)
        return "<strong style=\"color:#b90009;\">";
    return "<strong style=\"color:#6a809b;\">";
}

// Hands back its argument by reference. A temporary passed in must be used or copied within the
// same expression, as `Address` does by returning by value.
const wxString& OrDash(const wxString& text)
{
    static const wxString dash("-");
    return text.empty() ? dash : text;
}

void AppendOfferRow(wxString& body, const Core::CatalogItem& offer, const PriceBands& bands)
{
    body << "<tr class=\"BodyRow\">  <td class=\"Cell3\">" << MailDigest::OfferTime(offer.GetDateCreated())
         << "</td>  <td class=\"Cell3\">";
    const wxString name =
        EscapeHtml(offer.GetMark()) + " " + EscapeHtml(offer.GetModel()) + " " + EscapeHtml(offer.GetModelVariant());
    // The address comes from the site: only a web address becomes a link, quoted.
    if (MailDigest::IsWebAddress(offer.GetDetailUrls()))
        body << "<a href=\"" << EscapeHtml(offer.GetDetailUrls()) << "\">" << name << "</a>";
    else
        body << name;
    body << "</td>  <td class=\"Cell3\">" << PriceStyle(offer, bands) << offer.GetPriceText()
         << "</strong></td>  <td class=\"Cell3\">" << OrDash(offer.GetMileageText()) << "</td>  <td class=\"Cell3\">"
         << OrDash(offer.GetManufactureDateText()) << "</td>  <td class=\"Cell3\">" << MailDigest::Address(offer)
         << "</td>  <td class=\"Cell4\">" << MailDigest::Information(offer) << "</td></tr>";
}

} // namespace

bool MailDigest::Generate(Core::Inform& inform, size_t limit, const wxString& baseUrl, const wxDateTime& now,
                          Mail& mail)
{
    // Cleared before the early return, so a reused `Mail` can't bring ids or a serial over from an
    // earlier digest.
    mail.body.clear();
    mail.count = 0;
    mail.mailedIds.clear();
    mail.newestBatch = 0;
    // Held until the return: the offers are used through pointers into the queue, and both walks
    // must see the same batches.
    wxCriticalSectionLocker locker(inform.GetLock());
    const Core::CatalogInformationArray& batches = inform.GetCatalogInformation();
    // Every offer the batches found counts, also those whose copies the cap freed: no row can
    // show them, so the note counts them among the offers left out.
    for (size_t i = batches.GetCount(); i > 0 && !batches[i - 1]->mailed; --i)
        mail.count += batches[i - 1]->GetCount();
    if (mail.count == 0)
        return false;
    const int count = static_cast<int>(mail.count);
    // A count above zero proves that the array has a last element.
    mail.newestBatch = batches[batches.GetCount() - 1]->serial;

    mail.subject =
        _("Dravnel") + wxString::Format(": %d %s", count, mail.count == 1 ? _("car was found") : _("cars were found"));
    mail.title = wxString::Format("<strong>%d %s<br><font color='#999999' size=2>%s</font></strong>", count,
                                  mail.count == 1 ? _("CAR WAS FOUND") : _("CARS WERE FOUND"), now.Format("%Y-%m-%d %H:%M:%S"));

    const Core::MeasureUI* measure = Core::MeasureUI::GetInstance();
    wxString& body = mail.body;
    // Only a size estimate; the text may outgrow it. With a limit of 50 and 200 offers it reserves
    // 512 + 50 * 640 = 32512 characters.
    body.reserve(512 + std::min(limit, mail.count) * 640);
    body << HeaderRow();
    size_t written = 0;
    // The index runs one above the element it reads, so the unsigned counter ends at 0 without
    // wrapping.
    for (size_t i = batches.GetCount(); i > 0 && written < limit; --i)
    {
        const Core::CatalogItemsInformation& batch = *batches[i - 1];
        if (batch.mailed)
            break;
        // A batch whose copies the queue freed keeps its heading: the note counts its offers.
        body << CategoryRow(batch);
        // Taken over all kept offers of the batch, also those the limit cuts off, so a row's
        // colour doesn't depend on the limit.
        const PriceBands bands = BandsOf(batch);
        const size_t kept = batch.GetKeptCount();
        for (size_t k = 0; k < kept && written < limit; ++k)
        {
            ++written;
            Core::CatalogItem* offer = (*batch.items)[k];
            // Must come before the row is written, which reads the display texts filled here.
            measure->UpdateUICatalogItem(offer, true);
            AppendOfferRow(body, *offer, bands);
            mail.mailedIds.push_back(offer->GetId());
        }
    }
    // Covers both reasons for a missing row. If 30 offers were found, 20 copies are kept and the
    // limit is 50, 20 rows are written and the note says 10.
    if (mail.count > written)
    {
        body << "<tr class=\"BodyRow\">                    <td class=\"Category\" colspan=7>                    "
                "<h2>...</h2>"
             << wxString::Format(_("Not all cars were shown in this report, from them %d were not included in this "
                                   "report. If you want to receive all information click this <a "
                                   "href='%s/user-manual.aspx#all-cars'>link</a> to learn how to do it."),
                                 static_cast<int>(mail.count - written), baseUrl)
             << "</td></tr>";
    }
    body << "</table>";
    return true;
}

void MailDigest::MarkMailed(Core::Inform& inform, uint64_t newestBatch)
{
    // 0 is what `Generate` leaves when it found nothing to mail.
    if (newestBatch != 0)
        inform.MarkMailedUpTo(newestBatch);
}

wxString MailDigest::OfferTime(const wxDateTime& created)
{
    if (!created.IsValid())
        return "-";
    const wxDateTime::Tm local = created.GetTm();
    if (local.hour == 0 && local.min == 0 && local.sec == 0)
        return created.FormatDate();
    return created.FormatTime();
}

wxString MailDigest::Information(const Core::CatalogItem& offer)
{
    wxString information = offer.GetPowerText();
    if (!information.empty())
        information << ", ";
    if (!offer.GetColor().empty() || offer.IsMetallic())
    {
        information << EscapeHtml(offer.GetColor());
        if (offer.IsMetallic())
            information << " " << _("metallic");
        information << ", ";
    }
    information << EscapeHtml(offer.GetFuelTypeOrGearbox());
    // Without power and colour, a metallic offer's text begins with the blank written before
    // "metallic": " metallic, Diesel" becomes "metallic, Diesel". Only the left end is trimmed.
    information.Trim(false);
    return OrDash(information);
}

wxString MailDigest::Address(const Core::CatalogItem& offer)
{
    const wxString& address = offer.GetShortAddress();
    const wxString& zip = offer.GetZipCode();
    if (address.empty())
        return OrDash(EscapeHtml(zip));
    return EscapeHtml(address) + " " + EscapeHtml(zip);
}

bool MailDigest::IsWebAddress(const wxString& url)
{
    const wxString lower = url.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}

} // namespace Dravnel::UI
