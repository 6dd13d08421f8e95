/*
 * Builds the demo site's HTML as strings: an offer computed by the generator is turned into a
 * catalog row or a detail page, framed by a shared head and foot. Nothing is stored between calls,
 * and apart from the clock behind relative days the output depends only on the arguments. A second
 * group of functions takes a finished page and alters it, by adding odd characters, padding or
 * repeated tags, or by rewriting it as ASCII. Those that insert or cut find their place by
 * searching for literal markup, so a change to the content, description or address tags has to be
 * made in both places.
 */
#include "Pages.h"

#include <Poco/UTF8Encoding.h>
#include <algorithm>
#include <ctime>

namespace Dravnel::DemoSite::Pages
{

namespace
{

// Opens the content div that `Foot` closes, so the two belong around every page body. The title is
// escaped here and has to come in as plain text. The charset is only declared: no bytes are
// converted.
std::string Head(const std::string& title, const std::string& charset)
{
    return "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>" + Escape(title) + "</title></head>\n<body>\n<div class=\"menu\"><a href=\"/\">Home</a> " +
           "<a href=\"/cars\">Cars</a></div>\n<div id=\"content\">\n";
}

// `Padded` searches for the closing div together with its comment, so the two must stay adjacent
// and spelled alike there.
const char* const Foot = "</div><!--/content-->\n<div class=\"footer\">Demo classifieds</div>\n</body></html>\n";

std::string PageLink(const std::string& query, size_t page, const std::string& text, const std::string& cls)
{
    // The separator is an entity because the address stands inside an HTML attribute. The query
    // "make=Audi" with page 2 gives "/cars?make=Audi&amp;page=2"; an empty query gives
    // "/cars?page=2". The query itself is inserted as it is.
    std::string href = "/cars?" + query + (query.empty() ? "" : "&amp;") + "page=" + std::to_string(page);
    return "<a" + (cls.empty() ? std::string() : " class=\"" + cls + "\"") + " href=\"" + href + "\">" + text + "</a>";
}

std::string Pager(const std::string& query, size_t page, size_t pages)
{
    // Also covers an empty result, for which `Catalog` counts 0 pages.
    if (pages <= 1)
        return std::string();
    // A window of pages around the current one, and the first and the last page.
    const size_t first = page > 4 ? page - 4 : 1;
    // At most ten numbers: page 7 of 30 shows 3 to 12, with links to 1 and 30 outside the dots.
    // The window is not widened near the end, so page 30 of 30 shows only 26 to 30.
    const size_t last = std::min(pages, first + 9);
    std::string html = "<div class=\"pager\">";
    if (page > 1)
        html += PageLink(query, page - 1, "Previous", "prev") + " ";
    if (first > 1)
        html += PageLink(query, 1, "1", "") + " ... ";
    for (size_t p = first; p <= last; ++p)
        html += (p == page ? "<b class=\"current\">" + std::to_string(p) + "</b>"
                           : PageLink(query, p, std::to_string(p), "")) +
                " ";
    if (last < pages)
        html += "... " + PageLink(query, pages, std::to_string(pages), "") + " ";
    if (page < pages)
        html += PageLink(query, page + 1, "Next", "next");
    return html + "</div>\n";
}

std::string CatalogItem(const Offer& offer, const Style& style)
{
    const std::string number = std::to_string(offer.number);
    std::string html = "<div class=\"offer\" data-id=\"" + number + "\">\n  <a class=\"title\" href=\"" +
                       DetailLink(offer, style) + "\">" + Escape(Title(offer)) + "</a>\n";
    html += "  <span class=\"year\">" + std::to_string(offer.year) + "</span>\n";
    html += "  <span class=\"price\">" + PriceHtml(offer) + "</span>\n";
    html += "  <span class=\"mileage\">" + Grouped(offer.mileage) + " km</span>\n";
    html += "  <span class=\"fuel\">" + offer.fuel + "</span>\n";
    html += "  <span class=\"city\">" + Escape(offer.city) + "</span>\n";
    html += "  <span class=\"date\">" + DateText(offer, style) + "</span>\n";
    // The thumbnail is photo 0, which exists only when the count is above zero. The false asks for
    // a link that resolves from the catalog's address, not from a detail page.
    if (offer.photos > 0)
        html += "  <img class=\"thumb\" src=\"" + PhotoLink(offer, 0, style, false) + "\">\n";
    if (offer.sold)
        html += "  <span class=\"state\">sold</span>\n";
    return html + "</div>\n";
}

} // namespace

// Works byte by byte, which is correct for UTF-8 because every byte of a multi-byte character is
// 0x80 or above and so matches none of the cases. Applying it twice would turn "&amp;" into
// "&amp;amp;".
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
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
            out += "&#39;";
            break;
        default:
            out += c;
        }
    return out;
}

