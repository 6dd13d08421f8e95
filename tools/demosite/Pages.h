#pragma once

#include "OfferGenerator.h"

#include <string>

namespace Dravnel::DemoSite
{

/// The HTML of the site's pages, UTF-8; `charset` is the name the page declares.
namespace Pages
{

std::string Start(const std::string& charset);

/// What a catalog request asked for, as the pager repeats it.
struct CatalogRequest
{
    Filter filter;
    /// From 1.
    size_t page = 1;
    /// The request's parameters without "page", URL-encoded, for the pager's links.
    std::string query;
    /// A value the site does not know was dropped from the filter.
    bool fuzzy = false;
};

std::string Catalog(const OfferGenerator& offers, const CatalogRequest& request, size_t pageSize,
                    const std::string& charset);
/// The detail page; a number past the last offer gives the "Offer not found" page.
std::string Detail(const OfferGenerator& offers, size_t number, const std::string& charset);
/// The detail page's sub-page with the offer's equipment.
std::string More(const OfferGenerator& offers, size_t number, const std::string& charset);
/// The site's style sheet at "/templates/system/css/system.css"; it holds "* Unpublished *",
/// the text by which a proxy check knows the page came through unchanged.
std::string SystemStyleSheet();
/// The site's own 404 page.
std::string NotFound(const std::string& charset);
/// The offer's title as catalog and detail pages show it: "<make> <model>".
std::string Title(const Offer& offer);
/// A number with blanks between groups of three digits: "12 500".
std::string Grouped(int value);
/// The description's HTML: section 0 a paragraph, 1 and 2 lines ending in <br>, 3 and 4 list
/// items, 5 a paragraph again.
std::string DescriptionHtml(const Offer& offer);
/// The HTML escape of a text (&, <, >, ").
std::string Escape(const std::string& text);

} // namespace Pages

} // namespace Dravnel::DemoSite
