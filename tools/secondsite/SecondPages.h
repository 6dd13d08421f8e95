#pragma once

#include "OfferGenerator.h"
#include "Pages.h"

#include <cstdint>
#include <string>

namespace Dravnel::SecondSite
{

/// The HTML of the second site's pages, UTF-8. The same offers as the demo site, written
/// quite differently: tables and definition lists, German labels, relative links everywhere,
/// prices as "€ 12.500,-" or "USD 9,900", dates as "17.12.2026, 14:05", "heute, 09:05" or
/// "gestern, 23:49", letters outside ASCII in descriptions as numeric entities.
namespace SecondPages
{

/// What a catalog request asked for.
struct CatalogRequest
{
    DemoSite::Filter filter;
    /// From 1.
    size_t page = 1;
    /// The filter's parameters without "seite", URL-encoded and HTML-escaped, for the pager.
    std::string query;
};

std::string Start();
/// The catalog at "/gebraucht/liste": a table of offers and a pager of links "?…seite=N".
/// `now` (seconds since 1970) decides which dates are written as "heute" and "gestern".
/// Of `links`, the photo host (every photo link absolute there) and the over-long links
/// count; the second site's other links stay its own.
std::string Catalog(const DemoSite::OfferGenerator& offers, const CatalogRequest& request, size_t pageSize, int64_t now,
                    const DemoSite::Pages::Style& links = {});
/// The detail page at "/gebraucht/inserat/<n>"; past the last offer the "not found" page.
std::string Detail(const DemoSite::OfferGenerator& offers, size_t number, int64_t now,
                   const DemoSite::Pages::Style& links = {});
/// The address of photo k of the offer as the pages write it: relative to the catalog
/// ("bilder/…") or the detail page ("../bilder/…"), or absolute on the photo host.
std::string PhotoLink(const DemoSite::Offer& offer, int k, const DemoSite::Pages::Style& links, bool detailPage);
/// The detail page's sub-page "/gebraucht/inserat/<n>/ausstattung".
std::string Equipment(const DemoSite::OfferGenerator& offers, size_t number);
std::string NotFound();

/// "€ 12.500,-" or "USD 9,900".
std::string PriceText(const DemoSite::Offer& offer);
/// "heute, 14:05", "gestern, 23:49" or "17.12.2026, 14:05" (local time).
std::string DateText(const DemoSite::Offer& offer, int64_t now);
/// The site's words for the generator's fuels and gearboxes: "Benzin", "Automatik", ...
std::string FuelText(const std::string& fuel);
std::string GearboxText(const std::string& gearbox);
/// "&", "<", ">", quotes and apostrophes as named entities, every letter outside ASCII as a
/// numeric one ("&#228;").
std::string EscapeAll(const std::string& utf8);
/// The detail page with the demo's hostile texts: `DemoSite::Pages::HostileParagraph` first
/// in the description, control characters (raw and as entities) around the city, which still
/// shows as before.
std::string WithHostileTexts(const std::string& html);

} // namespace SecondPages

} // namespace Dravnel::SecondSite