std::string Title(const Offer& offer) { return offer.make + " " + offer.model; }

// The result is already HTML and must not go through `Escape`, or the euro entity would appear as
// text.
std::string PriceHtml(const Offer& offer)
{
    return Grouped(offer.price) + (offer.currency == "EUR" ? " &euro;" : " $");
}

std::string DateText(const Offer& offer, const Style& style)
{
    if (!style.relativeDays)
        return offer.published;
    std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    // Steps back one calendar day instead of 24 hours, which could miss the date when the clocks
    // change. `mktime` normalises day 0, so 1 May becomes 30 April, and the -1 below lets it work
    // out daylight saving for that day anew.
    day.tm_mday -= 1;
    day.tm_isdst = -1;
    const std::string yesterday = LocalText(static_cast<int64_t>(std::mktime(&day)), "%Y-%m-%d");
    if (offer.published.compare(0, yesterday.size(), yesterday) != 0)
        return offer.published;
    // The date takes 10 characters and the blank one more, so the time starts at position 11:
    // "2024-04-30 18:05" becomes "yesterday 18:05".
    return "yesterday " + offer.published.substr(yesterday.size() + 1);
}

std::string PhotoLink(const Offer& offer, int k, const Style& style, bool detailPage)
{
    const std::string path = "photo/" + std::to_string(offer.number) + "/" + std::to_string(k) + ".jpg";
    // Without relative photos the form is fixed at 2, a link from the root. With them it rotates
    // over offers and photos: offer 7 gets 1, 2 and 0 for its photos 0, 1 and 2, that is relative,
    // from the root and absolute.
    const size_t form = style.relativePhotos ? (offer.number + static_cast<size_t>(k)) % 3 : 2;
    std::string link;
    // A photo host replaces `address` in form 0; without relative photos it takes every link,
    // whatever the form.
    if (!style.photoAddress.empty() && (!style.relativePhotos || form == 0))
        link = style.photoAddress + "/" + path;
    else if (form == 0)
        link = style.address + "/" + path;
    else if (form == 1)
        link = (detailPage ? "../" : "") + path;
    else
        link = "/" + path;
    return LongPhotoLinks(offer, style) ? LongLink(link, style.longAddressBytes) : link;
}

std::string DetailLink(const Offer& offer, const Style& style)
{
    const std::string link = "/offer/" + std::to_string(offer.number) + ".html";
    return LongDetailLink(offer, style) ? LongLink(link, style.longAddressBytes) : link;
}

std::string LongLink(const std::string& link, size_t bytes)
{
    const std::string query = "?ref=";
    const size_t length = link.size() + query.size();
    // The comparison keeps the unsigned subtraction from wrapping when the link is already long
    // enough. "/offer/10.html" has 14 characters and the query name 5, so 16384 bytes take 16365
    // fillers.
    return link + query + std::string(bytes > length ? bytes - length : 0, 'x');
}

bool LongDetailLink(const Offer& offer, const Style& style)
{
    // The test for zero comes first because it also guards the remainder against division by zero.
    return style.longAddressEvery > 0 && offer.number % style.longAddressEvery == 0;
}

bool LongPhotoLinks(const Offer& offer, const Style& style)
{
    // With a step of 10, offers 5, 15 and 25 get long photo links while 0, 10 and 20 get long
    // detail links. The two groups are disjoint for any step above 1; with a step of 1 every offer
    // has both.
    return style.longAddressEvery > 0 && offer.number % style.longAddressEvery == style.longAddressEvery / 2;
}

std::string Grouped(int value)
{
    std::string digits = std::to_string(value);
    // Goes from right to left so that an insertion does not shift the positions still to come:
    // 1234567 becomes "1234 567", then "1 234 567". The index is signed because it drops below
    // zero at the end.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), " ");
    return digits;
}

// The decimal 56320 is 0xDC00, a low surrogate, next to the high surrogate 0xD800. The text below
// has to change along with this one: four replacement characters for the four invalid entities,
// and two blanks after "bell" where the controls between them vanish.
const char* const HostileParagraph = "<p>Beyond &#x110000; &#99999999999999999999; halves &#xD800; &#56320; "
                                     "bell \x07&#7; escape \x1b&#27;[31m</p>";
const char* const HostileParagraphText = "Beyond \xef\xbf\xbd \xef\xbf\xbd halves \xef\xbf\xbd \xef\xbf\xbd "
                                         "bell  escape [31m";

