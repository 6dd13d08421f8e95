#include "DemoSite.h"

#include "OcrPictures.h"
#include "Pages.h"
#include "Pictures.h"
#include "SiteControl.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPCookie.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/NumberParser.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>
#include <Poco/TextConverter.h>
#include <Poco/URI.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/Windows1251Encoding.h>
#include <algorithm>
#include <sstream>

namespace Dravnel::DemoSite
{

namespace
{

// Handed out by SetSessionCookies and read back by HasSession and RefusedFile, so the name has to
// be the same in all three.
const char* const SessionCookie = "dsid";
constexpr int PoolThreads = 16;

using Poco::Net::HTTPResponse;

// A text shorter than the prefix compares unequal, and an empty prefix matches any text, so a
// fault set for the empty prefix meets every target.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsCp1251(const std::string& charset) { return Poco::icompare(charset, "windows-1251") == 0; }

/// The page's UTF-8 text in the named charset (windows-1251, or UTF-8 for any other name).
std::string Encode(const std::string& utf8, bool cp1251)
{
    if (!cp1251)
        return utf8;
    Poco::UTF8Encoding from;
    Poco::Windows1251Encoding to;
    // A character that windows-1251 does not have comes out as a question mark, the converter's
    // default replacement.
    Poco::TextConverter converter(from, to);
    std::string out;
    converter.convert(utf8, out);
    return out;
}

std::string Gzip(const std::string& data)
{
    std::ostringstream out;
    Poco::DeflatingOutputStream deflate(out, Poco::DeflatingStreamBuf::STREAM_GZIP);
    deflate.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing writes the last compressed block and the gzip trailer; without it the string taken
    // below would be an incomplete stream.
    deflate.close();
    return out.str();
}

/// Parses "/<prefix><number><suffix>"; false when the middle is not a number.
bool NumberBetween(const std::string& path, const std::string& prefix, const std::string& suffix, size_t& number)
{
    // The length test keeps prefix and suffix from sharing characters, which would make the length
    // of the middle wrap around below zero.
    if (!StartsWith(path, prefix) || path.size() < prefix.size() + suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // For "/offer/12.html" with "/offer/" and ".html" this is 14 - 7 - 5 = 2 characters, "12". For
    // "/offer/12/more.html" it is "12/more", which the digit test refuses, so Route goes on to its
    // next pattern.
    const std::string middle = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    // Twelve digits at most, so that std::stoull cannot overflow and throw. Leading zeros pass:
    // "007" is 7.
    if (middle.empty() || middle.find_first_not_of("0123456789") != std::string::npos || middle.size() > 12)
        return false;
    number = static_cast<size_t>(std::stoull(middle));
    return true;
}

// Answers one request. The server makes a new handler for each request, so the fault and gzip
// members below describe this request alone and need no lock; what requests share is reached
// through m_site.
class PageHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit PageHandler(DemoSite& site) : m_site(site) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        try
        {
            Handle(request, response);
        }
        catch (const Poco::Exception&)
        {
            // The client went away in the middle of an answer: nothing to tell anybody.
        }
    }

private:
    void Handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        LoggedRequest logged;
        logged.method = request.getMethod();
        logged.target = request.getURI();
        logged.cookie = request.get("Cookie", "");
        logged.via = request.get("Via", "");
        // The body is read for a POST alone; for other methods it stays empty, and Route then
        // takes the form fields from the query.
        if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_POST)
            Poco::StreamCopier::copyToString(request.stream(), logged.body);
        // Recorded before the target is parsed or a fault is chosen, so the log also holds
        // malformed targets, control requests and requests that a fault leaves without an answer.
        m_site.Record(logged);
        m_acceptsGzip = request.get("Accept-Encoding", "").find("gzip") != std::string::npos;

