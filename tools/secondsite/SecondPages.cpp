/*
 * Builds the German pages of a second classifieds site as complete HTML strings from the offers
 * that DemoSite's generator supplies. Pages start with Head, which leaves the main element open,
 * and end with Foot, which closes it. Catalog filters the offers and writes one page of them
 * through Row and Pager, Detail writes a single offer, and both use the same text helpers, so
 * prices and dates read alike. The current time comes in as a parameter, and the address options
 * arrive in a Style. Links are mostly relative, so they depend on the path under which a page is
 * served.
 */
#include "SecondPages.h"

#include "Pages.h"

#include <algorithm>
#include <ctime>

namespace Dravnel::SecondSite::SecondPages
{

namespace
{

using DemoSite::Offer;

std::string Head(const std::string& title)
{
    // The title is escaped here, so callers pass plain text; escaping it beforehand would turn an
    // ampersand into "&amp;amp;".
    return "<!doctype html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>" + EscapeAll(title) +
           "</title></head>\n<body>\n<header><a href=\"/\">Startseite</a> | <a href=\"/gebraucht/liste\">"
           "Gebrauchtwagen</a></header>\n<main>\n";
}

const char* const Foot = "</main>\n<footer>Zweite Kleinanzeigen</footer>\n</body></html>\n";

/// "12.500" (German grouping) or "12,500" (American).
std::string Grouped(int value, char separator)
{
    // Works from the right, so an inserted separator does not shift the places still to come:
    // 1234567 gets one at 4, then one at 1, and becomes "1.234.567". For 999 the start is 0 and
    // nothing is inserted.
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), 1, separator);
    return digits;
}

// Plain text, not yet escaped; the callers escape it, or leave that to Head.
std::string Title(const Offer& offer) { return offer.make + " " + offer.model; }

/// The day of a time as local "YYYY-MM-DD", `days` days moved.
std::string Day(int64_t time, int days)
{
    // Changes the calendar day instead of subtracting 86400 seconds, since a day on which the
    // clocks change is not 24 hours long. mktime normalises the result, so day 0 of a month
    // becomes the last day of the month before, and tm_isdst = -1 lets it work out summer time for
    // the new day.
    std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_mday += days;
    local.tm_isdst = -1;
    return DemoSite::LocalText(static_cast<int64_t>(std::mktime(&local)), "%Y-%m-%d");
}

// "marke=x" and page 3 give "?marke=x&amp;seite=3", an empty query gives "?seite=3". `text` is
// inserted as HTML, which lets Pager pass entities such as "&laquo;".
std::string PageLink(const std::string& query, size_t page, const std::string& text, const std::string& rel)
{
    // Links from the query alone: the page's own path stays.
    const std::string href = "?" + query + (query.empty() ? "" : "&amp;") + "seite=" + std::to_string(page);
    return "<a href=\"" + href + "\"" + (rel.empty() ? std::string() : " rel=\"" + rel + "\"") + ">" + text + "</a>";
}

// Lists up to four pages on either side of the current one: page 7 of 20 shows 3 to 11, page 2
// shows 1 to 6. The test for more than 4 keeps the unsigned subtraction from reaching 0 or
// wrapping. The current page is plain bold text without a link.
std::string Pager(const std::string& query, size_t page, size_t pages)
{
    if (pages <= 1)
        return std::string();
    std::string html = "<nav class=\"seiten\"><ul>\n";
    if (page > 1)
        html += "<li>" + PageLink(query, page - 1, "&laquo; zur&uuml;ck", "prev") + "</li>\n";
    // A window of pages around the current one.
    for (size_t p = page > 4 ? page - 4 : 1; p <= pages && p <= page + 4; ++p)
        html += "<li>" +
                (p == page ? "<strong>" + std::to_string(p) + "</strong>" : PageLink(query, p, std::to_string(p), "")) +
                "</li>\n";
    if (page < pages)
        html += "<li>" + PageLink(query, page + 1, "weiter &raquo;", "next") + "</li>\n";
    return html + "</ul></nav>\n";
}

