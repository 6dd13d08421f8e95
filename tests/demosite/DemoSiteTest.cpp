/*
 * Checks the demo car-offer site from outside, over HTTP requests, and compares the answers with
 * what the site object itself reports. A test fills in Options, calls StartSite, and calls
 * OpenSession before it expects catalog or detail pages, because those redirect to the start page
 * without a known session. Ask sends the session value held by the fixture, and Inflate and Listed
 * turn a compressed page into text and then into offer numbers. Many expected values come from
 * site.Generator(), whose offers follow from seed and number. Faults, session page limits and
 * added offers are state inside the site, so the order and number of requests within a test
 * matter.
 */
#include "DemoSite.h"

#include "OcrPictures.h"
#include "Pages.h"
#include "SiteClient.h"
#include "support/TempDir.h"

#include <Poco/InflatingStream.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/NetException.h>
#include <Poco/StreamCopier.h>
#include <Poco/TextConverter.h>
#include <Poco/URI.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/Windows1251Encoding.h>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

using namespace Dravnel::DemoSite;
using Poco::Net::HTTPRequest;
using Poco::Net::HTTPResponse;

namespace
{

using Answer = Dravnel::Test::SiteAnswer;

// Gives each test its own site, directory and session, so that fault queues, logs and cookies
// cannot leak from one test into another.
class DemoSiteTest : public testing::Test
{
protected:
    // Takes the options by value because it overwrites the log path with one in the test's own
    // directory. It returns void since gtest's ASSERT macros only compile in void functions; a
    // failed ASSERT leaves this helper, not the calling test.
    void StartSite(DemoSite::Options options = {})
    {
        options.requestLog = dir.File("requests.log").utf8_string();
        std::string error;
        ASSERT_TRUE(site.Start(options, error)) << error;
    }

    /// Sends one request, with the session cookie once there is one.
    Answer Ask(const std::string& target, const std::string& method = HTTPRequest::HTTP_GET,
               const std::string& body = {}, const std::string& via = {}, bool gzip = true)
    {
        // The session member is read at each call, so a test changes its identity just by
        // assigning or clearing it. While it is empty the site logs the cookie as "-".
        return Dravnel::Test::AskSite(site.Port(), {target, method, body, session, via, gzip});
    }

    // Asks for the start page and keeps the value of its "dsid" cookie for later calls of Ask.
    // Clear an old session first when a new one is wanted: the start page keeps a session it
    // knows, and the last check would also pass on the old value.
    void OpenSession()
    {
        const Answer start = Ask("/");
        ASSERT_EQ(200, start.status);
        for (const Poco::Net::HTTPCookie& cookie : start.cookies)
            if (cookie.getName() == "dsid")
                session = cookie.getValue();
        ASSERT_FALSE(session.empty());
    }

    // Unpacks a whole gzip body in memory. STREAM_GZIP makes Poco expect a gzip header instead of
    // a zlib one, so an uncompressed page must not be passed in.
    static std::string Inflate(const std::string& gzip)
    {
        std::istringstream in(gzip);
        Poco::InflatingInputStream inflate(in, Poco::InflatingStreamBuf::STREAM_GZIP);
        std::string out;
        Poco::StreamCopier::copyToString(inflate, out);
        return out;
    }

    /// The offer numbers of a catalog page, in page order.
    static std::vector<size_t> Listed(const std::string& page)
    {
        std::vector<size_t> numbers;
        const std::regex item("<div class=\"offer\" data-id=\"([0-9]+)\">");
        // The iterators refer to both the page and the regex, so the regex has to be a named
        // object that outlives the loop. Group 1 is the number in data-id.
        for (auto it = std::sregex_iterator(page.begin(), page.end(), item); it != std::sregex_iterator(); ++it)
            numbers.push_back(std::stoul((*it)[1]));
        return numbers;
    }