        Poco::URI uri;
        try
        {
            uri = Poco::URI(logged.target);
        }
        catch (const Poco::SyntaxException&)
        {
            SendText(response, HTTPResponse::HTTP_BAD_REQUEST, "bad request target");
            return;
        }
        const std::string path = uri.getPath();
        // Control paths come before the faults: a fault with a prefix as short as "/" can neither
        // block the control requests that would clear it nor be used up by them.
        if (StartsWith(path, "/control/"))
        {
            const ControlAnswer answer = Control(m_site, path, uri.getRawQuery(), logged.body);
            SendText(response, answer.ok ? HTTPResponse::HTTP_OK : HTTPResponse::HTTP_BAD_REQUEST, answer.text);
            return;
        }
        // Faults are matched against the raw target with its query, so a prefix such as
        // "/cars?page=2" can pick out one page; the routes below compare the decoded path without
        // the query.
        if (m_site.TakeFault(logged.target, logged.via, m_fault))
        {
            // Set before ApplyFault, because SendPage looks at this flag to decide whether to
            // alter the page it sends.
            m_faulty = true;
            if (ApplyFault(response, logged.target))
                return;
        }
        Route(request, response, uri, path, logged.body);
    }

    /// True when the fault answered the request; false when the normal answer follows.
    bool ApplyFault(Poco::Net::HTTPServerResponse& response, const std::string& target)
    {
        switch (m_fault.kind)
        {
        case FaultKind::Slow:
            // The result is ignored: when the wait is cut short by a stop or a move of the photo
            // host, the normal answer is still tried. Clearing the flag afterwards keeps SendPage
            // on its ordinary path.
            m_site.Wait(m_fault.delayMs);
            m_faulty = false;
            return false;
        case FaultKind::Redirect:
        {
            std::string location = m_fault.location;
            // Without a location the request is sent back to its own target. With a count of 1 the
            // client's second try gets the normal answer; with a count of 0 the fault stays and
            // the client goes round in a loop.
            if (location.empty())
                location = m_fault.absolute ? m_site.Address() + target : target;
            // Any status other than 301 is sent as 302.
            response.setStatusAndReason(m_fault.status == 301 ? HTTPResponse::HTTP_MOVED_PERMANENTLY
                                                              : HTTPResponse::HTTP_FOUND);
            response.set("Location", location);
            response.setContentLength(0);
            response.send();
            return true;
        }
        case FaultKind::Forbidden:
            SendPage(response, HTTPResponse::HTTP_FORBIDDEN, Pages::NotFound(m_site.Settings().charset));
            return true;
        case FaultKind::NotFound:
            SendPage(response, HTTPResponse::HTTP_NOT_FOUND, Pages::NotFound(m_site.Settings().charset));
            return true;
        case FaultKind::ServerError:
            SendText(response, HTTPResponse::HTTP_INTERNAL_SERVER_ERROR, "failed on purpose");
            return true;
        case FaultKind::EmptyBody:
            response.setStatusAndReason(HTTPResponse::HTTP_OK);
            response.setContentType("text/html; charset=" + m_site.Settings().charset);
            response.setContentLength(0);
            response.send();
            return true;
        case FaultKind::HugePage:
            SendHuge(response, m_fault.hugeBytes);
            return true;
        case FaultKind::Drop:
            // No answer at all: the server closes the connection when the handler returns.
            response.setKeepAlive(false);
            return true;
        // These kinds leave m_faulty set for SendPage. A picture, the style sheet or a plain
        // redirection does not pass through SendPage, so such a request uses up the fault but gets
        // its usual answer.
        case FaultKind::TruncatedGzip:
        case FaultKind::WrongCharset:
        case FaultKind::StrayBytes:
        case FaultKind::UndefinedByte:
        case FaultKind::Latin1Text:
        case FaultKind::HostileText:
        case FaultKind::Windows1252Text:
        case FaultKind::BigPage:
        case FaultKind::RepeatedOpenings:
            // Change how the normal answer is sent.
            return false;
        }
        return false;
    }

    // Tries the paths from top to bottom and ends with the 404 page. HasSession and RefusedFile
    // send an answer of their own when they turn a request away, so nothing more may be sent after
    // that.
    void Route(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response, const Poco::URI& uri,
               const std::string& path, const std::string& body)
    {
        const std::string& charset = m_site.Settings().charset;
        size_t number = 0;
        int photo = 0;
        if (path == "/" || path == "/welcome")
        {
            // The cookies are headers and have to be added before SendPage sends the response.
            SetSessionCookies(request, response);
            SendPage(response, HTTPResponse::HTTP_OK, Pages::Start(charset));
        }
        else if (path == "/session")
        {
            // The session goes out twice, as a cookie and as "sid" in the address of the
            // redirection.
            const std::string session = SetSessionCookies(request, response);
            response.setStatusAndReason(HTTPResponse::HTTP_FOUND);
            response.set("Location", "/welcome?a=1&sid=" + session);
            response.setContentLength(0);
            response.send();
        }
        else if (path == "/cars")
        {
            if (!HasSession(request, response))
                return;
            // Fields of the query and of a posted body end up in one form, the query's first.
            // Makes, models, fuels and years add up, while for a single value such as "price_to"
            // the later one, from the body, wins.
            Poco::Net::HTMLForm form;
            form.read(uri.getRawQuery());
            if (!body.empty())
                form.read(body);
            SendPage(response, HTTPResponse::HTTP_OK,
                     Pages::Catalog(m_site.Generator(), CatalogRequestOf(form), m_site.Settings().pageSize, charset,
                                    m_site.PageStyle()));
            // Called after the page is built and sent, so offers that this call adds appear from
            // the next catalog page on.
            m_site.CatalogServed();
        }
        else if (NumberBetween(path, "/offer/", ".html", number))
        {
            if (HasSession(request, response))
                SendPage(response, HTTPResponse::HTTP_OK,
                         Pages::Detail(m_site.Generator(), number, charset, m_site.PageStyle()));
        }
        else if (NumberBetween(path, "/offer/", "/more.html", number))
        {
            if (HasSession(request, response))
                SendPage(response, HTTPResponse::HTTP_OK, Pages::More(m_site.Generator(), number, charset));
        }
        else if (PhotoPath(path, number, photo) && number < m_site.Generator().Count() &&
                 photo < m_site.Generator().Get(number).photos)
        {
            // Files are checked with RefusedFile instead of HasSession: a refused picture gets a
            // 403 and not a redirection to the start page, and a request without a session cookie
            // is still served.
            if (!RefusedFile(request, response))
                SendBytes(response, Pictures::Photo(m_site.Generator().Seed(), number, photo), "image/jpeg");
        }
        else if (NumberBetween(path, "/phone/", ".png", number) && number < m_site.Generator().Count())
        {
            // The number on the picture is drawn with the masks loaded by Start, which fails
            // without them.
            if (!RefusedFile(request, response))
                SendBytes(response, Pictures::Phone(m_site.Masks(), m_site.Generator().Get(number).phone), "image/png");
        }
        else if (path == "/templates/system/css/system.css")
            SendBytes(response, Pages::SystemStyleSheet(), "text/css; charset=utf-8");
        else
            SendPage(response, HTTPResponse::HTTP_NOT_FOUND, Pages::NotFound(charset));
    }

    // Splits "/photo/12/3.jpg" at the slash after the offer number: "/photo/12/" gives number 12
    // and "/3.jpg" gives photo 3. Route still has to compare both with the offer's real data.
    static bool PhotoPath(const std::string& path, size_t& number, int& photo)
    {
        // The search starts behind the 7 characters of "/photo/". A shorter path finds nothing,
        // and the test for that below comes before the substr calls, which need a valid position.
        const size_t slash = path.find('/', 7);
        size_t k = 0;
        if (!StartsWith(path, "/photo/") || slash == std::string::npos ||
            !NumberBetween(path.substr(0, slash + 1), "/photo/", "/", number) ||
            !NumberBetween(path.substr(slash), "/", ".jpg", k) || k > 100)
            return false;
        photo = static_cast<int>(k);
        return true;
    }

    // Turns the form fields into a filter and, along the way, rebuilds a query of the accepted
    // fields for the pager's links. Fields with unknown names are dropped silently, and so are
    // numbers that cannot be parsed in the price, mileage and page fields.
    static Pages::CatalogRequest CatalogRequestOf(const Poco::Net::HTMLForm& form)
    {
        Pages::CatalogRequest catalog;
        Poco::URI pager("/cars");
        const auto known = [](const std::vector<std::string>& list, const std::string& value)
        { return std::find(list.begin(), list.end(), value) != list.end(); };
        for (const auto& field : form)
        {
            const std::string& name = field.first;
            const std::string& value = field.second;
            int number = 0;
            // Stays true when one of the branches below takes the field. An empty make, model,
            // fuel or year is not taken either, but does not count as a widened search.
            bool used = true;
            if (name == "make" && known(OfferGenerator::Makes(), value))
                catalog.filter.makes.insert(value);
            else if (name == "model" && known(OfferGenerator::Models(), value))
                catalog.filter.models.insert(value);
            else if (name == "fuel" && known(OfferGenerator::Fuels(), value))
                catalog.filter.fuels.insert(value);
            else if (name == "year" && Poco::NumberParser::tryParse(value, number))
                catalog.filter.years.insert(number);
            else if (name == "price_from" && Poco::NumberParser::tryParse(value, number))
                catalog.filter.priceFrom = number;
            else if (name == "price_to" && Poco::NumberParser::tryParse(value, number))
                catalog.filter.priceTo = number;
            else if (name == "mileage_from" && Poco::NumberParser::tryParse(value, number))
                catalog.filter.mileageFrom = number;
            else if (name == "mileage_to" && Poco::NumberParser::tryParse(value, number))
                catalog.filter.mileageTo = number;
            else if (name == "page" && Poco::NumberParser::tryParse(value, number) && number > 0)
                catalog.page = static_cast<size_t>(number);
            else
                used = false;
            // A value the site does not know is dropped, and the page says so, as real
            // sites do when they widen a search.
            if (!used && !value.empty() && (name == "make" || name == "model" || name == "fuel" || name == "year"))
                catalog.fuzzy = true;
            // The page number is left out, since each pager link names a page of its own:
            // "fuel=X&page=3" with a known fuel X leaves "fuel=X".
            if (used && name != "page")
                pager.addQueryParameter(name, value);
        }
        catalog.query = pager.getRawQuery();
        // The pager's links are HTML attributes.
        catalog.query = Pages::Escape(catalog.query);
        return catalog;
    }

    /// Keeps a known session, or hands out a new one; returns it.
    std::string SetSessionCookies(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        Poco::Net::NameValueCollection cookies;
        request.getCookies(cookies);
        std::string session = cookies.get(SessionCookie, "");
        // KnownSession looks without counting, so a visit to the start page uses up none of the
        // session's pages. An expired session is no longer known and is replaced by a new one
        // here.
        if (!m_site.KnownSession(session))
            session = m_site.NewSession();
        Poco::Net::HTTPCookie cookie(SessionCookie, session);
        // With the root path the client sends the cookie for all of the site's addresses, not just
        // those beside the page that set it.
        cookie.setPath("/");
        response.addCookie(cookie);
        Poco::Net::HTTPCookie language("lang", "en");
        language.setPath("/");
        response.addCookie(language);
        return session;
    }

    /// True, with a 403 sent, when the site refuses a file asked in the request's session.
    bool RefusedFile(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        Poco::Net::NameValueCollection cookies;
        request.getCookies(cookies);
        // ServesFile counts this request as a use of the session when the site refuses expired
        // files, so pictures then use up the same allowance as pages.
        if (m_site.ServesFile(cookies.get(SessionCookie, "")))
            return false;
        SendPage(response, HTTPResponse::HTTP_FORBIDDEN, Pages::NotFound(m_site.Settings().charset));
        return true;
    }

    /// False, with a redirection to the start page sent, without a known session cookie.
    bool HasSession(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        Poco::Net::NameValueCollection cookies;
        request.getCookies(cookies);
        // UseSession counts the page and may expire the session at this moment. The redirection
        // leads to the start page, where SetSessionCookies hands out a new one.
        if (m_site.UseSession(cookies.get(SessionCookie, "")))
            return true;
        response.setStatusAndReason(HTTPResponse::HTTP_FOUND);
        response.set("Location", "/");
        response.setContentLength(0);
        response.send();
        return false;
    }

    // Sends a page with the changes of the current fault. The order matters: changes to the text
    // come before the encoding, changes to single bytes after it, and compression last, so that
    // bytes put in on purpose are not converted and the length header fits what is sent.
    void SendPage(Poco::Net::HTTPServerResponse& response, HTTPResponse::HTTPStatus status, std::string utf8)
    {
        const bool cp1251 = IsCp1251(m_site.Settings().charset);
        // The charset named in the header is kept apart from the one the body is encoded in, so
        // that a fault can make the two disagree.
        std::string declared = m_site.Settings().charset;
        if (m_faulty && m_fault.kind == FaultKind::HostileText)
            utf8 = Pages::WithHostileTexts(utf8);
        // The page is reduced to ASCII first, which leaves the bytes inserted further down as the
        // ones whose meaning depends on the charset.
        if (m_faulty && (m_fault.kind == FaultKind::Latin1Text || m_fault.kind == FaultKind::Windows1252Text))
            utf8 = Pages::AsciiOnly(utf8);
        if (m_faulty && m_fault.kind == FaultKind::Windows1252Text)
            declared = m_fault.charset.empty() ? "iso-8859-1" : m_fault.charset;
        std::string body;
        if (m_faulty && m_fault.kind == FaultKind::WrongCharset)
        {
            // The opposite of the site's charset: a windows-1251 site sends UTF-8 bytes and any
            // other site sends windows-1251, while the header goes on naming the site's charset
            // unless the fault names another.
            body = Encode(utf8, !cp1251);
            if (!m_fault.charset.empty())
                declared = m_fault.charset;
        }
        else
            body = Encode(utf8, cp1251);
        if (m_faulty && m_fault.kind == FaultKind::BigPage)
            body = Pages::Padded(body, m_fault.hugeBytes);
        if (m_faulty && m_fault.kind == FaultKind::RepeatedOpenings)
            body = Pages::RepeatedOpenings(body, m_fault.hugeBytes);
        // Looked up after the padding and the repeated openings, which may move the heading. A
        // request has one fault kind, so at most one of the inserts below uses this position. A
        // page without a heading gets the stray bytes at its start.
        const size_t heading = body.find("</h1>");
        // The length is given because the first byte is a NUL, which would otherwise end the
        // string before anything was inserted.
        if (m_faulty && m_fault.kind == FaultKind::StrayBytes)
            body.insert(heading == std::string::npos ? 0 : heading, std::string("\0\xff", 2));
        // The byte 0x98 has no character in windows-1251, and in UTF-8 it is a continuation byte
        // that cannot stand alone.
        if (m_faulty && m_fault.kind == FaultKind::UndefinedByte)
            body.insert(heading == std::string::npos ? 0 : heading, "\x98");
        // The 5 is the length of the closing heading tag, so the paragraph goes behind the heading
        // and not into it.
        if (m_faulty && m_fault.kind == FaultKind::Latin1Text)
            body.insert(heading == std::string::npos ? 0 : heading + 5,
                        "\n<p class=\"seller\">" + std::string(Pages::Latin1SellerText) + "</p>");
        const std::string description = "<div class=\"description\">";
        const size_t signs = body.find(description);
        // A page without a description gets no signs, but it is still reduced to ASCII and sent
        // with the changed charset name.
        if (m_faulty && m_fault.kind == FaultKind::Windows1252Text && signs != std::string::npos)
            body.insert(signs + description.size(), Pages::Windows1252Signs);
        const bool truncated = m_faulty && m_fault.kind == FaultKind::TruncatedGzip;
        // A truncated answer is compressed even when the client did not ask for gzip or the site
        // has it switched off, since there must be a stream to cut.
        if (truncated || (m_acceptsGzip && m_site.Gzip()))
        {
            body = Gzip(body);
            // Cut before the length header is set below, so the HTTP answer is complete and just
            // the gzip stream inside it breaks off.
            if (truncated)
                body.resize(body.size() / 2);
            response.set("Content-Encoding", "gzip");
        }
        response.setStatusAndReason(status);
        response.setContentType("text/html; charset=" + declared);
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        response.send().write(body.data(), static_cast<std::streamsize>(body.size()));
    }

    // Unlike SendPage, this never compresses or alters the text, so control answers arrive the
    // same whatever faults and gzip setting are in force.
    static void SendText(Poco::Net::HTTPServerResponse& response, HTTPResponse::HTTPStatus status,
                         const std::string& text)
    {
        response.setStatusAndReason(status);
        response.setContentType("text/plain; charset=utf-8");
        response.setContentLength(static_cast<std::streamsize>(text.size()));
        response.send().write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // Used for pictures and the style sheet; the bytes go out as they are, without compression or
    // page faults.
    static void SendBytes(Poco::Net::HTTPServerResponse& response, const std::string& bytes, const std::string& type)
    {
        response.setStatusAndReason(HTTPResponse::HTTP_OK);
        response.setContentType(type);
        response.setContentLength(static_cast<std::streamsize>(bytes.size()));
        response.send().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    /// A plain page of exactly `size` bytes, written a block at a time.
    void SendHuge(Poco::Net::HTTPServerResponse& response, size_t size)
    {
        const std::string head = "<html><body><div id=\"content\">";
        const std::string foot = "</div></body></html>\n";
        const std::string filler = "<p>A page far too large to be read into memory.</p>\n";
        response.setStatusAndReason(HTTPResponse::HTTP_OK);
        response.setContentType("text/html; charset=" + m_site.Settings().charset);
        response.setContentLength64(static_cast<Poco::Int64>(size));
        std::ostream& out = response.send();
        std::string block;
        // Whole filler lines until the block holds at least 64 KiB: 1261 lines of 52 bytes, 65572
        // bytes. Memory use stays at about this much however large the page is.
        while (block.size() < 64 * 1024)
            block += filler;
        size_t left = size;
        const auto put = [&](const std::string& text)
        {
            // Never writes more than the size announced in the header. A size of 10 sends the
            // first 10 bytes of the head and nothing else.
            const size_t n = std::min(left, text.size());
            out.write(text.data(), static_cast<std::streamsize>(n));
            left -= n;
        };
        put(head);
        // Keeps room for the foot. For a size of 100000 the head takes 30 bytes, one block 65572
        // and 34377 spaces fill up to the 21 bytes of the foot. The test of the stream ends the
        // loop when the client has gone.
        while (left > foot.size() && out)
        {
            if (left - foot.size() >= block.size())
                put(block);
            else
                put(std::string(left - foot.size(), ' '));
        }
        put(foot);
    }

    DemoSite& m_site;
    // Holds something meaningful only after TakeFault has returned true, which m_faulty records.
    Fault m_fault;
    bool m_faulty = false;
    bool m_acceptsGzip = false;
};

} // namespace

