#pragma once

#include "LocalServer.h"
#include "MovableServer.h"
#include "OfferGenerator.h"
#include "Pages.h"

#include <atomic>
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

namespace Dravnel::SecondSite
{

/// A second classifieds site on 127.0.0.1: the demo site's offers (the same generator, so
/// the same truth for a seed), rendered by other pages (see SecondPages) under other
/// addresses, for checking that a definition written from the README alone reads them.
///
/// Addresses:
/// - "/" start page; sets the cookie "msid" (no page needs it).
/// - "/gebraucht/liste" catalog (GET): "marke", "modell", "kraftstoff" (each may repeat,
///   unknown or empty values are ignored), "seite" (from 1).
/// - "/gebraucht/inserat/<n>" detail page, "/gebraucht/inserat/<n>/ausstattung" its sub-page.
/// - "/gebraucht/bilder/<n>/<k>.jpg" photos, "/gebraucht/tel/<n>.png" phone pictures.
///
/// Every public method may be called from any thread while the site serves.
class SecondSite
{
public:
    struct Options
    {
        uint64_t seed = 1;
        size_t offers = 40;
        /// 0 picks a free port.
        unsigned short port = 0;
        size_t pageSize = 8;
        /// Seconds since 1970: the offers are published up to this time (the newest two
        /// hours before it), 130 minutes apart, so that "heute", "gestern" and dates occur.
        /// 0: the time of Start.
        int64_t until = 0;

        // Behaviours for the road tests; the defaults keep the plain site.
        /// The catalog page (from 1) that carries a seller's text in Latin-1 bytes
        /// (`DemoSite::Pages::Latin1SellerText`) after its heading, on every request; 0: none.
        size_t latin1Page = 0;
        /// The offers whose detail pages carry hostile texts (`SecondPages::WithHostileTexts`).
        std::set<size_t> hostileOffers;
        /// A session ("msid", a new one from each start page) expires once it has been used
        /// for this many pages (and files, with `refuseExpiredFiles`): a page asked in it then
        /// answers 302 to "/". Requests without a session cookie are served as ever. 0: one
        /// session that never expires.
        size_t sessionPages = 0;
        /// Files asked in a session use it as pages do, and those asked in one that expired
        /// are refused with 403.
        bool refuseExpiredFiles = false;
        /// Photos on a port of their own too, where the pages link them absolute;
        /// `MovePhotoHost` moves it to another port.
        bool photoHost = false;
        /// Over-long detail and photo links, see DemoSite::Pages::Style::longAddressEvery; 0:
        /// none.
        size_t longAddressEvery = 0;
    };

    SecondSite();
    ~SecondSite();
    SecondSite(const SecondSite&) = delete;
    SecondSite& operator=(const SecondSite&) = delete;

    /// Starts serving; false with `error` set on failure.
    bool Start(const Options& options, std::string& error);
    void Stop();

    /// "http://127.0.0.1:<port>", without a trailing "/".
    std::string Address() const;
    /// The photo host's address in the same form; empty without one (Options::photoHost).
    std::string PhotoAddress() const;
    /// Opens the photo host on another port and closes the one it had, cutting answers held
    /// there short; false, with `error` set, without a photo host or when no port opens.
    bool MovePhotoHost(std::string& error);
    /// Holds every photo's answer back (until released, the site stops or the photo host
    /// moves, at most 30 s) while on.
    void HoldPhotos(bool on);
    /// The photo requests held back so far.
    size_t HeldPhotos() const { return m_heldPhotos.load(); }
    /// The session values the site handed out, oldest first (Options::sessionPages).
    std::vector<std::string> Sessions() const;
    /// The files refused so far as asked in an expired session.
    size_t RefusedFiles() const { return m_refusedFiles.load(); }
    const DemoSite::OfferGenerator& Generator() const { return m_generator; }
    size_t OfferCount() const { return m_generator.Count(); }
    /// The time the site started (seconds since 1970). The pages write "heute" and "gestern"
    /// for the days of the moment they are made.
    int64_t Now() const { return m_now; }

    /// Every request target received, in order, with the status answered:
    /// "<status> <target>".
    std::vector<std::string> Requests() const;

    // Used by the request handler on the server's threads.
    void Record(int status, const std::string& target);
    const Options& Settings() const { return m_options; }
    const OcrPictures::PhoneMasks& Masks() const { return *m_masks; }
    /// How the pages link photos and whether they write addresses over-long.
    DemoSite::Pages::Style Links() const;
    /// The session a start page hands out to a request that carries `known`: the same one
    /// while the site knows it.
    std::string StartSession(const std::string& known);
    /// Whether a request in the session is served: a session the site never handed out
    /// serves as none; one that is used up now, or was before, does not. Files count only
    /// with Options::refuseExpiredFiles, and are served without it.
    bool UseSession(const std::string& session, bool file);
    /// Waits while photos are held; false when the wait ended early.
    bool HoldPhoto();

private:
    Options m_options;
    DemoSite::OfferGenerator m_generator;
    std::unique_ptr<OcrPictures::PhoneMasks> m_masks;
    StandIn::LocalServer m_server;
    unsigned short m_port = 0;
    StandIn::MovableServer m_photoServer;
    int64_t m_now = 0;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_sessions;
    std::map<std::string, size_t> m_sessionUses;
    std::set<std::string> m_expiredSessions;
    std::atomic<bool> m_holdPhotos{false};
    std::atomic<size_t> m_heldPhotos{0};
    std::atomic<size_t> m_refusedFiles{0};
};

} // namespace Dravnel::SecondSite