std::string Row(const Offer& offer, int64_t now, const DemoSite::Pages::Style& links)
{
    const std::string number = std::to_string(offer.number);
    std::string html = "<tr class=\"anzeige\" id=\"a" + number + "\">\n";
    // Relative to the catalog "/gebraucht/liste": "bilder/…" and "inserat/…" lie beside it.
    if (offer.photos > 0)
        html +=
            "  <td class=\"bild\"><img src=\"" + SecondPages::PhotoLink(offer, 0, links, false) + "\" alt=\"\"></td>\n";
    else
        html += "  <td class=\"bild\">&ndash;</td>\n";
    // The plain relative link comes first; for offers that LongDetailLink picks, LongLink then
    // works on that finished link.
    std::string detail = "inserat/" + number;
    if (DemoSite::Pages::LongDetailLink(offer, links))
        detail = DemoSite::Pages::LongLink(detail, links.longAddressBytes);
    html += "  <td class=\"text\"><a href=\"" + detail + "\">" + EscapeAll(Title(offer)) + "</a>";
    if (offer.sold)
        html += " <span class=\"verkauft\">VERKAUFT</span>";
    html += "<br>\n    <small>EZ " + std::to_string(offer.year) + " &middot; " + Grouped(offer.mileage, '.') +
            " km &middot; " + FuelText(offer.fuel) + "</small></td>\n";
    html += "  <td class=\"ort\">" + EscapeAll(offer.city) + "</td>\n";
    html += "  <td class=\"preis\">" + PriceText(offer) + "</td>\n";
    html += "  <td class=\"zeit\">" + DateText(offer, now) + "</td>\n";
    return html + "</tr>\n";
}

} // namespace

// Goes through the text once, so the ampersands of the entities it adds are not escaped again.
// Both kinds of quote are covered, which makes the result fit for quoted attributes too. The bytes
// of a multi-byte UTF-8 character never equal one of the five ASCII characters and pass through
// unchanged. AsciiOnly comes last, so whatever it adds is not escaped.
std::string EscapeAll(const std::string& utf8)
{
    std::string out;
    for (const char c : utf8)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#039;";
            break;
        default:
            out += c;
        }
    return DemoSite::Pages::AsciiOnly(out);
}

// Works on a finished page by looking for markup that Detail writes, the description heading and
// the address element; a page with neither comes back unchanged. When that markup changes in
// Detail, the search texts here have to change with it.
std::string WithHostileTexts(const std::string& html)
{
    std::string page = html;
    const std::string description = "<h3>Beschreibung</h3>\n";
    const size_t text = page.find(description);
    if (text != std::string::npos)
        page.insert(text + description.size(), DemoSite::Pages::HostileParagraph);
    const std::string address = "<address>";
    const size_t city = page.find(address);
    if (city != std::string::npos)
    {
        // The later place is filled first, because an insertion after the address tag would move
        // everything behind it. Control characters thus stand on both sides of the city, some raw
        // and some as numeric references. The search relies on the "<br>" that Detail puts after
        // the city.
        page.insert(page.find("<br>", city), "&#27;\x07");
        page.insert(city + address.size(), "\x07\x1b&#7;");
    }
    return page;
}

// A price of 12500 ends up as "12.500,-" behind the sign for EUR, and otherwise as "USD 12,500".
// The sign stays in UTF-8, as declared in Head, because the result does not go through EscapeAll.
std::string PriceText(const Offer& offer)
{
    if (offer.currency == "EUR")
        return "\xe2\x82\xac " + Grouped(offer.price, '.') + ",-";
    return "USD " + Grouped(offer.price, ',');
}