DemoSite::DemoSite() = default;

// The handlers hold a reference to this object, so the servers have to end before its members are
// destroyed.
DemoSite::~DemoSite() { Stop(); }

// Puts the options in place, loads the phone masks and opens the log before it opens a port, so
// the first request already finds everything ready. On failure the reason is in the error text.
bool DemoSite::Start(const Options& options, std::string& error)
{
    m_options = options;
    if (m_options.pageSize == 0)
        m_options.pageSize = 20;
    m_refuseExpiredFiles = options.refuseExpiredFiles;
    m_longAddressEvery = options.longAddressEvery;
    m_generator.Reset(options.seed, options.offers);
    m_generator.SetVariety(options.variety);
    m_gzip = options.gzip;
    const std::string masks = options.phoneMasks.empty() ? OcrPictures::PhoneMasks::DefaultFile() : options.phoneMasks;
    m_masks = std::make_unique<OcrPictures::PhoneMasks>(masks);
    // Without masks no phone picture could be drawn, so the start is refused here and not at the
    // first picture.
    if (m_masks->Masks().IsEmpty())
    {
        error = "no phone masks in '" + masks + "'";
        return false;
    }
    if (!StandIn::OpenRequestLog(m_log, options.requestLog, error))
        return false;
    try
    {
        // Without SO_REUSEPORT, which the socket's one-step constructor sets: a port another
        // server holds is refused, not shared with it (scripts/run asks for the port of a data
        // folder's earlier runs and takes another one when it is in use).
        Poco::Net::ServerSocket socket;
        // Bound to the loopback address, so other machines cannot reach the site. With port 0 the
        // system picks a free port, which is why the real one is read back from the socket before
        // Address is used.
        socket.bind(Poco::Net::SocketAddress("127.0.0.1", options.port), true, false);
        socket.listen(64);
        m_port = socket.address().port();
        m_server.Start(new StandIn::HandlerFactoryFor<PageHandler, DemoSite>(*this), socket, PoolThreads);
        // The photo host uses the same handler and therefore the same routes, sessions and faults.
        // When it is wanted but cannot start, the result is false although the site's server
        // already runs; Stop or the destructor ends that one.
        return !options.photoHost ||
               m_photoServer.Start([this] { return new StandIn::HandlerFactoryFor<PageHandler, DemoSite>(*this); },
                                   PoolThreads, error);
    }
    catch (const Poco::Exception& e)
    {
        error = e.displayText();
    }
    return false;
}

