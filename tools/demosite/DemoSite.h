#pragma once

#include "LocalServer.h"
#include "MovableServer.h"
#include "OfferGenerator.h"
#include "Pages.h"

#include <atomic>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Dravnel::OcrPictures
{
class PhoneMasks;
}

namespace Dravnel::DemoSite
{

/// What a forced fault does to a request it applies to.
enum class FaultKind
{
    Slow,            ///< waits `delayMs` before answering normally
    Redirect,        ///< answers `status` (301 or 302) with a Location, see Fault
    Forbidden,       ///< 403; with `proxyName` only for requests whose "Via" header names it
    NotFound,        ///< 404
    ServerError,     ///< 500
    EmptyBody,       ///< 200 with an empty body
    TruncatedGzip,   ///< 200, "Content-Encoding: gzip", the compressed page cut in half
    WrongCharset,    ///< the page in the other charset than the one its header declares
    HugePage,        ///< 200 with a plain HTML page of `hugeBytes` bytes
    Drop,            ///< closes the connection without an answer (an I/O error for the client)
    StrayBytes,      ///< the page with a NUL and a byte invalid in UTF-8 (0xFF) in its heading
    UndefinedByte,   ///< the page with 0x98 in its heading: undefined in windows-1251, invalid in UTF-8
    Latin1Text,      ///< an ASCII page (letters outside it as entities) with a seller's text in Latin-1
    HostileText,     ///< texts with entities of no character and control characters (Pages::Hostile)
    Windows1252Text, ///< an ASCII page declaring `charset` (default "iso-8859-1") with Pages::Windows1252Signs
    BigPage,         ///< the page padded to `hugeBytes` (Pages::Padded), compressed as any page
    RepeatedOpenings ///< the content's opening tag repeated to `hugeBytes` without its end (Pages::RepeatedOpenings)
};

/// A fault forced on the requests whose target (path and query, as sent) starts with a
/// prefix. Faults of one prefix are used in the order they were added; each applies to
/// `count` requests, then the next one takes over.
struct Fault
{
    FaultKind kind = FaultKind::ServerError;
    /// Requests it applies to; 0 or less: every request until the faults are cleared.
    int count = 1;
    /// Slow: the wait before the answer, milliseconds.
    int delayMs = 0;
    /// Redirect: 301 or 302.
    int status = 302;
    /// Redirect: the "Location" sent as it is (relative or absolute). Empty: the same
    /// target again, as a path when `absolute` is false, else as "http://127.0.0.1:port/...".
    std::string location;
    bool absolute = false;
    /// Forbidden: answers 403 only when the request's "Via" header contains this name (as
    /// tinyproxy's ViaProxyName sets it); other requests are served and do not use up the
    /// count. Empty: every request.
    std::string proxyName;
    /// HugePage: the size of the body; BigPage and RepeatedOpenings: the size of the page.
    size_t hugeBytes = 65 * 1024 * 1024;
    /// WrongCharset: the charset the header names; empty: the site's own.
    std::string charset;

    /// Every request held `delayMs` before its answer, until the faults are cleared.
    static Fault Held(int delayMs)
    {
        Fault held;
        held.kind = FaultKind::Slow;
        held.count = 0;
        held.delayMs = delayMs;
        return held;
    }
};

/// One request as the site received it, in the order of arrival.
struct LoggedRequest
{
    std::string method;
    /// The raw request target: path and query as sent.
    std::string target;
    /// The "Cookie" header as sent; empty without one.
    std::string cookie;
    /// The "Via" header; empty without one.
    std::string via;
    /// The request body (URL-encoded form of a POST); empty for a GET.
    std::string body;
};

/// The request log's line for a request: "<method> <target> cookie=<Cookie or -> via=<Via or ->".
std::string LogLine(const LoggedRequest& request);

/// The local demo classifieds site: HTTP on 127.0.0.1 with generated car offers.
///
/// Addresses (all relative to Address()):
/// - "/" start page, sets the session cookie "dsid" (and "lang=en"); "/session" answers
///   302 to "/welcome?a=1&sid=<session>" with the same cookie, "/welcome" is the start page.
/// - "/cars" catalog (GET query or POST form): "make", "fuel", "year" (each may repeat,
///   any of the values matches), "price_from", "price_to", "page" (from 1); 20 offers a page,
///   newest first, with a numbered pager. Needs the session cookie, else 302 to "/".
/// - "/offer/<number>.html" detail page of one offer; needs the session cookie.
/// - "/photo/<number>/<k>.jpg" photos, "/phone/<number>.png" phone pictures.
/// - "/control/..." switches faults, gzip and offers for the program: see README.md.
///
/// Every public method may be called from any thread while the site serves.
class DemoSite
{
public:
    struct Options
    {
        /// Seed of the offer generator and the number of offers at start.
        uint64_t seed = 1;
        size_t offers = 100;
        /// 0 picks a free port.
        unsigned short port = 0;
        /// Request log file, one line per request; none when empty.
        std::string requestLog;
        /// Compress pages when the client accepts gzip.
        bool gzip = true;
        /// The charset of the pages: "utf-8" or "windows-1251".
        std::string charset = "utf-8";
        /// Offers on one catalog page.
        size_t pageSize = 20;
        /// The OCR masks of the phone pictures; empty: the repository's phone masks.
        std::string phoneMasks;

