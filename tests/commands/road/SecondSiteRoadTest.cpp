// The road against a second classifieds site: other HTML than the demo's (tables, definition
// lists, German labels), links relative to their page everywhere (detail pages, the pager's
// "?seite=2", sub-pages, photos, phone pictures), prices as "€ 12.500,-" and "USD 9,900",
// dates as "17.12.2026, 14:05", "heute, …" and "gestern, …", descriptions with numeric
// entities, read through a definition written from the README alone. The engine searches
// the site into a fresh database, the user opens every offer's photos, and offer by offer
// what the site holds is compared with what is stored; the figures are printed
// ("30/30 phones right").

#include "Road.h"
#include "SecondPages.h"
#include "SecondSite.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "support/LogCapture.h"
#include "support/Tally.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <thread>
#include <wx/filename.h>
#include <wx/image.h>

namespace
{

using namespace Dravnel::Test;
using Dravnel::Core::CatalogItem;
using Dravnel::Core::CatalogItemImages;
using Dravnel::Core::EngineClock;
using Dravnel::DemoSite::Offer;
using Dravnel::SecondSite::SecondSite;
namespace SecondPages = Dravnel::SecondSite::SecondPages;

/// Waits until the condition holds; false after a minute. The engine reports nothing the
/// test could wait on, so its counters are looked at every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Utf8(const wxString& text) { return text.utf8_string(); }

class SecondSiteRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        SecondSite::Options options;
        options.seed = 73;
        options.offers = 30;
        options.pageSize = 8;
        std::string error;
        ASSERT_TRUE(m_site.Start(options, error)) << error;
        EngineClock::UseSystemTime();
        EngineClock::SetFixedTime(EngineClock::Now());
    }

    void TearDown() override
    {
        m_road.reset();
        EngineClock::UseSystemTime();
        m_site.Stop();
    }

    /// The engine is idle: no run under way, none waiting, no offer unfinished.
    bool Settled() const
    {
        const Dravnel::Core::Manager& scheduler = *m_road->Scheduler();
        return scheduler.GetUnfinishedCount() == 0 && scheduler.GetFinishedRuns() >= scheduler.GetStartedRuns() &&
               !scheduler.HasPending();
    }

    SecondSite m_site;
    TempDir m_dir{true};
    LogCapture m_log;
    std::unique_ptr<Road> m_road;
};