// May run twice, since the destructor calls it again after an explicit call.
void DemoSite::Stop()
{
    // The site's server first: its stop ends the answers held on the photo host too.
    m_server.Stop();
    m_photoServer.Stop();
}

// Empty while the photo host has no port, so PageStyle passes an empty photo address on to the
// pages.
std::string DemoSite::PhotoAddress() const
{
    const unsigned short port = m_photoServer.Port();
    return port == 0 ? std::string() : "http://127.0.0.1:" + std::to_string(port);
}

bool DemoSite::MovePhotoHost(std::string& error) { return m_photoServer.Move(error); }

// Gives a line such as "GET /cars cookie=dsid=S7x1 via=-"; a dash stands for a missing header. The
// body of a POST is kept in the recorded request but not written to this line.
std::string LogLine(const LoggedRequest& request)
{
    return request.method + ' ' + request.target + " cookie=" + (request.cookie.empty() ? "-" : request.cookie) +
           " via=" + (request.via.empty() ? "-" : request.via);
}

std::string DemoSite::Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void DemoSite::AddOffers(size_t n) { m_generator.Add(n); }

size_t DemoSite::OfferCount() const { return m_generator.Count(); }

// Replaces whatever was queued for the prefix, whereas AddFault puts the fault behind those
// already there, to be taken when they are used up.
void DemoSite::SetFault(const std::string& prefix, const Fault& fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[prefix] = {fault};
}