        // Variety for the road tests; the defaults keep the plain site.
        /// Currencies, texts and publication times of the offers (see Variety).
        Variety variety;
        /// Photo links in absolute, relative and root-relative forms; "yesterday HH:MM" for
        /// the offers published yesterday (see Pages::Style).
        bool relativePhotos = false;
        bool relativeDays = false;
        /// A session expires once it has been used for this many catalog and detail pages
        /// (sub-pages included): the next page answers 302 to "/" as for an unknown session,
        /// and the start page hands out a new one. 0: sessions never expire.
        size_t sessionPages = 0;
        /// Once this many catalog pages have been served, `addedOffers` new offers go on
        /// top (once). 0: none are added by themselves.
        size_t addAfterCatalogPages = 0;
        size_t addedOffers = 0;
        /// Photos also on a port of their own, where the pages link them absolute (see
        /// Pages::Style::photoAddress); `MovePhotoHost` moves it to another port.
        bool photoHost = false;
        /// Files (photos and phone pictures) asked with a session cookie use the session as
        /// pages do (see `sessionPages`), and those asked in a session that expired are
        /// refused with 403, as by a site whose files need a live session; files asked
        /// without a session cookie are served.
        bool refuseExpiredFiles = false;
        /// Over-long detail and photo links, see Pages::Style::longAddressEvery; 0: none.
        size_t longAddressEvery = 0;

        /// Turns on what the program's "--varied" does: two currencies, rich texts, times
        /// published up to `until` (seconds since 1970), photo links in every form and
        /// yesterday's times named.
        void Vary(int64_t until)
        {
            variety.twoCurrencies = true;
            variety.richTexts = true;
            variety.recentUntil = until;
            relativePhotos = true;
            relativeDays = true;
        }
    };

    DemoSite();
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    /// Starts serving; false with `error` set on failure.
    bool Start(const Options& options, std::string& error);
    /// Stops serving; waits for the open connections (cutting slow answers short).
    void Stop();

    unsigned short Port() const { return m_port; }
    /// "http://127.0.0.1:<port>", without a trailing "/".
    std::string Address() const;
    /// The photo host's address in the same form; empty without one (Options::photoHost).
    std::string PhotoAddress() const;
    /// Opens the photo host on another port and closes the one it had, cutting answers held
    /// there short: the photo addresses of the pages served before stop answering. False,
    /// with `error` set, without a photo host or when no port opens.
    bool MovePhotoHost(std::string& error);

    /// Puts n new offers on top of the list (the newest).
    void AddOffers(size_t n);
    size_t OfferCount() const;
    /// The generator of this site's offers (for the expected values of a test).
    const OfferGenerator& Generator() const { return m_generator; }

    /// Replaces the faults of the prefix by this one.
    void SetFault(const std::string& prefix, const Fault& fault);
    /// Appends a fault to those of the prefix.
    void AddFault(const std::string& prefix, const Fault& fault);
    void ClearFaults();
    void SetGzip(bool on);
    /// Options::refuseExpiredFiles and Options::longAddressEvery while the site serves.
    void SetRefuseExpiredFiles(bool on);
    void SetLongAddressEvery(size_t every);

    /// Every request received, in order (control requests included).
    std::vector<LoggedRequest> Requests() const;
    void ClearRequests();
    /// The session values the site handed out, oldest first.
    std::vector<std::string> Sessions() const;
    /// The files refused so far as asked in an expired session (Options::refuseExpiredFiles).
    size_t RefusedFiles() const { return m_refusedFiles.load(); }

    // Used by the request handler on the server's threads.
    /// Records the request and returns the fault that applies to it, if any (using it up).
    bool TakeFault(const std::string& target, const std::string& via, Fault& fault);
    void Record(const LoggedRequest& request);
    bool Gzip() const;
    const Options& Settings() const { return m_options; }
    std::string NewSession();
    bool KnownSession(const std::string& session) const;
    /// Counts a page served to the session; false, with the session forgotten, when it has
    /// expired (Options::sessionPages).
    bool UseSession(const std::string& session);
    /// Whether a file asked with this session cookie is served (Options::refuseExpiredFiles):
    /// asked in a known session it uses the session as a page does; asked in a session that
    /// expired, or expires with it, it is refused.
    bool ServesFile(const std::string& session);
    /// Counts a catalog page served; adds the offers of Options::addedOffers once the count
    /// reaches Options::addAfterCatalogPages.
    void CatalogServed();
    /// How the pages write offers.
    Pages::Style PageStyle() const;
    const OcrPictures::PhoneMasks& Masks() const { return *m_masks; }
    /// Waits up to ms milliseconds; returns early, false, when the site stops or its photo
    /// host moves.
    bool Wait(int ms);

private:
    Options m_options;
    OfferGenerator m_generator;
    std::unique_ptr<OcrPictures::PhoneMasks> m_masks;
    StandIn::LocalServer m_server;
    unsigned short m_port = 0;
    /// The photo host, when there is one: a held answer ends when it moves.
    StandIn::MovableServer m_photoServer;
    std::atomic<size_t> m_refusedFiles{0};
    bool m_refuseExpiredFiles = false;
    size_t m_longAddressEvery = 0;
    std::set<std::string> m_expiredSessions;
    mutable std::mutex m_lock;
    std::map<std::string, std::deque<Fault>> m_faults;
    bool m_gzip = true;
    std::vector<LoggedRequest> m_requests;
    std::vector<std::string> m_sessions;
    std::set<std::string> m_knownSessions;
    std::map<std::string, size_t> m_sessionPages;
    size_t m_catalogPages = 0;
    std::ofstream m_log;
};

} // namespace Dravnel::DemoSite
