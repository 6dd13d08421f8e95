/*
 * Serves the second classifieds site over HTTP: a handler turns a request's path and cookie into a
 * page, a photo or a phone picture, and the site object behind it holds what requests share. Start
 * prepares options, offers and phone masks before a socket opens, because the handlers' threads
 * read these without a lock. A request passes through routing, then the session check, then
 * rendering and sending, and its status and target are logged last. The session tables and the log
 * change under one mutex, while the photo hold and its counters are atomics.
 */
#include "SecondSite.h"

#include "OcrPictures.h"
#include "Pages.h"
#include "Pictures.h"
#include "SecondPages.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPCookie.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/NumberParser.h>
#include <Poco/URI.h>
#include <algorithm>
#include <ctime>

namespace Dravnel::SecondSite
{

namespace
{

// Given to the site's server and to the photo host alike. A held photo keeps its thread for the
// whole wait.
constexpr int PoolThreads = 8;

using Poco::Net::HTTPResponse;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so the fixed substr offsets in Route are
    // reached only on paths long enough for them.
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// Reads the number at the start of `text`, and what follows it into `rest`; false without
/// digits there.
bool NumberAt(const std::string& text, size_t& number, std::string& rest)
{
    const size_t digits = text.find_first_not_of("0123456789");
    const size_t length = digits == std::string::npos ? text.size() : digits;
    // Twelve digits always fit the 64 bits of stoull, so a long number in an address is turned
    // down here instead of throwing. On false, `number` and `rest` keep their old values.
    if (length == 0 || length > 12)
        return false;
    number = static_cast<size_t>(std::stoull(text.substr(0, length)));
    rest = text.substr(length);
    return true;
}

// Answers the same paths on the site's port and on the photo host's, since both servers build this
// handler around the same site.
class PageHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit PageHandler(SecondSite& site) : m_site(site) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        try
        {
            // The status is known only after Route has sent the answer, so a client can hold its
            // answer a moment before Requests() lists it.
            const int status = Route(request, response);
            m_site.Record(status, request.getURI());
        }
        catch (const Poco::Exception&)
        {
            // The client went away in the middle of an answer.
        }
    }

private:
    int Route(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        Poco::URI uri;
        try
        {
            // Caught here and not in handleRequest, whose catch sends nothing: a malformed target
            // still gets an answer, and its 400 is logged.
            uri = Poco::URI(request.getURI());
        }
        catch (const Poco::SyntaxException&)
        {
            return Send(response, HTTPResponse::HTTP_BAD_REQUEST, "bad request target", "text/plain; charset=utf-8");
        }
        const std::string path = uri.getPath();
        const DemoSite::OfferGenerator& offers = m_site.Generator();
        const std::string html = "text/html; charset=utf-8";
        size_t number = 0;
        size_t k = 0;
        std::string rest;
        Poco::Net::NameValueCollection cookies;
        request.getCookies(cookies);
        const std::string session = cookies.get("msid", "");
        if (path == "/")
        {
            Poco::Net::HTTPCookie cookie("msid", m_site.StartSession(session));
            cookie.setPath("/");
            response.addCookie(cookie);
            return Send(response, HTTPResponse::HTTP_OK, SecondPages::Start(), html);
        }
        // Taken once per request, so that all links of one page name the same photo host even if
        // it moves meanwhile.
        const DemoSite::Pages::Style links = m_site.Links();
        if (path == "/gebraucht/liste")
        {
            if (!m_site.UseSession(session, false))
                return ToStart(response);
            const SecondPages::CatalogRequest catalog = CatalogRequestOf(uri);
            std::string page = SecondPages::Catalog(offers, catalog, m_site.Settings().pageSize, Now(), links);
            // Page numbers start at 1, so a setting of 0 matches none. The text goes in after
            // rendering, as raw bytes, and 5 is the length of the closing tag it follows.
            if (catalog.page == m_site.Settings().latin1Page)
                page.insert(page.find("</h1>") + 5,
                            "\n<p class=\"haendler\">" + std::string(DemoSite::Pages::Latin1SellerText) + "</p>");
            return Send(response, HTTPResponse::HTTP_OK, page, html);
        }
        // For "/gebraucht/inserat/7/ausstattung" the number is 7 and the rest "/ausstattung"; 19
        // is the prefix's length. The offer's existence is tested before UseSession, so an unknown
        // one ends in the 404 below without using up a page of the session.
        if (StartsWith(path, "/gebraucht/inserat/") && NumberAt(path.substr(19), number, rest) &&
            number < offers.Count() && (rest.empty() || rest == "/ausstattung"))
        {
            if (!m_site.UseSession(session, false))
                return ToStart(response);
            if (rest.empty() && m_site.Settings().hostileOffers.count(number) > 0)
                return Send(response, HTTPResponse::HTTP_OK,
                            SecondPages::WithHostileTexts(SecondPages::Detail(offers, number, Now(), links)), html);
            if (rest.empty())
                return Send(response, HTTPResponse::HTTP_OK, SecondPages::Detail(offers, number, Now(), links), html);
            return Send(response, HTTPResponse::HTTP_OK, SecondPages::Equipment(offers, number), html);
        }
        // For "/gebraucht/bilder/3/1.jpg" the first call leaves "/1.jpg" in `rest`, the second
        // reads k = 1 and leaves ".jpg". The order matters: the number must be known to be below
        // Count() before Get() is asked for the offer's photos.
        if (StartsWith(path, "/gebraucht/bilder/") && NumberAt(path.substr(18), number, rest) &&
            number < offers.Count() && StartsWith(rest, "/") && NumberAt(rest.substr(1), k, rest) && rest == ".jpg" &&
            k < static_cast<size_t>(offers.Get(number).photos))
        {
            // The result is ignored: the photo is answered however the wait ended. The session is
            // looked at only afterwards, so one that expired during the wait counts as expired.
            m_site.HoldPhoto();
            if (!m_site.UseSession(session, true))
                return Send(response, HTTPResponse::HTTP_FORBIDDEN, SecondPages::NotFound(), html);
            return Send(response, HTTPResponse::HTTP_OK,
                        DemoSite::Pictures::Photo(offers.Seed(), number, static_cast<int>(k)), "image/jpeg");
        }
        if (StartsWith(path, "/gebraucht/tel/") && NumberAt(path.substr(15), number, rest) && rest == ".png" &&
            number < offers.Count())
        {
            if (!m_site.UseSession(session, true))
                return Send(response, HTTPResponse::HTTP_FORBIDDEN, SecondPages::NotFound(), html);
            return Send(response, HTTPResponse::HTTP_OK,
                        DemoSite::Pictures::Phone(m_site.Masks(), offers.Get(number).phone), "image/png");
        }
        return Send(response, HTTPResponse::HTTP_NOT_FOUND, SecondPages::NotFound(), html);
    }