void DemoSite::AddFault(const std::string& prefix, const Fault& fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[prefix].push_back(fault);
}

void DemoSite::ClearFaults()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.clear();
}

void DemoSite::SetGzip(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_gzip = on;
}

void DemoSite::SetRefuseExpiredFiles(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuseExpiredFiles = on;
}

void DemoSite::SetLongAddressEvery(size_t every)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_longAddressEvery = every;
}

bool DemoSite::Gzip() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_gzip;
}

// Returns a copy made under the lock, so the caller can go through it while handlers go on
// recording.
std::vector<LoggedRequest> DemoSite::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void DemoSite::ClearRequests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
}

// Lists the sessions in the order they were handed out, expired ones included.
std::vector<std::string> DemoSite::Sessions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sessions;
}

// Chooses the fault for a request, copies it out and counts it down. The choice and the count
// happen under one lock, so two requests at the same time cannot both take the last use of a
// fault.
bool DemoSite::TakeFault(const std::string& target, const std::string& via, Fault& fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The longest prefix with a fault left wins.
    auto chosen = m_faults.end();
    // For "/offer/12.html" a fault on "/offer/1" beats one on "/offer/". Once the longer prefix
    // has an empty queue it is passed over and the shorter one applies.
    for (auto entry = m_faults.begin(); entry != m_faults.end(); ++entry)
        if (!entry->second.empty() && StartsWith(target, entry->first) &&
            (chosen == m_faults.end() || entry->first.size() > chosen->first.size()))
            chosen = entry;
    if (chosen == m_faults.end())
        return false;
    Fault& first = chosen->second.front();
    // A Forbidden fault that names a proxy hits requests whose Via header contains that name.
    // Others get the normal answer: the fault is not counted down, and no shorter prefix is tried
    // in its place.
    if (first.kind == FaultKind::Forbidden && !first.proxyName.empty() &&
        via.find(first.proxyName) == std::string::npos)
        return false;
    // Copied before the count changes, because pop_front destroys the element that the reference
    // points to.
    fault = first;
    // A count of 2 serves two requests and then gives way to the next fault in the queue. A count
    // of 0 is never used up, so faults queued behind it do not get their turn.
    if (first.count > 0 && --first.count == 0)
        chosen->second.pop_front();
    return true;
}