    // Declared before the site so that it is destroyed after it: members go in reverse order, and
    // the request log lies in this directory.
    Dravnel::Test::TempDir dir;
    DemoSite site;
    std::string session;
};

TEST_F(DemoSiteTest, CatalogAndDetailPagesNeedTheSessionCookieOfTheStartPage)
{
    StartSite();
    for (const char* target : {"/cars", "/cars?page=2", "/offer/3.html", "/offer/3/more.html"})
    {
        const Answer refused = Ask(target);
        EXPECT_EQ(302, refused.status) << target;
        EXPECT_EQ("/", refused.location) << target;
    }
    // An invented value is refused like a missing cookie, so it is the site's list of sessions
    // that counts. It is cleared again so that OpenSession cannot succeed on the leftover value.
    session = "made-up";
    EXPECT_EQ(302, Ask("/cars").status);
    session.clear();

    OpenSession();
    EXPECT_EQ(200, Ask("/cars").status);
    EXPECT_EQ(200, Ask("/offer/3.html").status);
    // A known session is kept by the start page.
    const Answer again = Ask("/");
    ASSERT_FALSE(again.cookies.empty());
    EXPECT_EQ(session, again.cookies[0].getValue());
    // Exactly one session exists: the refused requests created none, and the second visit to the
    // start page reused the first.
    EXPECT_EQ(std::vector<std::string>{session}, site.Sessions());

    const std::vector<LoggedRequest> requests = site.Requests();
    // Four refused targets, one with the invented session, the start page, two good pages and the
    // start page again make nine. Index 7 is therefore the offer page asked for with the real
    // session. A request added above shifts these numbers.
    ASSERT_EQ(9u, requests.size());
    EXPECT_EQ("GET", requests[7].method);
    EXPECT_EQ("/offer/3.html", requests[7].target);
    EXPECT_EQ("dsid=" + session, requests[7].cookie);
    const std::string log = Dravnel::Test::ReadBytes(dir.File("requests.log"));
    EXPECT_NE(std::string::npos, log.find("GET /cars cookie=- via=-\n")) << log;
    EXPECT_NE(std::string::npos, log.find("GET /offer/3.html cookie=dsid=" + session + " via=-\n")) << log;
}

// Covers the second way to get a session: the same value must appear in the site's list, in the
// redirect's query and in the cookie.
TEST_F(DemoSiteTest, TheSessionAddressRedirectsWithTheSessionInTheQuery)
{
    StartSite();
    const Answer answer = Ask("/session");
    EXPECT_EQ(302, answer.status);
    ASSERT_EQ(1u, site.Sessions().size());
    EXPECT_EQ("/welcome?a=1&sid=" + site.Sessions()[0], answer.location);
    ASSERT_FALSE(answer.cookies.empty());
    EXPECT_EQ(site.Sessions()[0], answer.cookies[0].getValue());
}

TEST_F(DemoSiteTest, CatalogListsMatchingOffersNewestFirstWithANumberedPager)
{
    DemoSite::Options options;
    options.offers = 5000;
    options.seed = 7;
    StartSite(options);
    OpenSession();

    const std::vector<size_t> all = Listed(Inflate(Ask("/cars").body));
    // A page holds 20 offers. Numbers start at 0 and the newest has the highest, so with 5000
    // offers the first page runs from 4999 down to 4980.
    ASSERT_EQ(20u, all.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(4999 - i, all[i]);

    // Repeated years, a make, a price range; the same by POST.
    const std::string query = "make=toyota&year=2005&year=2006&year=2007&price_from=5000&price_to=30000";
    const std::string first = Inflate(Ask("/cars?" + query).body);
    // The POST carries the same query as its body, and the unpacked pages must be identical, pager
    // links included.
    EXPECT_EQ(first, Inflate(Ask("/cars", HTTPRequest::HTTP_POST, query).body));
    EXPECT_EQ("POST", site.Requests().back().method);
    EXPECT_EQ(query, site.Requests().back().body);
    Filter filter;
    filter.makes = {"toyota"};
    filter.years = {2005, 2006, 2007};
    filter.priceFrom = 5000;
    filter.priceTo = 30000;
    // The generator's own search gives the reference order, so the test does not need to know how
    // many offers seed 7 yields for this filter.
    const std::vector<size_t> expected = site.Generator().Find(filter);
    // Must be an ASSERT: the iterators at begin() + 20 below are only valid with at least 20
    // matches, and a second page needs more than that.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_NE(std::string::npos, first.find("Found: " + std::to_string(expected.size())));
    EXPECT_EQ(std::vector<size_t>(expected.begin(), expected.begin() + 20), Listed(first));
    for (const size_t number : Listed(first))
    {
        const Offer offer = site.Generator().Get(number);
        EXPECT_EQ("Toyota", offer.make);
        EXPECT_TRUE(offer.year >= 2005 && offer.year <= 2007) << offer.year;
    }

    // The pager's links keep the filter and number the pages.
    const std::string pagerLink = "/cars?" + Pages::Escape(query) + "&amp;page=2";
    // The link stands in an HTML attribute, so the filter is compared in escaped form and the page
    // number follows an escaped ampersand.
    EXPECT_NE(std::string::npos, first.find("<a class=\"next\" href=\"" + pagerLink + "\">Next</a>")) << first;
    EXPECT_NE(std::string::npos, first.find("<b class=\"current\">1</b>"));
    const std::string second = Inflate(Ask("/cars?" + query + "&page=2").body);
    // The end is capped at the number of matches. With 33 matches the second page holds entries 20
    // to 32, thirteen offers; with 50 it holds entries 20 to 39.
    const std::vector<size_t> secondPage(expected.begin() + 20,
                                         expected.begin() + std::min<size_t>(40, expected.size()));
    EXPECT_EQ(secondPage, Listed(second));
    EXPECT_NE(std::string::npos, second.find("<b class=\"current\">2</b>"));

    // The two searches end differently: the one by make gives a page marked "fuzzy", the one with
    // a very high lowest price says that nothing was found.
    EXPECT_NE(std::string::npos, Inflate(Ask("/cars?make=trabant").body).find("class=\"fuzzy\""));
    EXPECT_NE(std::string::npos, Inflate(Ask("/cars?price_from=900000").body).find("Nothing found"));
}

TEST_F(DemoSiteTest, AddedOffersComeOnTopAndOffersDependOnlyOnSeedAndNumber)
{
    StartSite();
    OpenSession();
    const Offer before = site.Generator().Get(42);
    // The default site has 100 offers, numbered 0 to 99, so number 100 has no title yet. After
    // three are added the count is 103 and the newest is 102.
    EXPECT_EQ(std::string::npos, Inflate(Ask("/offer/100.html").body).find("<h1 class=\"title\">"));
    site.AddOffers(3);
    EXPECT_EQ(103u, site.OfferCount());
    const std::vector<size_t> listed = Listed(Inflate(Ask("/cars").body));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(102u, listed[0]);
    EXPECT_NE(std::string::npos, Inflate(Ask("/offer/100.html").body).find("<h1 class=\"title\">"));

    // A separate generator with the default seed 1 must give the same offer 42 even though 0 is
    // passed as its second argument. Seed 2 must give another phone number.
    OfferGenerator same(1, 0);
    const Offer again = same.Get(42);
    EXPECT_EQ(before.make + before.model + before.phone + before.published,
              again.make + again.model + again.phone + again.published);
    EXPECT_EQ(before.description, again.description);
    OfferGenerator other(2, 0);
    EXPECT_NE(before.phone, other.Get(42).phone);

    // The control address answers with the new total, here 103 + 3, followed by a line break.
    EXPECT_EQ("106\n", Ask("/control/offers?add=3").body);
}

TEST_F(DemoSiteTest, DetailPageShowsEveryFieldOfTheOffer)
{
    StartSite();
    OpenSession();
    // An offer with photos and a description long enough for every kind of paragraph, line and list item.
    size_t number = 0;
    // Photo numbers start at 0, so two photos are needed for "1.jpg" to exist. Six sections cover
    // the description indexes 0, 1 and 3 read below.
    while (site.Generator().Get(number).photos < 2 || site.Generator().Get(number).description.size() < 6)
        ++number;
    const Offer offer = site.Generator().Get(number);
    const std::string page = Inflate(Ask("/offer/" + std::to_string(number) + ".html").body);
    // Free text is compared in its escaped form. Sections 0, 1 and 3 stand for the three ways a
    // section is laid out: a paragraph, a line ending in a break, and a list item.
    for (const std::string& text :
         {Pages::Escape(offer.make), offer.model, std::to_string(offer.year), Pages::Grouped(offer.price) + " $",
          Pages::Escape(offer.city), offer.published, "<p>" + Pages::Escape(offer.description[0]) + "</p>",
          Pages::Escape(offer.description[1]) + "<br>", "<li>" + Pages::Escape(offer.description[3]) + "</li>",
          "/photo/" + std::to_string(number) + "/1.jpg", "/phone/" + std::to_string(number) + ".png"})
        EXPECT_NE(std::string::npos, page.find(text)) << text;
}

TEST_F(DemoSiteTest, PhonePicturesAreTheMasksPixelForPixelAndPhotosAreStable)
{
    StartSite();
    const Dravnel::OcrPictures::PhoneMasks masks;
    for (const size_t number : {0, 57})
    {
        const Answer answer = Ask("/phone/" + std::to_string(number) + ".png");
        ASSERT_EQ(200, answer.status);
        EXPECT_EQ("image/png", answer.contentType);
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> pixels = Dravnel::Test::ReadGreyPng(answer.body, width, height);
        // The reference is drawn here from the offer's phone text with the same masks, so no
        // picture files have to be kept with the test.
        const Dravnel::Core::SimpleOCRPicture drawn =
            Dravnel::OcrPictures::DrawText(masks, wxString::FromUTF8(site.Generator().Get(number).phone));
        // The sizes are asserted before the loop because it computes indexes from them; a picture
        // of another size would lead to reads outside the pixel buffer.
        ASSERT_EQ(drawn.GetWidth(), width);
        ASSERT_EQ(drawn.GetHeight(), height);
        // Pixels lie row by row: with a width of 80, x = 3 and y = 2 is index 163. A set bit is
        // black (0), a clear one white (255).
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(drawn.GetBit(x, y) ? 0 : 255, pixels[static_cast<size_t>(y * width + x)]) << x << "," << y;
    }

    size_t number = 0;
    while (site.Generator().Get(number).photos < 2)
        ++number;
    const std::string photo = "/photo/" + std::to_string(number) + "/";
    const Answer first = Ask(photo + "0.jpg");
    ASSERT_EQ(200, first.status);
    EXPECT_EQ("image/jpeg", first.contentType);
    // JPEG data begins with the bytes FF D8.
    EXPECT_EQ("\xff\xd8", first.body.substr(0, 2));
    EXPECT_EQ(first.body, Ask(photo + "0.jpg").body);
    EXPECT_NE(first.body, Ask(photo + "1.jpg").body);
    // Counting from 0, the number of photos is itself the first number without a photo. In the
    // same way 100 is the first offer number without a phone picture.
    EXPECT_EQ(404, Ask(photo + std::to_string(site.Generator().Get(number).photos) + ".jpg").status);
    EXPECT_EQ(404, Ask("/phone/100.png").status);
}

// Follows how faults are used up and chosen: by count, by their order within a prefix, and by the
// longest matching prefix.
TEST_F(DemoSiteTest, FaultsApplyToTheirPrefixForTheirCount)
{
    StartSite();
    OpenSession();
    struct Case
    {
        const char* name;
        Fault fault;
        int status;
        std::string location;
    };
    // With neither status nor location set, a redirect answers 302 and points at the requested
    // target itself, query included. The copies below each change only what their case needs.
    Fault redirect;
    redirect.kind = FaultKind::Redirect;
    Fault moved = redirect;
    moved.status = 301;
    moved.absolute = true;
    Fault elsewhere = redirect;
    elsewhere.location = "/cars?page=3";
    Fault notFound;
    notFound.kind = FaultKind::NotFound;
    Fault failed;
    failed.kind = FaultKind::ServerError;
    Fault forbidden;
    forbidden.kind = FaultKind::Forbidden;
    const std::string absolute = site.Address() + "/cars?page=2";
    const Case cases[] = {{"relative 302", redirect, 302, "/cars?page=2"},
                          {"absolute 301", moved, 301, absolute},
                          {"given location", elsewhere, 302, "/cars?page=3"},
                          {"404", notFound, 404, ""},
                          {"500", failed, 500, ""},
                          {"403", forbidden, 403, ""}};
    for (const Case& c : cases)
    {
        // Works on a copy because the table is const. With a count of 2 the first two requests get
        // the fault and the third gets the page, which also leaves the prefix free for the next
        // case.
        Fault twice = c.fault;
        twice.count = 2;
        site.SetFault("/cars", twice);
        for (int i = 0; i < 2; ++i)
        {
            const Answer answer = Ask("/cars?page=2");
            EXPECT_EQ(c.status, answer.status) << c.name;
            EXPECT_EQ(c.location, answer.location) << c.name;
        }
        EXPECT_EQ(200, Ask("/cars?page=2").status) << c.name;
    }

    // Faults of one prefix follow each other; other prefixes are untouched; the longest
    // prefix wins.
    Fault empty;
    empty.kind = FaultKind::EmptyBody;
    empty.count = 2;
    // SetFault starts the queue of this prefix and AddFault puts the 500 behind it, so it only
    // shows once both empty answers are spent.
    site.SetFault("/offer/", empty);
    site.AddFault("/offer/", failed);
    site.SetFault("/offer/7", notFound);
    // This request also matches "/offer/", but it must not use up one of the two empty answers,
    // which are both still expected below.
    EXPECT_EQ(404, Ask("/offer/7.html").status);
    EXPECT_EQ(200, Ask("/cars").status);
    for (int i = 0; i < 2; ++i)
    {
        const Answer answer = Ask("/offer/3.html");
        EXPECT_EQ(200, answer.status);
        EXPECT_TRUE(answer.body.empty());
    }
    EXPECT_EQ(500, Ask("/offer/3.html").status);
    // The 500 has the default count of 1 and was spent by the request before, so a page with
    // content comes back.
    EXPECT_FALSE(Ask("/offer/3.html").body.empty());

    // For ever, until cleared.
    Fault always = failed;
    // A count of 0 means no limit. The prefix "/" matches every path, and it applies to offer
    // pages again because the faults queued for "/offer/" are spent.
    always.count = 0;
    site.SetFault("/", always);
    EXPECT_EQ(500, Ask("/cars").status);
    EXPECT_EQ(500, Ask("/offer/1.html").status);
    site.ClearFaults();
    EXPECT_EQ(200, Ask("/cars").status);
}

TEST_F(DemoSiteTest, ForbiddenThroughANamedProxyOnlyAnswers403ToThatProxy)
{
    StartSite();
    OpenSession();
    Fault banned;
    banned.kind = FaultKind::Forbidden;
    banned.proxyName = "proxyA";
    site.SetFault("/offer/", banned);
    // Requests without the named proxy pass and do not spend the fault: two go through first, the
    // next one by proxyA still gets the 403, and after that proxyA passes too.
    EXPECT_EQ(200, Ask("/offer/1.html").status);
    EXPECT_EQ(200, Ask("/offer/1.html", HTTPRequest::HTTP_GET, {}, "1.1 proxyB (tinyproxy/1.11.1)").status);
    EXPECT_EQ(403, Ask("/offer/1.html", HTTPRequest::HTTP_GET, {}, "1.1 proxyA (tinyproxy/1.11.1)").status);
    EXPECT_EQ(200, Ask("/offer/1.html", HTTPRequest::HTTP_GET, {}, "1.1 proxyA (tinyproxy/1.11.1)").status);
    EXPECT_EQ("1.1 proxyA (tinyproxy/1.11.1)", site.Requests().back().via);
}

TEST_F(DemoSiteTest, BodyFaultsAndEncodings)
{
    DemoSite::Options options;
    options.charset = "windows-1251";
    StartSite(options);
    OpenSession();

    // The page in its declared one-byte charset, compressed or not.
    const Answer plain = Ask("/offer/0.html", HTTPRequest::HTTP_GET, {}, {}, false);
    EXPECT_EQ("text/html; charset=windows-1251", plain.contentType);
    EXPECT_TRUE(plain.encoding.empty());
    std::string utf8;
    Poco::UTF8Encoding to;
    Poco::Windows1251Encoding from;
    Poco::TextConverter(from, to).convert(plain.body, utf8);
    EXPECT_NE(std::string::npos, utf8.find(Pages::Escape(site.Generator().Get(0).city)));
    const Answer gzip = Ask("/offer/0.html");
    EXPECT_EQ("gzip", gzip.encoding);
    EXPECT_EQ(plain.body, Inflate(gzip.body));
    // From here on the site sends plain bodies even though Ask still accepts gzip, so the bodies
    // below are compared without Inflate.
    site.SetGzip(false);
    EXPECT_EQ(plain.body, Ask("/offer/0.html").body);

    Fault wrong;
    // The body is UTF-8 while the header names another charset: the site's own by default, or the
    // one given in the fault.
    wrong.kind = FaultKind::WrongCharset;
    site.SetFault("/offer/", wrong);
    const Answer unlike = Ask("/offer/0.html");
    EXPECT_EQ("text/html; charset=windows-1251", unlike.contentType);
    EXPECT_EQ(utf8, unlike.body);
    wrong.charset = "koi8-r";
    site.SetFault("/offer/", wrong);
    const Answer named = Ask("/offer/0.html");
    EXPECT_EQ("text/html; charset=koi8-r", named.contentType);
    EXPECT_EQ(utf8, named.body);

    Fault truncated;
    truncated.kind = FaultKind::TruncatedGzip;
    site.SetFault("/offer/", truncated);
    // The fault sends gzip although compression is switched off and the client did not ask for it.
    // The body is the first half of the full stream, rounded down: 2001 bytes would become 1000.
    const Answer cut = Ask("/offer/0.html", HTTPRequest::HTTP_GET, {}, {}, false);
    EXPECT_EQ("gzip", cut.encoding);
    EXPECT_EQ(gzip.body.size() / 2, cut.body.size());
    // Half a stream inflates to less than the page, or not at all.
    std::string partial;
    try
    {
        // If Inflate throws, the assignment never happens and partial stays empty, so the size
        // check below holds for both outcomes.
        partial = Inflate(cut.body);
    }
    catch (const Poco::Exception&)
    {
    }
    EXPECT_LT(partial.size(), plain.body.size());

    Fault huge;
    huge.kind = FaultKind::HugePage;
    // An odd size shows that the page is filled to the exact byte. The ending must still be there:
    // "</html>" and a line break are the 8 bytes compared.
    huge.hugeBytes = 3 * 1000 * 1000 + 7;
    site.SetFault("/offer/", huge);
    const Answer big = Ask("/offer/0.html");
    EXPECT_EQ(huge.hugeBytes, big.body.size());
    EXPECT_EQ("</html>\n", big.body.substr(big.body.size() - 8));

    Fault dropped;
    dropped.kind = FaultKind::Drop;
    site.SetFault("/offer/", dropped);
    // A dropped connection gives no status to look at, so Ask throws. The fault is then spent and
    // the next request succeeds.
    EXPECT_THROW(Ask("/offer/0.html"), Poco::Net::NetException);
    EXPECT_EQ(200, Ask("/offer/0.html").status);
}

TEST_F(DemoSiteTest, TextFaultsWriteBytesAndEntitiesReadersMustGetThrough)
{
    DemoSite::Options options;
    options.charset = "windows-1251";
    // Without compression the bodies can be searched and compared byte by byte.
    options.gzip = false;
    StartSite(options);
    OpenSession();
    const std::string plain = Ask("/cars").body;
    const size_t heading = plain.find("</h1>");
    ASSERT_NE(std::string::npos, heading);

    // A byte windows-1251 leaves undefined, in the heading.
    Fault undefined;
    undefined.kind = FaultKind::UndefinedByte;
    site.SetFault("/cars", undefined);
    std::string expected = plain;
    // The byte goes directly before the closing tag; everything else must equal the page fetched
    // before the fault was set.
    expected.insert(heading, "\x98");
    EXPECT_EQ(expected, Ask("/cars").body);

    // An ASCII page (the Cyrillic cities as entities) with a seller's Latin-1 text after the
    // heading.
    Fault latin1;
    latin1.kind = FaultKind::Latin1Text;
    site.SetFault("/cars", latin1);
    const std::string ascii = Ask("/cars").body;
    const std::string seller = "<p class=\"seller\">" + std::string(Pages::Latin1SellerText) + "</p>";
    const size_t note = ascii.find(seller);
    ASSERT_NE(std::string::npos, note);
    std::string rest = ascii;
    // The seller's text is the only part allowed to hold bytes above 0x7F, so it is cut out before
    // the rest is tested for pure ASCII.
    rest.erase(note, seller.size());
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_NE(std::string::npos, rest.find("&#1052;")); // the "M" of a Cyrillic city

    // Entities of no character and control characters in a detail page's description and
    // around its city.
    Fault hostile;
    hostile.kind = FaultKind::HostileText;
    site.SetFault("/offer/", hostile);
    std::string detail;
    Poco::UTF8Encoding to;
    Poco::Windows1251Encoding from;
    Poco::TextConverter(from, to).convert(Ask("/offer/3.html").body, detail);
    EXPECT_NE(std::string::npos, detail.find(std::string("<div class=\"description\">") + Pages::HostileParagraph));
    // The control characters are expected both raw and as entities, on both sides of the city. A
    // hex escape swallows every hex digit after it, so the character following one must not be a
    // digit or a letter from a to f.
    EXPECT_NE(std::string::npos, detail.find("<div class=\"addr\"><b>\x07\x1b&#7;" +
                                             Pages::Escape(site.Generator().Get(3).city) + "&#27;\x07</b>"));
}

TEST_F(DemoSiteTest, SlowAnswersWaitAndStopCutsThemShort)
{
    StartSite();
    Fault slow;
    slow.kind = FaultKind::Slow;
    slow.delayMs = 300;
    site.SetFault("/", slow);
    Poco::Net::HTTPClientSession client("127.0.0.1", site.Port());
    // Timespan takes seconds and microseconds, so this is 100 ms, well under the fault's 300 ms,
    // and receiving has to time out.
    client.setTimeout(Poco::Timespan(0, 100 * 1000));
    HTTPRequest request(HTTPRequest::HTTP_GET, "/", HTTPRequest::HTTP_1_1);
    client.sendRequest(request);
    HTTPResponse response;
    EXPECT_THROW(client.receiveResponse(response), Poco::TimeoutException);

    slow.delayMs = 60 * 1000;
    site.SetFault("/", slow);
    Poco::Net::HTTPClientSession waiting("127.0.0.1", site.Port());
    // Only sends and never reads the answer, so the site is still busy with the one-minute delay
    // when Stop is called.
    waiting.sendRequest(request);
    // Stop must not wait a minute for the slow answer.
    const auto started = std::chrono::steady_clock::now();
    site.Stop();
    // The limit is half the delay: generous for a slow machine, yet impossible to meet if Stop
    // waited for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST_F(DemoSiteTest, TheControlAddressSwitchesFaultsGzipAndOffers)
{
    StartSite();
    OpenSession();
    struct Case
    {
        std::string target;
        int status;
    };
    // Bad input is answered with 400: a prefix without its leading slash, an unknown kind, a delay
    // that is no number, a negative number of offers and an unknown control address.
    const Case refused[] = {{"/control/fault?prefix=cars&kind=servererror", 400},
                            {"/control/fault?prefix=/cars&kind=exploded", 400},
                            {"/control/fault?prefix=/cars&kind=slow&delay=soon", 400},
                            {"/control/offers?add=-4", 400},
                            {"/control/nothing", 400}};
    for (const Case& c : refused)
        EXPECT_EQ(c.status, Ask(c.target).status) << c.target;

    // The location is percent-encoded in the query and must come out decoded in the redirect.
    EXPECT_EQ(200,
              Ask("/control/fault?prefix=/cars&kind=redirect&status=301&location=%2Foffer%2F1.html&count=1").status);
    const Answer moved = Ask("/cars");
    EXPECT_EQ(301, moved.status);
    EXPECT_EQ("/offer/1.html", moved.location);
    EXPECT_EQ(200, Ask("/control/fault", HTTPRequest::HTTP_POST, "prefix=/cars&kind=notfound&count=0").status);
    EXPECT_EQ(404, Ask("/cars").status);
    // mode=add queues the 500 behind a 404 that never runs out, so the 404 keeps coming. Without
    // that mode the new fault would take its place.
    EXPECT_EQ(200, Ask("/control/fault?prefix=/cars&kind=servererror&mode=add").status);
    EXPECT_EQ(404, Ask("/cars").status);
    EXPECT_EQ(200, Ask("/control/clear").status);
    EXPECT_EQ(200, Ask("/cars").status);

    EXPECT_EQ("gzip", Ask("/cars").encoding);
    EXPECT_EQ(200, Ask("/control/gzip?on=0").status);
    EXPECT_EQ("", Ask("/cars").encoding);

    const std::string log = Ask("/control/requests").body;
    // Control requests are logged like page requests, with their query and the session cookie that
    // Ask sends along.
    EXPECT_NE(std::string::npos, log.find("GET /control/gzip?on=0 cookie=dsid=" + session + " via=-\n")) << log;
}

} // namespace

namespace
{

// Runs on one site with all variations switched on. The page counts in the second half depend on
// every request made before them, so a request added in between moves the point where offers
// appear and the session ends.
TEST_F(DemoSiteTest, VariedOffersTheirPagesAndTheSessionThatExpires)
{
    DemoSite::Options options;
    options.offers = 120;
    options.seed = 3;
    // Offer times are laid out relative to the current time, which the search for an offer from
    // yesterday relies on.
    options.Vary(static_cast<int64_t>(std::time(nullptr)));
    options.sessionPages = 6;
    options.addAfterCatalogPages = 2;
    options.addedOffers = 4;
    StartSite(options);
    // A reference, not a copy: its Count() later shows the offers the site adds by itself.
    const OfferGenerator& offers = site.Generator();

    // Prices in two currencies, times in every hour and on several days, entities in the
    // descriptions, and photo links in three forms, each naming a photo the site serves.
    std::set<std::string> currencies;
    std::set<std::string> days;
    std::set<int> hours;
    bool entities = false;
    std::set<std::string> linkForms;
    int64_t previous = 0;
    for (size_t number = 0; number < offers.Count(); ++number)
    {
        const Offer offer = offers.Get(number);
        currencies.insert(offer.currency);
        // The first ten characters of the published text are the day, and the hour is the two
        // characters from index 11.
        days.insert(offer.published.substr(0, 10));
        hours.insert(std::stoi(offer.published.substr(11, 2)));
        // Strict comparison, so two offers with the same time would fail as well.
        EXPECT_LT(previous, offer.publishedTime) << "offers are published in their order";
        EXPECT_LT(offer.publishedTime, options.variety.recentUntil);
        previous = offer.publishedTime;
        for (const std::string& section : offer.description)
            entities = entities || Pages::Escape(section).find("&#39;") != std::string::npos;
        for (int k = 0; k < offer.photos; ++k)
        {
            const std::string link = Pages::PhotoLink(offer, k, site.PageStyle(), true);
            linkForms.insert(link.substr(0, 3));
            const std::string path = "/photo/" + std::to_string(number) + "/" + std::to_string(k) + ".jpg";
            // Resolves the link as a browser would on an offer page: "../photo/5/0.jpg" seen from
            // "/offer/1.html" becomes "/photo/5/0.jpg". Comparing only the path makes all three
            // forms alike.
            EXPECT_EQ(path, Poco::URI(Poco::URI(site.Address() + "/offer/1.html"), link).getPath()) << link;
        }
    }
    EXPECT_EQ((std::set<std::string>{"EUR", "USD"}), currencies);
    EXPECT_GE(days.size(), 3u);
    EXPECT_EQ(24u, hours.size());
    EXPECT_TRUE(entities);
    EXPECT_EQ((std::set<std::string>{"htt", "../", "/ph"}), linkForms);

    OpenSession();
    const std::string first = Inflate(Ask("/cars").body);
    EXPECT_NE(std::string::npos, first.find(" &euro;</span>")) << first;
    EXPECT_NE(std::string::npos, first.find(" $</span>")) << first;
    // Catalog thumbnails need no "../", because "/cars" lies at the top level and "photo/"
    // resolves to "/photo/" from there.
    EXPECT_NE(std::string::npos, first.find("<img class=\"thumb\" src=\"photo/")) << first;
    // Yesterday's offers say so, with their time of day.
    size_t yesterday = offers.Count();
    // Searches from the newest offer down; compare returns 0 on a match, which ends the loop with
    // yesterday already at the right number. With no match the counter wraps below zero to a huge
    // value, which the ASSERT after the loop catches.
    while (yesterday-- > 0 && Pages::DateText(offers.Get(yesterday), site.PageStyle()).compare(0, 10, "yesterday "))
    {
    }
    ASSERT_LT(yesterday, offers.Count());
    const std::string detail = Inflate(Ask("/offer/" + std::to_string(yesterday) + ".html").body);
    EXPECT_NE(std::string::npos, detail.find("Published: yesterday " + offers.Get(yesterday).published.substr(11)))
        << detail;

    // The second catalog page brought four new offers on top; the sixth page the session
    // served was its last.
    EXPECT_EQ(200, Ask("/cars?page=2").status);
    EXPECT_EQ(124u, site.OfferCount());
    EXPECT_EQ(124u, offers.Count());
    EXPECT_EQ(200, Ask("/offer/3.html").status);
    EXPECT_EQ(200, Ask("/offer/3/more.html").status);
    EXPECT_EQ(200, Ask("/offer/4.html").status);
    const Answer expired = Ask("/offer/5.html");
    EXPECT_EQ(302, expired.status);
    EXPECT_EQ("/", expired.location);
    EXPECT_EQ(302, Ask("/cars").status);
    // The expired session is dropped so that the start page hands out a new one. The site's list
    // still holds the old one, hence two sessions.
    session.clear();
    OpenSession();
    EXPECT_EQ(2u, site.Sessions().size());
    EXPECT_EQ(200, Ask("/offer/5.html").status);
    EXPECT_EQ(124u, site.OfferCount()) << "offers are added once";
}

} // namespace