    /// A page asked in a session the site no longer knows goes to the start page.
    static int ToStart(Poco::Net::HTTPServerResponse& response)
    {
        response.setStatusAndReason(HTTPResponse::HTTP_FOUND);
        response.set("Location", "/");
        response.setContentLength(0);
        response.send();
        return static_cast<int>(HTTPResponse::HTTP_FOUND);
    }

    /// "heute" and "gestern" are the days of the moment the page is made, as on a real site.
    static int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

    static SecondPages::CatalogRequest CatalogRequestOf(const Poco::URI& uri)
    {
        Poco::Net::HTMLForm form;
        // The raw query is needed because the form does the decoding itself; an encoded "&" inside
        // a value would otherwise split it.
        form.read(uri.getRawQuery());
        SecondPages::CatalogRequest catalog;
        // Serves only to encode the accepted filters again. Values outside the generator's lists
        // never get into it, so they can't reach the pager's links.
        Poco::URI pager("/");
        const auto known = [](const std::vector<std::string>& list, const std::string& value)
        { return std::find(list.begin(), list.end(), value) != list.end(); };
        // Repeated filters add up, while of several valid "seite" values the last one wins. The
        // page has no upper bound here.
        for (const auto& [name, value] : form)
        {
            bool used = true;
            int page = 0;
            if (name == "marke" && known(DemoSite::OfferGenerator::Makes(), value))
                catalog.filter.makes.insert(value);
            else if (name == "modell" && known(DemoSite::OfferGenerator::Models(), value))
                catalog.filter.models.insert(value);
            else if (name == "kraftstoff" && known(DemoSite::OfferGenerator::Fuels(), value))
                catalog.filter.fuels.insert(value);
            else if (name == "seite" && Poco::NumberParser::tryParse(value, page) && page > 0)
                catalog.page = static_cast<size_t>(page);
            else
                used = false;
            if (used && name != "seite")
                pager.addQueryParameter(name, value);
        }
        // An attribute value: "&" between the parameters is written "&amp;".
        for (const char c : pager.getRawQuery())
            catalog.query += c == '&' ? std::string("&amp;") : std::string(1, c);
        return catalog;
    }

    static int Send(Poco::Net::HTTPServerResponse& response, HTTPResponse::HTTPStatus status, const std::string& body,
                    const std::string& type)
    {
        response.setStatusAndReason(status);
        response.setContentType(type);
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        // Written by length and not as a C string, because pictures contain zero bytes.
        response.send().write(body.data(), static_cast<std::streamsize>(body.size()));
        return static_cast<int>(status);
    }

    SecondSite& m_site;
};

} // namespace

// Defined here, like the destructor, because the header only declares PhoneMasks and the
// unique_ptr needs the whole type.
SecondSite::SecondSite() = default;

// The handlers' threads use members that are destroyed before the servers, such as the mutex and
// the session tables, so serving must end before any member goes.
SecondSite::~SecondSite() { Stop(); }