void DemoSite::Record(const LoggedRequest& request)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(request);
    // Written under the lock, so lines of parallel requests do not mix, and flushed at once for
    // anyone who reads the file while the site runs.
    if (m_log.is_open())
        m_log << LogLine(request) << std::endl;
}

std::string DemoSite::NewSession()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The list of sessions never shrinks, so its size gives an unused number: with seed 7 the
    // third session is "S7x3". The same seed and order of visits give the same names again.
    const std::string session = "S" + std::to_string(m_options.seed) + "x" + std::to_string(m_sessions.size() + 1);
    m_sessions.push_back(session);
    m_knownSessions.insert(session);
    return session;
}

bool DemoSite::KnownSession(const std::string& session) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_knownSessions.count(session) > 0;
}

// Counts one use of a known session and says whether it is still allowed. An unknown session, such
// as the empty text of a missing cookie, is refused without being counted.
bool DemoSite::UseSession(const std::string& session)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_knownSessions.count(session))
        return false;
    const size_t used = ++m_sessionPages[session];
    // With a limit of 3 the first three uses pass; the fourth is refused and moves the session to
    // the expired ones. A limit of 0 means no limit.
    if (m_options.sessionPages == 0 || used <= m_options.sessionPages)
        return true;
    m_knownSessions.erase(session);
    m_expiredSessions.insert(session);
    return false;
}

