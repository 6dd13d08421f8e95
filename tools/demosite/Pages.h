#pragma once

#include "OfferGenerator.h"

#include <string>

namespace Dravnel::DemoSite
{

/// The HTML of the site's pages, UTF-8; `charset` is the name the page declares.
namespace Pages
{

std::string Start(const std::string& charset);

/// How offers are written beyond their data: off by default, as the plain pages.
struct Style
{
    /// Photo links in three forms in turn: absolute (with `address`), relative to the page
    /// ("../photo/..." on detail pages, "photo/..." in the catalog) and from the root
    /// ("/photo/...").
    bool relativePhotos = false;
    /// An offer published on the day before today (local time, when the page is made) shows
    /// "yesterday HH:MM" instead of its date.
    bool relativeDays = false;
    /// "http://127.0.0.1:<port>", for absolute links.
    std::string address;
    /// A host of its own for the photos ("http://127.0.0.1:<port>"; empty: none): every photo
    /// link is written absolute there, or with `relativePhotos` the absolute ones.
    std::string photoAddress;
    /// Over-long addresses (0: none): the detail link of every offer whose number is a
    /// multiple of `longAddressEvery`, and the photo links of every offer half-way between
    /// two multiples (`longAddressEvery` / 2 above one), carry a query that makes each of
    /// them `longAddressBytes` long.
    size_t longAddressEvery = 0;
    size_t longAddressBytes = 16 * 1024;
};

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
                    const std::string& charset, const Style& style = {});
/// The detail page; a number past the last offer gives the "Offer not found" page.
std::string Detail(const OfferGenerator& offers, size_t number, const std::string& charset, const Style& style = {});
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
/// The HTML escape of a text (&, <, >, ", ').
std::string Escape(const std::string& text);
/// The price as the pages show it: "12 500 $" or "12 500 &euro;" (HTML).
std::string PriceHtml(const Offer& offer);
/// The publication time as the pages show it: "YYYY-MM-DD HH:MM", or "yesterday HH:MM".
std::string DateText(const Offer& offer, const Style& style);
/// The address of photo k of the offer as the pages write it, and as it resolves against
/// the page it is on.
std::string PhotoLink(const Offer& offer, int k, const Style& style, bool detailPage);
/// The address of the offer's detail page as the catalog writes it (from the root).
std::string DetailLink(const Offer& offer, const Style& style);
/// Whether the style writes the offer's detail link, or its photo links, over-long.
bool LongDetailLink(const Offer& offer, const Style& style);
bool LongPhotoLinks(const Offer& offer, const Style& style);
/// The link with a query that makes it `bytes` long (at least its own length and the
/// query's name).
std::string LongLink(const std::string& link, size_t bytes);

/// A seller's text in Latin-1 bytes: five letters outside ASCII, none of them UTF-8.
constexpr const char* Latin1SellerText = "Caf\xe9 M\xfcller Stra\xdf"
                                         "e Gr\xf6\xdf"
                                         "e";
/// A paragraph in windows-1252 bytes of the signs that charset keeps in 0x80-0x9F, where
/// ISO-8859-1 has control characters: the euro, an ellipsis, curly quotes and both dashes.
/// `Windows1252SignsText` is the text it shows, in UTF-8.
constexpr const char* Windows1252Signs = "<p>\x80 12 500 \x85 \x93Top\x94 \x96 \x91mint\x92 \x97 ok</p>";
constexpr const char* Windows1252SignsText = "\xe2\x82\xac 12 500 \xe2\x80\xa6 \xe2\x80\x9cTop\xe2\x80\x9d \xe2\x80\x93 "
                                             "\xe2\x80\x98mint\xe2\x80\x99 \xe2\x80\x94 ok";
/// The page with each letter outside ASCII written as a numeric entity: a page of ASCII bytes
/// that shows the same text.
std::string AsciiOnly(const std::string& utf8);

/// What a hostile site writes into texts: numeric entities of code points that are no
/// characters (above U+10FFFF, one past any range, surrogates) and control characters, raw
/// and as entities. `HostileParagraph` is a paragraph of them, `HostileParagraphText` the
/// text it shows (each entity of no character as U+FFFD, the controls gone).
extern const char* const HostileParagraph;
extern const char* const HostileParagraphText;
/// The page with `HostileParagraph` first in its description and control characters (BEL and
/// ESC, raw and as entities) around its address's city, which still shows as before.
std::string WithHostileTexts(const std::string& utf8);

/// The page made `bytes` long (or left as it is when it is longer) by lines of an HTML
/// comment at the end of its content: a page as large as a site may send, which still shows
/// the same offer and compresses to a small part of its size.
std::string Padded(const std::string& page, size_t bytes);
/// The page up to its content's opening tag, then that tag repeated without the content's
/// closing comment up to `bytes`, then the end of the document: the demo's page check
/// ("<div id=\"content\">.*<!--/content-->") backtracks from each repetition over the rest.
std::string RepeatedOpenings(const std::string& page, size_t bytes);

} // namespace Pages

} // namespace Dravnel::DemoSite