TEST_F(SecondSiteRoad, EveryOfferIsStoredOnceWholeAndTrueThroughRelativeLinks)
{
    Road::Options options;
    options.address = m_site.Address();
    options.folder = m_dir.Path();
    options.definition = DRAVNEL_SOURCE_DIR "/tools/secondsite/sitedef/secondsite.json";
    options.siteFile = "secondsite.site";
    m_road = std::make_unique<Road>(options);
    std::string error;
    ASSERT_TRUE(m_road->Prepare(error)) << error;
    ASSERT_TRUE(m_road->Start());
    ASSERT_TRUE(WaitUntil([&] { return m_road->Scheduler()->GetFinishedRuns() >= 1; }) &&
                WaitUntil([&] { return Settled(); }));

    // The user opens every offer's photos: the others than the first come.
    Dravnel::Core::DataBaseProvider& store = m_road->Database();
    Dravnel::Core::ArraySizeT ids;
    ASSERT_TRUE(store.FillArrayCatalogIds("SELECT catalogId FROM CatalogItem WHERE progressStateId = 2;", ids));
    for (size_t id : ids)
    {
        std::unique_ptr<CatalogItem> offer = store.GetCatalogItemById(id);
        ASSERT_TRUE(offer);
        if (offer->GetBigImagesUrls().empty())
            continue;
        ASSERT_TRUE(WaitUntil([&] { return m_road->Engine()->Process(offer.get()); })) << id;
    }
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    m_road->Stop();

    // Every page the definition led to was there: no link went astray.
    size_t catalogPages = 0;
    std::set<std::string> subPages;
    for (const std::string& request : m_site.Requests())
    {
        EXPECT_EQ("200", request.substr(0, 3)) << request;
        catalogPages += request.find(" /gebraucht/liste") != std::string::npos;
        if (request.find("/ausstattung") != std::string::npos)
            subPages.insert(request);
    }
    size_t expired = 0;
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
        expired += m_site.Generator().Get(number).expired;
    const size_t pages = (m_site.OfferCount() + m_site.Settings().pageSize - 1) / m_site.Settings().pageSize;
    // Every page through the pager's relative links, then page 1 again, whose first offer is
    // known, which ends the run.
    EXPECT_EQ(pages + 1, catalogPages);
    EXPECT_EQ(m_site.OfferCount() - expired, subPages.size());

    // The variety the comparison went through.
    size_t euros = 0;
    std::map<std::string, size_t> dates;
    size_t entities = 0;
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
    {
        const Offer truth = m_site.Generator().Get(number);
        euros += truth.currency == "EUR";
        const std::string date = SecondPages::DateText(truth, m_site.Now());
        ++dates[date.compare(0, 6, "heute,") == 0     ? "today"
                : date.compare(0, 8, "gestern,") == 0 ? "yesterday"
                                                      : "dated"];
        for (const std::string& section : truth.description)
            entities += SecondPages::EscapeAll(section) != section;
    }
    std::cout << "[ second site ] " << m_site.OfferCount() << " offers on " << pages << " pages, " << euros
              << " priced in euros, " << dates["today"] << " published today, " << dates["yesterday"] << " yesterday, "
              << dates["dated"] << " dated, " << entities << " description sections with entities, " << subPages.size()
              << " sub-pages read" << std::endl;
    EXPECT_GT(euros, 0u);
    EXPECT_GT(dates["yesterday"], 0u);
    EXPECT_GT(dates["dated"], 0u);
    // The newest offer is two hours old: in the small hours none is from today.
    if (std::stoi(Dravnel::DemoSite::LocalText(m_site.Now(), "%H")) >= 5)
    {
        EXPECT_GT(dates["today"], 0u);
    }
    EXPECT_GT(entities, 0u);

    // The truth, offer by offer.
    std::map<size_t, std::vector<std::unique_ptr<CatalogItem>>> stored;
    ids.Clear();
    ASSERT_TRUE(store.FillArrayCatalogIds("SELECT catalogId FROM CatalogItem;", ids));
    const wxString detailPrefix = wxString::FromUTF8(m_site.Address() + "/gebraucht/inserat/");
    for (size_t id : ids)
    {
        std::unique_ptr<CatalogItem> offer = store.GetCatalogItemById(id);
        ASSERT_TRUE(offer);
        wxString number;
        ASSERT_TRUE(offer->GetDetailUrls().StartsWith(detailPrefix, &number)) << Utf8(offer->GetDetailUrls());
        stored[static_cast<size_t>(std::stoul(Utf8(number)))].push_back(std::move(offer));
    }

    Tally tally("second site");
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
    {
        const Offer truth = m_site.Generator().Get(number);
        const std::string where = "offer " + std::to_string(number);
        const auto copies = stored.find(number);
        const size_t count = copies == stored.end() ? 0 : copies->second.size();
        tally.Add("offers stored once", count == 1, where + ": " + std::to_string(count));
        if (count != 1)
            continue;
        const CatalogItem& offer = *copies->second[0];
        const int progress = offer.GetProgressStateId();
        if (truth.expired)
        {
            tally.Add("expired offers kept unread", (progress & 16) != 0 && Utf8(offer.GetMark()) == truth.make,
                      where + ": progress " + std::to_string(progress));
            continue;
        }
        tally.Add("offers whole", progress == (truth.photos >= 2 ? 4 : 2),
                  where + ": progress " + std::to_string(progress));
        tally.Add("makes and models", Utf8(offer.GetMark()) == truth.make && Utf8(offer.GetModel()) == truth.model,
                  where + ": " + Utf8(offer.GetMark() + " " + offer.GetModel()));
        const int currency = truth.currency == "EUR" ? 801 : 800;
        tally.Add("prices and currencies", offer.GetPrice() == truth.price && offer.GetCurrencyId() == currency,
                  where + ": " + std::to_string(offer.GetPrice()) + " " + std::to_string(offer.GetCurrencyId()) +
                      " for " + SecondPages::PriceText(truth));
        tally.Add("years", offer.GetManufactureDate() == truth.year * 16,
                  where + ": " + std::to_string(offer.GetManufactureDate()));
        tally.Add("mileages", offer.GetMileage() == static_cast<uint64_t>(truth.mileage),
                  where + ": " + std::to_string(offer.GetMileage()));
        // The site's words ("Benzin", "Automatik") are stored as the global site's values
        // they stand for.
        const wxString fuelAndGearbox = offer.GetFuelTypeOrGearbox().Lower();
        tally.Add("fuels and gearboxes",
                  fuelAndGearbox.Contains(wxString::FromUTF8(truth.fuel).Lower()) &&
                      fuelAndGearbox.Contains(wxString::FromUTF8(truth.gearbox).Lower()),
                  where + ": " + Utf8(offer.GetFuelTypeOrGearbox()));
        tally.Add("publication times (today's, yesterday's and dated)",
                  offer.GetDateCreated().GetTicks() == static_cast<time_t>(truth.publishedTime),
                  where + ": " + Utf8(offer.GetDateCreated().Format("%Y-%m-%d %H:%M")) + " for " +
                      SecondPages::DateText(truth, m_site.Now()));
        tally.Add("sold states", (offer.GetStateId() == CatalogItem::COMMERCE_STATE_SOLD) == truth.sold, where);
        wxString phone = wxString::FromUTF8(truth.phone);
        CatalogItem::ClearPhone(phone);
        tally.Add("phones", offer.GetPhone() == phone, where + ": " + Utf8(offer.GetPhone()) + " for " + truth.phone);
        tally.Add("addresses", Utf8(offer.GetShortAddress()) == truth.city + ", " + truth.street,
                  where + ": " + Utf8(offer.GetShortAddress()));
        bool description = true;
        for (const std::string& section : truth.description)
            description = description && offer.GetFullInfo().Contains(wxString::FromUTF8(section));
        tally.Add("descriptions (entities decoded)", description, where + ": " + Utf8(offer.GetFullInfo()));

        // Photos: every one, in its three sizes.
        const std::unique_ptr<CatalogItemImages> images(
            Dravnel::Core::CatalogItemImagesHandler::GetImages(offer.GetImages()));
        bool photos =
            truth.photos == 0 || (images && images->GetRawNames().size() == static_cast<size_t>(truth.photos));
        for (size_t k = 0; truth.photos > 0 && photos && k < images->GetRawNames().size(); ++k)
            for (const auto size :
                 {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
            {
                wxImage picture(images->GetFullNameByIndex(k, size));
                photos = photos && picture.IsOk() && picture.GetSize() == CatalogItemImages::GetImageSize(size);
            }
        tally.Add("photo sets in three sizes", photos,
                  where + ": " + std::to_string(truth.photos) + " photos, " + Utf8(offer.GetImages()));
    }
    tally.Report();
}

} // namespace