bool DemoSite::ServesFile(const std::string& session)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Files are refused only to sessions this site once handed out; a request without a cookie
        // or with a foreign one is served. The block ends here to release the lock, which
        // UseSession takes again and which a thread must not lock twice.
        if (!m_refuseExpiredFiles || (!m_knownSessions.count(session) && !m_expiredSessions.count(session)))
            return true;
    }
    const bool served = UseSession(session);
    if (!served)
        ++m_refusedFiles;
    return served;
}

void DemoSite::CatalogServed()
{
    bool add = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Equality makes this happen once, at the page that reaches the number: with 2 the offers
        // are added after the second catalog page and not after later ones.
        add = ++m_catalogPages == m_options.addAfterCatalogPages;
    }
    // Done after the lock is released, so other requests do not wait on it while the offers are
    // added.
    if (add)
        AddOffers(m_options.addedOffers);
}

Pages::Style DemoSite::PageStyle() const
{
    Pages::Style style;
    style.relativePhotos = m_options.relativePhotos;
    style.relativeDays = m_options.relativeDays;
    style.address = Address();
    style.photoAddress = PhotoAddress();
    // Needed for the one value here that SetLongAddressEvery can change while the site runs; the
    // options above are set by Start.
    std::lock_guard<std::mutex> guard(m_lock);
    style.longAddressEvery = m_longAddressEvery;
    return style;
}

// True when the whole time has passed, false when a stop or a move of the photo host cut it short.
// A wait of 120 runs in steps of 50, 50 and 20; zero or less returns true at once.
bool DemoSite::Wait(int ms)
{
    // In steps, so that a move of the photo host ends the answers held there.
    constexpr int Step = 50;
    // Remembered before the first step, so a move at any later point shows as a different number.
    const unsigned moves = m_photoServer.Moves();
    for (int waited = 0; waited < ms; waited += Step)
        if (!m_server.Wait(std::min(Step, ms - waited)) || m_photoServer.Moves() != moves)
            return false;
    return true;
}

} // namespace Dravnel::DemoSite