bool SecondSite::Start(const Options& options, std::string& error)
{
    m_options = options;
    if (m_options.pageSize == 0)
        m_options.pageSize = 8;
    m_now = static_cast<int64_t>(std::time(nullptr));
    DemoSite::Variety variety;
    variety.twoCurrencies = true;
    variety.richTexts = true;
    variety.recentUntil = options.until != 0 ? options.until : m_now;
    // Two hours and ten minutes apart: a few dozen offers reach back over the days before
    // yesterday, so that every form of date occurs.
    variety.recentStep = 130 * 60;
    m_generator.Reset(options.seed, options.offers);
    m_generator.SetVariety(variety);
    m_masks = std::make_unique<OcrPictures::PhoneMasks>();
    // The phone pictures are drawn from these masks, so the site doesn't start without them.
    if (m_masks->Masks().IsEmpty())
    {
        error = "no phone masks in '" + OcrPictures::PhoneMasks::DefaultFile() + "'";
        return false;
    }
    try
    {
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", options.port), 64);
        // Read back from the socket, since with port 0 the system picks the number.
        m_port = socket.address().port();
        // The server takes ownership of the factory, so it isn't deleted here.
        m_server.Start(new StandIn::HandlerFactoryFor<PageHandler, SecondSite>(*this), socket, PoolThreads);
        // If the photo host fails to start, the result is false while the site's own server
        // already runs; Stop or the destructor ends it.
        return !options.photoHost ||
               m_photoServer.Start([this] { return new StandIn::HandlerFactoryFor<PageHandler, SecondSite>(*this); },
                                   PoolThreads, error);
    }
    catch (const Poco::Exception& e)
    {
        error = e.displayText();
    }
    return false;
}

void SecondSite::Stop()
{
    // The site's server first: its stop ends the answers held on the photo host too.
    m_server.Stop();
    m_photoServer.Stop();
}

std::string SecondSite::Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::string SecondSite::PhotoAddress() const
{
    // Read once, as a move may change the port between the test and the use. 0 means no photo
    // host, and the empty address tells the pages to link photos relative.
    const unsigned short port = m_photoServer.Port();
    return port == 0 ? std::string() : "http://127.0.0.1:" + std::to_string(port);
}

bool SecondSite::MovePhotoHost(std::string& error) { return m_photoServer.Move(error); }

void SecondSite::HoldPhotos(bool on) { m_holdPhotos = on; }

bool SecondSite::HoldPhoto()
{
    if (!m_holdPhotos.load())
        return true;
    // Counted before the wait, so a caller watching HeldPhotos() sees the request while it is
    // still held.
    ++m_heldPhotos;
    constexpr int Step = 50;
    const unsigned moves = m_photoServer.Moves();
    // Waits in steps of 50 ms, at most 600 of them, so a release or a move is noticed within about
    // one step. Wait() returns false once the server is stopping. Comparing with the count of
    // moves taken before the loop also catches a move made between two steps.
    for (int waited = 0; waited < 30000 && m_holdPhotos.load(); waited += Step)
        if (!m_server.Wait(Step) || m_photoServer.Moves() != moves)
            return false;
    return true;
}

DemoSite::Pages::Style SecondSite::Links() const
{
    DemoSite::Pages::Style links;
    links.photoAddress = PhotoAddress();
    links.longAddressEvery = m_options.longAddressEvery;
    return links;
}

std::vector<std::string> SecondSite::Sessions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sessions;
}

std::string SecondSite::StartSession(const std::string& known)
{
    // This one session isn't entered in the tables, so Sessions() stays empty.
    if (m_options.sessionPages == 0)
        return "M" + std::to_string(m_options.seed);
    std::lock_guard<std::mutex> guard(m_lock);
    // An expired session has left this map, so its client gets a new one. A known one keeps its
    // count: visiting the start page doesn't renew it.
    if (m_sessionUses.count(known))
        return known;
    // With seed 1 the values run "M1x1", "M1x2" and so on. m_sessions never shrinks, so no value
    // is handed out twice.
    const std::string session = "M" + std::to_string(m_options.seed) + "x" + std::to_string(m_sessions.size() + 1);
    m_sessions.push_back(session);
    m_sessionUses[session] = 0;
    return session;
}

bool SecondSite::UseSession(const std::string& session, bool file)
{
    if (m_options.sessionPages == 0 || (file && !m_options.refuseExpiredFiles))
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto known = m_sessionUses.find(session);
    bool served = true;
    // With sessionPages = 3, uses one to three are served; the fourth raises the count to 4, moves
    // the session to the expired set and is refused, as are later ones. A session in neither
    // table, such as an empty one, is served without counting.
    if (m_expiredSessions.count(session))
        served = false;
    else if (known != m_sessionUses.end() && ++known->second > m_options.sessionPages)
    {
        m_sessionUses.erase(known);
        m_expiredSessions.insert(session);
        served = false;
    }
    if (!served && file)
        ++m_refusedFiles;
    return served;
}

std::vector<std::string> SecondSite::Requests() const
{
    // The copy is made under the lock because the handlers' threads may be appending meanwhile.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void SecondSite::Record(int status, const std::string& target)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The target keeps its query, as in "200 /gebraucht/liste?seite=2". Entries stand in the order
    // the answers finished.
    m_requests.push_back(std::to_string(status) + " " + target);
}

} // namespace Dravnel::SecondSite
