#include "Pages.h"

#include <algorithm>

namespace Dravnel::DemoSite::Pages
{

namespace
{

std::string Head(const std::string& title, const std::string& charset)
{
    return "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>" + Escape(title) + "</title></head>\n<body>\n<div class=\"menu\"><a href=\"/\">Home</a> " +
           "<a href=\"/cars\">Cars</a></div>\n<div id=\"content\">\n";
}

const char* const Foot = "</div><!--/content-->\n<div class=\"footer\">Demo classifieds</div>\n</body></html>\n";

std::string PageLink(const std::string& query, size_t page, const std::string& text, const std::string& cls)
{
    std::string href = "/cars?" + query + (query.empty() ? "" : "&amp;") + "page=" + std::to_string(page);
    return "<a" + (cls.empty() ? std::string() : " class=\"" + cls + "\"") + " href=\"" + href + "\">" + text + "</a>";
}

std::string Pager(const std::string& query, size_t page, size_t pages)
{
    if (pages <= 1)
        return std::string();
    // A window of pages around the current one, and the first and the last page.
    const size_t first = page > 4 ? page - 4 : 1;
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

std::string CatalogItem(const Offer& offer)
{
    const std::string number = std::to_string(offer.number);
    std::string html = "<div class=\"offer\" data-id=\"" + number + "\">\n  <a class=\"title\" href=\"/offer/" +
                       number + ".html\">" + Escape(Title(offer)) + "</a>\n";
    html += "  <span class=\"year\">" + std::to_string(offer.year) + "</span>\n";
    html += "  <span class=\"price\">" + Grouped(offer.price) + " $</span>\n";
    html += "  <span class=\"mileage\">" + Grouped(offer.mileage) + " km</span>\n";
    html += "  <span class=\"fuel\">" + offer.fuel + "</span>\n";
    html += "  <span class=\"city\">" + Escape(offer.city) + "</span>\n";
    html += "  <span class=\"date\">" + offer.published + "</span>\n";
    if (offer.photos > 0)
        html += "  <img class=\"thumb\" src=\"/photo/" + number + "/0.jpg\">\n";
    if (offer.sold)
        html += "  <span class=\"state\">sold</span>\n";
    return html + "</div>\n";
}

} // namespace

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
        default:
            out += c;
        }
    return out;
}

std::string Title(const Offer& offer) { return offer.make + " " + offer.model; }

std::string Grouped(int value)
{
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), " ");
    return digits;
}

std::string Start(const std::string& charset)
{
    std::string html = Head("Demo classifieds", charset);
    html += "<h1>Demo classifieds</h1>\n<form action=\"/cars\" method=\"get\">\n<select name=\"make\">";
    for (const std::string& make : OfferGenerator::Makes())
        html += "<option>" + make + "</option>";
    html += "</select>\n<input name=\"price_from\"> <input name=\"price_to\"> <input type=\"submit\">\n</form>\n";
    return html + Foot;
}

std::string Catalog(const OfferGenerator& offers, const CatalogRequest& request, size_t pageSize,
                    const std::string& charset)
{
    const std::vector<size_t> found = offers.Find(request.filter);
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
        html += CatalogItem(offers.Get(found[i]));
    html += "<!--/items--></div>\n";
    html += Pager(request.query, request.page, pages);
    return html + Foot;
}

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

std::string Detail(const OfferGenerator& offers, size_t number, const std::string& charset)
{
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
    const std::pair<const char*, std::string> rows[] = {{"make", offer.make},
                                                        {"model", offer.model},
                                                        {"year", std::to_string(offer.year)},
                                                        {"price", Grouped(offer.price) + " $"},
                                                        {"mileage", Grouped(offer.mileage) + " km"},
                                                        {"engine", std::to_string(offer.engine) + " cm3"},
                                                        {"fuel", offer.fuel},
                                                        {"gearbox", offer.gearbox},
                                                        {"colour", offer.colour}};
    for (const auto& row : rows)
        html += "<tr><th>" + std::string(row.first) + "</th><td class=\"" + row.first + "\">" + Escape(row.second) +
                "</td></tr>\n";
    html += "</table>\n" + DescriptionHtml(offer);
    html += "<div class=\"addr\"><b>" + Escape(offer.city) + "</b>, " + Escape(offer.street) + "</div>\n";
    html += "<div class=\"date\">Published: " + offer.published + "</div>\n<div class=\"photos\">";
    for (int k = 0; k < offer.photos; ++k)
    {
        const std::string src = "/photo/" + id + "/" + std::to_string(k) + ".jpg";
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

} // namespace Dravnel::DemoSite::Pages
