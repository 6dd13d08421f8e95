#pragma once

#include "LocalServer.h"
#include "OfferGenerator.h"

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
        /// The catalog page (from 1) that carries a seller's text in Latin-1 bytes
        /// (`DemoSite::Pages::Latin1SellerText`) after its heading, on every request; 0: none.
        size_t latin1Page = 0;
        /// The offers whose detail pages carry hostile texts (`SecondPages::WithHostileTexts`).
        std::set<size_t> hostileOffers;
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

private:
    Options m_options;
    DemoSite::OfferGenerator m_generator;
    std::unique_ptr<OcrPictures::PhoneMasks> m_masks;
    StandIn::LocalServer m_server;
    unsigned short m_port = 0;
    int64_t m_now = 0;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
};

} // namespace Dravnel::SecondSite
