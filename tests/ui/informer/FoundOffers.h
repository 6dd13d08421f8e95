#pragma once

// Found-offer batches for the notifier's tests: a classifieds site with two pages and a
// second site, search requests on them, and batches of offers queued in the sink.

#include "SiteBuilder.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/Inform.h"

#include <initializer_list>

namespace Dravnel::Test
{

struct FoundOffers
{
    FoundOffers()
        : global("global", WebSite::WEB_SITE_GLOBAL, 1), site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2),
          other("carmarket", WebSite::WEB_SITE_CLASSIFIEDS, 3)
    {
        globalPage = global.AddPage(100, "Cars");
        used = site.AddPage(200, "Used", globalPage);
        vans = site.AddPage(201, "Vans", globalPage);
        otherUsed = other.AddPage(300, "Used", globalPage);
    }
    ~FoundOffers() { delete SitePageDetector::GetInstance(); }

    /// A new offer with the id and price, an http detail address and a few texts.
    static CatalogItem* Offer(size_t id, double price = 10000)
    {
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetMark("AUDI");
        offer->SetModel("A4");
        offer->SetModelVariant("Avant");
        offer->SetPrice(price);
        offer->SetCurrencyId(801);
        offer->SetMileage(120000);
        offer->SetZipCode("10115");
        offer->SetShortAddress("Berlin");
        offer->SetDetailUrls(wxString::Format("https://autoland.test/offer/%zu", id));
        offer->SetDateCreated(wxDateTime(1, wxDateTime::Mar, 2024, 14, 30, 0));
        return offer;
    }

    /// A batch of request `requestId` on the page with offers of these ids; the caller owns it.
    static CatalogItemsInformation* Batch(WebPage* page, size_t requestId, std::initializer_list<size_t> ids)
    {
        auto* items = new ArrayCatalogs();
        for (size_t id : ids)
            items->Add(Offer(id));
        return new CatalogItemsInformation(new SearchCriteria(requestId, wxString::Format("Request %zu", requestId),
                                                              SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0),
                                           items);
    }

    /// Queues a batch of `count` offers numbered from `firstId` in the sink.
    void Queue(WebPage* page, size_t requestId, size_t firstId, size_t count)
    {
        auto* items = new ArrayCatalogs();
        for (size_t i = 0; i < count; ++i)
            items->Add(Offer(firstId + i));
        Inform::GetInstance()->AddCatalogInformation(
            new CatalogItemsInformation(new SearchCriteria(requestId, wxString::Format("Request %zu", requestId),
                                                           SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0),
                                        items));
    }

    SiteBuilder global;
    SiteBuilder site;
    SiteBuilder other;
    WebPage* globalPage;
    WebPage* used;
    WebPage* vans;
    WebPage* otherUsed;
};

} // namespace Dravnel::Test