std::string DateText(const Offer& offer, int64_t now)
{
    // `published` has to start with "YYYY-MM-DD", one separator and "HH:MM": the date takes the
    // first 10 characters and the time the 5 from position 11.
    const std::string day = offer.published.substr(0, 10);
    const std::string time = offer.published.substr(11, 5);
    if (day == Day(now, 0))
        return "heute, " + time;
    if (day == Day(now, -1))
        return "gestern, " + time;
    // Rearranges the parts to "DD.MM.YYYY, HH:MM" for offers from neither today nor yesterday.
    return day.substr(8, 2) + "." + day.substr(5, 2) + "." + day.substr(0, 4) + ", " + time;
}

std::string FuelText(const std::string& fuel)
{
    if (fuel == "Petrol")
        return "Benzin";
    if (fuel == "Gas")
        return "Autogas (LPG)";
    return fuel;
}

// Everything other than exactly "automatic", an empty text included, counts as manual.
std::string GearboxText(const std::string& gearbox) { return gearbox == "automatic" ? "Automatik" : "Schaltgetriebe"; }

std::string Start()
{
    // The form names no method, so the browser sends "marke" in the query of a GET request, and
    // from "/" the relative action leads to "/gebraucht/liste".
    return Head("Zweite Kleinanzeigen") +
           "<h1>Gebrauchtwagen</h1>\n<form action=\"gebraucht/liste\"><input name=\"marke\"> <button>Suchen</button>"
           "</form>\n" +
           Foot;
}

std::string Catalog(const DemoSite::OfferGenerator& offers, const CatalogRequest& request, size_t pageSize, int64_t now,
                    const DemoSite::Pages::Style& links)
{
    const std::vector<size_t> found = offers.Find(request.filter);
    // Rounds up: 41 offers at 20 a page make 60 / 20 = 3 pages, 40 make 59 / 20 = 2, and none make
    // 0. pageSize must not be 0.
    const size_t pages = (found.size() + pageSize - 1) / pageSize;
    std::string html = Head("Gebrauchtwagen");
    html += "<h1>Gebrauchtwagen</h1>\n<p class=\"treffer\">" + std::to_string(found.size()) + " Treffer</p>\n";
    if (found.empty())
        html += "<p class=\"leer\">Keine Treffer</p>\n";
    html += "<table class=\"liste\">\n<tr><th></th><th>Fahrzeug</th><th>Ort</th><th>Preis</th><th>Datum</th></tr>\n";
    // Pages count from 1, so page 3 at 20 a page starts at index 40. Past the last offer the loop
    // does not run, and the table has just its heading row.
    const size_t from = (request.page - 1) * pageSize;
    for (size_t i = from; i < found.size() && i < from + pageSize; ++i)
        html += Row(offers.Get(found[i]), now, links);
    html += "</table>\n" + Pager(request.query, request.page, pages);
    return html + Foot;
}