// Bytes below 0x80 are copied untouched, so tags, existing entities and the markup that other
// functions search for survive.
std::string AsciiOnly(const std::string& utf8)
{
    Poco::UTF8Encoding encoding;
    std::string out;
    for (size_t at = 0; at < utf8.size();)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data() + at);
        if (*bytes < 0x80)
        {
            out += utf8[at++];
            continue;
        }
        // At least one byte is consumed even when the encoding reports no valid length, so the
        // loop always advances.
        const int length = std::max(1, encoding.sequenceLength(bytes, static_cast<int>(utf8.size() - at)));
        const int code = encoding.queryConvert(bytes, length);
        // The two bytes C3 A9 become "&#233;"; a sequence that does not convert becomes
        // "&#65533;", the replacement character.
        out += "&#" + std::to_string(code < 0 ? 0xFFFD : code) + ";";
        at += static_cast<size_t>(length);
    }
    return out;
}

// A page without one of the two markers is left unchanged at that place.
std::string WithHostileTexts(const std::string& utf8)
{
    std::string page = utf8;
    const std::string description = "<div class=\"description\">";
    const size_t text = page.find(description);
    if (text != std::string::npos)
        page.insert(text + description.size(), HostileParagraph);
    const std::string city = "<div class=\"addr\"><b>";
    // Searched only after the description was changed, since that insertion moves everything
    // behind it.
    const size_t address = page.find(city);
    if (address != std::string::npos)
    {
        const size_t end = page.find("</b>", address);
        // The end of the city is filled in before its beginning; the other way round, `end` would
        // point too early.
        page.insert(end, "&#27;\x07");
        page.insert(address + city.size(), "\x07\x1b&#7;");
    }
    return page;
}

std::string Start(const std::string& charset)
{
    std::string html = Head("Demo classifieds", charset);
    html += "<h1>Demo classifieds</h1>\n<form action=\"/cars\" method=\"get\">\n<select name=\"make\">";
    // The options carry no value attribute, so the browser sends their text, which is why the
    // makes must be the values the catalog understands.
    for (const std::string& make : OfferGenerator::Makes())
        html += "<option>" + make + "</option>";
    html += "</select>\n<input name=\"price_from\"> <input name=\"price_to\"> <input type=\"submit\">\n</form>\n";
    return html + Foot;
}

// The page size must not be zero and the page number starts at 1. Only the offers on the requested
// page are computed in full; the search itself yields just numbers.
std::string Catalog(const OfferGenerator& offers, const CatalogRequest& request, size_t pageSize,
                    const std::string& charset, const Style& style)
{
    const std::vector<size_t> found = offers.Find(request.filter);
    // Rounds up: 41 offers at 20 a page make 3 pages, and the third starts at index 40 with a
    // single offer. A page beyond the last gives an empty list.
    const size_t pages = (found.size() + pageSize - 1) / pageSize;
    std::string html = Head("Cars", charset);
    html += "<h1>Cars for sale</h1>\n<div class=\"found\">Found: " + std::to_string(found.size()) + "</div>\n";
    if (request.fuzzy)
        html += "<div class=\"fuzzy\">No exact matches: showing similar offers</div>\n";
    if (found.empty())
        html += "<div class=\"nothing\">Nothing found</div>\n";
    html += "<div class=\"items\">\n";
    const size_t from = (request.page - 1) * pageSize;
    for (size_t i = from; i < found.size() && i < from + pageSize; ++i)
        html += CatalogItem(offers.Get(found[i]), style);
    html += "<!--/items--></div>\n";
    html += Pager(request.query, request.page, pages);
    return html + Foot;
}

// Lays out at most six sections, chosen by position.
std::string DescriptionHtml(const Offer& offer)
{
    std::string html = "<div class=\"description\">";
    for (size_t i = 0; i < offer.description.size(); ++i)
    {
        const std::string text = Escape(offer.description[i]);
        if (i == 0 || i == 5)
            html += "<p>" + text + "</p>";
        else if (i < 3)
            html += text + "<br>";
        else
            html += std::string(i == 3 ? "<ul>" : "") + "<li>" + text + "</li>" +
                    (i == 4 || i + 1 == offer.description.size() ? "</ul>" : "");
    }
    return html + "</div>\n";
}

std::string Detail(const OfferGenerator& offers, size_t number, const std::string& charset, const Style& style)
{
    // The check has to be made here because the generator computes an offer for any number,
    // existing or not.
    if (number >= offers.Count())
        return Head("Not found", charset) + "<h1 class=\"error\">Offer not found</h1>\n" + Foot;
    const Offer offer = offers.Get(number);
    const std::string id = std::to_string(number);
    std::string html = Head(Title(offer), charset);
    html += "<h1 class=\"title\">" + Escape(Title(offer)) + ", " + std::to_string(offer.year) + "</h1>\n";
    if (offer.sold)
        html += "<div class=\"state\">sold</div>\n";
    if (offer.expired)
        html += "<div class=\"expired\">This offer has expired</div>\n";
    html += "<table class=\"params\">\n";
    // The first part of each row serves as both the visible heading and the cell's class, so
    // renaming one renames the other.
    const std::pair<const char*, std::string> rows[] = {{"make", offer.make},
                                                        {"model", offer.model},
                                                        {"year", std::to_string(offer.year)},
                                                        {"price", PriceHtml(offer)},
                                                        {"mileage", Grouped(offer.mileage) + " km"},
                                                        {"engine", std::to_string(offer.engine) + " cm3"},
                                                        {"fuel", offer.fuel},
                                                        {"gearbox", offer.gearbox},
                                                        {"colour", offer.colour}};
    for (const auto& row : rows)
        html += "<tr><th>" + std::string(row.first) + "</th><td class=\"" + row.first + "\">" +
                (row.first == std::string("price") ? row.second : Escape(row.second)) + "</td></tr>\n";
    html += "</table>\n" + DescriptionHtml(offer);
    html += "<div class=\"addr\"><b>" + Escape(offer.city) + "</b>, " + Escape(offer.street) + "</div>\n";
    html += "<div class=\"date\">Published: " + DateText(offer, style) + "</div>\n<div class=\"photos\">";
    for (int k = 0; k < offer.photos; ++k)
    {
        const std::string src = PhotoLink(offer, k, style, true);
        html += "<a href=\"" + src + "\"><img src=\"" + src + "\"></a>";
    }
    html += "</div>\n<div class=\"phone\"><img src=\"/phone/" + id + ".png\" alt=\"phone\"></div>\n";
    html += "<a class=\"more\" href=\"/offer/" + id + "/more.html\">Equipment</a>\n";
    return html + Foot;
}

std::string More(const OfferGenerator& offers, size_t number, const std::string& charset)
{
    if (number >= offers.Count())
        return Head("Not found", charset) + "<h1 class=\"error\">Offer not found</h1>\n" + Foot;
    const Offer offer = offers.Get(number);
    return Head(Title(offer), charset) + "<div class=\"equipment\">Engine " + std::to_string(offer.engine) + " cm3, " +
           offer.gearbox + "</div>\n" + Foot;
}

std::string NotFound(const std::string& charset)
{
    return Head("Not found", charset) + "<h1 class=\"error\">Page not found</h1>\n" + Foot;
}

std::string SystemStyleSheet()
{
    return "/* Site-wide styles */\n"
           "body { font-family: sans-serif; margin: 0; }\n"
           ".error { color: #a00; }\n"
           "\n"
           "/* Unpublished */\n"
           ".unpublished { background: #fee; }\n";
}

std::string Padded(const std::string& page, size_t bytes)
{
    const std::string line = "<!-- filler of a page as large as a site may send -->\n";
    // Searched from the end, so the filler goes before the last closing of the content and stays
    // inside it.
    const size_t end = page.rfind("</div><!--/content-->");
    if (end == std::string::npos || page.size() >= bytes)
        return page;
    const size_t filler = bytes - page.size();
    std::string padded;
    padded.reserve(bytes);
    padded.append(page, 0, end);
    // Only whole lines are added, so that no comment is cut open. A line has 54 bytes: 120 bytes
    // of filler take two lines, and the 12 left over become blanks.
    for (size_t added = 0; added + line.size() <= filler; added += line.size())
        padded += line;
    // Equals the filler minus the lines added, as `padded` holds `end` bytes plus those lines;
    // this makes the result exactly `bytes` long.
    padded.append(bytes - page.size() + end - padded.size(), ' ');
    padded.append(page, end, std::string::npos);
    return padded;
}

std::string RepeatedOpenings(const std::string& page, size_t bytes)
{
    const std::string opening = "<div id=\"content\">\n";
    const std::string end = "</body></html>\n";
    const size_t content = page.find(opening);
    // A page without the opening tag contributes nothing, and the result starts with the
    // repetitions.
    std::string repeated = page.substr(0, content == std::string::npos ? 0 : content);
    repeated.reserve(bytes + opening.size() + end.size());
    // Stops at the first length that reaches `bytes` with the ending included. As a tag of 19
    // bytes is added whole, the result can be up to 18 bytes longer, which the reserve above
    // allows for.
    while (repeated.size() + end.size() < bytes)
        repeated += opening;
    repeated += end;
    return repeated;
}

} // namespace Dravnel::DemoSite::Pages