std::string Detail(const DemoSite::OfferGenerator& offers, size_t number, int64_t now,
                   const DemoSite::Pages::Style& links)
{
    // Tested before Get, so an unknown number yields the error page instead of an offer.
    if (number >= offers.Count())
        return NotFound();
    const Offer offer = offers.Get(number);
    const std::string id = std::to_string(number);
    std::string html = Head(Title(offer));
    html += "<h2>" + EscapeAll(Title(offer)) + " &ndash; " + FuelText(offer.fuel) + ", " + std::to_string(offer.year) +
            "</h2>\n";
    if (offer.sold)
        html += "<p class=\"status\">Verkauft</p>\n";
    if (offer.expired)
        html += "<p class=\"abgelaufen\">Diese Anzeige ist abgelaufen.</p>\n";
    html += "<dl class=\"fakten\">\n";
    // The values are finished HTML, with entities such as "&sup3;" in them, so the loop below must
    // not escape them again.
    const std::pair<const char*, std::string> facts[] = {{"Marke", EscapeAll(offer.make)},
                                                         {"Modell", EscapeAll(offer.model)},
                                                         {"Erstzulassung", std::to_string(offer.year)},
                                                         {"Preis", PriceText(offer)},
                                                         {"Kilometerstand", Grouped(offer.mileage, '.') + " km"},
                                                         {"Hubraum", Grouped(offer.engine, '.') + " cm&sup3;"},
                                                         {"Kraftstoff", FuelText(offer.fuel)},
                                                         {"Getriebe", GearboxText(offer.gearbox)},
                                                         {"Farbe", EscapeAll(offer.colour)}};
    for (const auto& [label, value] : facts)
        html += "<dt>" + std::string(label) + "</dt><dd>" + value + "</dd>\n";
    html += "</dl>\n<section class=\"beschreibung\"><h3>Beschreibung</h3>\n";
    for (size_t i = 0; i < offer.description.size(); ++i)
    {
        const std::string text = EscapeAll(offer.description[i]);
        if (i % 3 == 0)
            html += "<p>" + text + "</p>\n";
        else
            html += text + "<br>\n";
    }
    // WithHostileTexts looks for this address element and the line break after the city.
    html += "</section>\n<address>" + EscapeAll(offer.city) + "<br>" + EscapeAll(offer.street) + "</address>\n";
    html += "<p class=\"datum\">Eingestellt: " + DateText(offer, now) + "</p>\n<div class=\"galerie\">";
    // Relative to "/gebraucht/inserat/<n>": one level up.
    for (int k = 0; k < offer.photos; ++k)
    {
        // The thumbnail and the link around it share one address, so the small picture is the full
        // photo scaled by its width attribute.
        const std::string src = SecondPages::PhotoLink(offer, k, links, true);
        html += "<a href=\"" + src + "\"><img src=\"" + src + "\" width=\"160\"></a>";
    }
    // From "/gebraucht/inserat/7" this leads to "/gebraucht/tel/7.png". The link in the next line
    // starts with the number again, because a relative address replaces the last part of the path.
    html += "</div>\n<p class=\"telefon\">Telefon: <img src=\"../tel/" + id + ".png\" alt=\"Telefonnummer\"></p>\n";
    html += "<p><a class=\"mehr\" href=\"" + id + "/ausstattung\">Ausstattung</a></p>\n";
    return html + Foot;
}

std::string PhotoLink(const DemoSite::Offer& offer, int k, const DemoSite::Pages::Style& links, bool detailPage)
{
    const std::string path = "bilder/" + std::to_string(offer.number) + "/" + std::to_string(k) + ".jpg";
    // A separate photo address takes precedence and makes the link absolute. Otherwise photo 0 of
    // offer 7 is "bilder/7/0.jpg" in the catalog and "../bilder/7/0.jpg" on the detail page, which
    // both lead to "/gebraucht/bilder/7/0.jpg".
    const std::string link = !links.photoAddress.empty() ? links.photoAddress + "/gebraucht/" + path
                             : detailPage                ? "../" + path
                                                         : path;
    return DemoSite::Pages::LongPhotoLinks(offer, links) ? DemoSite::Pages::LongLink(link, links.longAddressBytes)
                                                         : link;
}

std::string Equipment(const DemoSite::OfferGenerator& offers, size_t number)
{
    // The same limit as in Detail, so both pages exist for the same offers.
    if (number >= offers.Count())
        return NotFound();
    const Offer offer = offers.Get(number);
    return Head(Title(offer)) + "<ul class=\"ausstattung\"><li>" + Grouped(offer.engine, '.') + " cm&sup3;</li><li>" +
           GearboxText(offer.gearbox) + "</li></ul>\n" + Foot;
}

// Returns just the page text; an HTTP status is not part of it.
std::string NotFound() { return Head("Nicht gefunden") + "<h2 class=\"fehler\">Seite nicht gefunden</h2>\n" + Foot; }

} // namespace Dravnel::SecondSite::SecondPages
