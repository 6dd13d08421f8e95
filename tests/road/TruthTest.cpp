// The demo's truth, end to end. A varied demo site (two currencies, texts with entities,
// times of every hour with yesterday's named, relative photo links, sessions that expire and
// then refuse their files, offers added during a pass, offers with over-long addresses) is
// searched by the real program: first its engine in a process of its own, killed while it
// waits for photos, after which the site moves its photos to another port; then the program's
// model starts over the same
// data folder as after that kill (clean-up, duplicate index, walk marks, unfinished offers,
// engine) with two overlapping search requests, runs them until the site has nothing new, and
// the user opens every offer's photos. Then, offer by offer, what the site holds is compared
// with what is stored and with what the offer list and the offer page show; the figures are
// printed ("58/58 phones right").

#include "DemoSite.h"
#include "DemoStandIns.h"
#include "ModelTruthFixture.h"
#include "Pages.h"
#include "TestHttpServer.h"
#include "commands/CommandCreators.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CatalogItems.h"
#include "data/ClassValue.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/ItemOrGroupData.h"
#include "data/MeasureUI.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/AbstractCommand.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/Tally.h"
#include "support/TestPaths.h"
#include "ui/controls/MessageListBox.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <wx/image.h>

namespace Dravnel::Test
{

namespace
{

using DemoSite::Offer;

std::string Utf8(const wxString& text) { return text.utf8_string(); }

/// The offer number of a detail address ".../offer/<n>.html".
size_t NumberOf(const wxString& detailUrl)
{
    return static_cast<size_t>(std::stoul(Utf8(detailUrl.AfterLast('/').BeforeFirst('.'))));
}

/// Whether the site writes an address of the offer longer than any the program keeps.
bool OverLongAddress(const Offer& offer, const DemoSite::Pages::Style& style)
{
    return DemoSite::Pages::LongDetailLink(offer, style) ||
           (offer.photos > 0 && DemoSite::Pages::LongPhotoLinks(offer, style));
}

using TruthTest = ModelTruthFixture<DemoSite::DemoSite>;

TEST_F(TruthTest, EveryOfferTheSiteShowsIsStoredOnceWholeAndTrueAndShownSo)
{
    // A varied site: its offers published in the last days, up to now.
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.seed = 73;
    siteOptions.offers = 46;
    siteOptions.pageSize = 10;
    siteOptions.Vary(static_cast<int64_t>(std::time(nullptr)));
    siteOptions.addAfterCatalogPages = 4;
    siteOptions.addedOffers = 7;
    // Its files refused in a session that expired, its photos on a host of their own that
    // moves while the program is down, and offers with far too long addresses (offers 0, 13,
    // 26 and 39 their detail addresses, 6, 19, 32 and 45 their photo addresses: none of those
    // with hostile texts). The first catalog page uses a session 17 or 19 times (its ten
    // offers but the one or two with over-long addresses, a detail page and its sub-page
    // each) before its phone pictures are asked for in it: the first session expires at one
    // of them.
    siteOptions.sessionPages = 20;
    siteOptions.refuseExpiredFiles = true;
    siteOptions.photoHost = true;
    siteOptions.longAddressEvery = 13;
    std::string error;
    ASSERT_TRUE(m_site.Start(siteOptions, error)) << error;
    const wxString home = m_model.HomeDir().Path();

    // Texts a site sends now and then: three detail pages (below the first catalog page) with
    // entities of code points that are no characters and control characters, and the second
    // catalog page in ASCII with a seller's text in Latin-1. Each once lost the offers of its
    // page, or every page after it.
    std::set<size_t> hostile;
    for (size_t number = 2; number < siteOptions.offers - siteOptions.pageSize && hostile.size() < 3; number += 7)
        if (!m_site.Generator().Get(number).expired)
            hostile.insert(number);
    const auto hostileTexts = [&]
    {
        DemoSite::Fault fault;
        fault.count = 0;
        fault.kind = DemoSite::FaultKind::HostileText;
        for (size_t number : hostile)
            m_site.SetFault("/offer/" + std::to_string(number) + ".html", fault);
        fault.kind = DemoSite::FaultKind::Latin1Text;
        m_site.SetFault("/cars?page=2", fault);
    };
    hostileTexts();

    // The engine in a process of its own, killed while it waits for the first page's
    // photos: the first page's offers are stored without them.
    {
        m_site.SetFault("/photo/", DemoSite::Fault::Held(30000));
        Poco::Pipe output;
        Poco::ProcessHandle child = Poco::Process::launch(
            DRAVNEL_ROAD_CHILD, {m_site.Address(), home.utf8_string(), "1"}, nullptr, &output, nullptr);
        const bool waiting = WaitLong(
            [&]
            {
                for (const DemoSite::LoggedRequest& request : m_site.Requests())
                    if (request.target.compare(0, 7, "/photo/") == 0)
                        return true;
                return false;
            });
        Poco::Process::kill(child);
        child.wait();
        m_site.ClearFaults();
        hostileTexts();
        ASSERT_TRUE(waiting) << "the killed engine never asked for a photo";
    }
    // The photo addresses stored by the killed engine stop answering.
    const std::string movedFrom = m_site.PhotoAddress();
    ASSERT_TRUE(m_site.MovePhotoHost(error)) << error;

    // The stand-ins as scripts/run starts them, the demo's account and its "Cars" request.
    ASSERT_NO_FATAL_FAILURE(StartDemoStandIns(m_site, m_model, m_service));

    // The program starts over the folder as after the kill: clean-up, then the load.
    Core::RegisterSiteCommands();
    Core::ModelApp& model = m_model.Model();
    ASSERT_TRUE(model.InitDB("dravnel.db")) << model.GetErrorInfo();
    model.RemoveTempImages();
    ASSERT_TRUE(model.GetDataBaseProvider()->DeleteUnLinkedCatalogAndIndexes(nullptr));
    RecordingLoading loading;
    ASSERT_TRUE(model.LoadWebSites(&loading)) << model.GetErrorInfo();
    ASSERT_GT(Scheduler().GetUnfinishedCount(), 0u) << "the killed run left offers to complete";
    Core::ArraySizeT moved;
    ASSERT_TRUE(model.GetDataBaseProvider()->FillArrayCatalogIds(
        "SELECT catalogId FROM CatalogItem WHERE (progressStateId & 64) != 0 AND bigImagesUrls LIKE '" +
            wxString::FromUTF8(movedFrom) + "/%';",
        moved));
    Core::WebSite* demo = LoadedClassifiedsSite(model);
    ASSERT_NE(nullptr, demo);
    Core::WebPage* page = demo->GetWebPages()[0];
    ASSERT_EQ(1u, page->GetCriterias().GetCount());

    // "Cars" takes every offer; the user adds "BMW", which takes the BMWs only.
    Core::SearchCriteria* cars = page->GetCriterias()[0];
    cars->SetMaxMessagesCount(500);
    ASSERT_TRUE(model.UpdateCriteria(cars, false));
    auto* bmw = new Core::SearchCriteria(0, "BMW", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    model.InitializeNewCriteria(bmw);
    for (Core::SearchCriteriaParameter* parameter : bmw->GetParameters())
        if (parameter->GetParameter()->GetName() == "make")
            for (size_t k = 0; k < parameter->GetParameter()->GetValues().GetCount(); ++k)
                if (parameter->GetParameter()->GetValues()[k]->GetSendValue() == "bmw")
                    parameter->SetValue(parameter->GetParameter()->GetValues()[k]);
    bmw->SetMaxMessagesCount(500);
    ASSERT_TRUE(model.InsertCriteria(bmw));
    page->GetCriterias().Add(bmw);
    Core::CounterHash::GetInstance()->InitCounts(bmw, Core::ArraySortedSizeT(), Core::ArraySortedSizeT());
    model.GetCore()->UpdatePriorities();
    const std::vector<Core::SearchCriteria*> requests = {cars, bmw};

    // Monitoring runs until a pass brings nothing new: the offers added during a pass come
    // with the next one.
    const uint64_t resumed = Scheduler().GetUnfinishedCount();
    ASSERT_TRUE(model.GetCore()->Start());
    ASSERT_TRUE(WaitLong([&] { return Scheduler().GetStartedRuns() >= resumed + requests.size(); }) && SettleRuns());
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(RunAgain(requests)) << "pass " << pass;

    // The user opens every offer's photos: the others than the first come.
    Core::DataBaseProvider& store = *model.GetDataBaseProvider();
    Core::ArraySizeT ids;
    ASSERT_TRUE(store.FillArrayCatalogIds("SELECT catalogId FROM CatalogItem WHERE progressStateId = 2;", ids));
    for (size_t id : ids)
    {
        std::unique_ptr<Core::CatalogItem> offer = store.GetCatalogItemById(id);
        ASSERT_TRUE(offer);
        if (m_site.Generator().Get(NumberOf(offer->GetDetailUrls())).photos < 2)
            continue;
        ASSERT_TRUE(WaitLong([&] { return model.GetCore()->Process(offer.get()); })) << id;
    }
    ASSERT_TRUE(SettleRuns());
    model.GetCore()->Stop();

    // The truth, offer by offer: stored once, each field as the site shows it, and the same on
    // the list and the offer page.
    m_viewsHost.model = &model;
    UI::IOfferViewsHost::Set(&m_viewsHost);
    Core::CombinationCriteria node(page);
    Core::CatalogItems listed;
    ASSERT_TRUE(store.ShowCatalogItems(&node, &listed));
    std::map<size_t, std::vector<Core::CatalogItem*>> shown;
    for (size_t row = 0; row < listed.GetCount(); ++row)
        if (Core::ItemOrGroupData* entry = listed[row]; !entry->IsGroup() && entry->GetItem())
            if (Core::CatalogItem* offer = entry->GetItem()->GetCatalogItem())
            {
                ASSERT_TRUE(store.UploadCatalogItem(offer));
                shown[NumberOf(offer->GetDetailUrls())].push_back(offer);
            }

    // What the site was like: the variety the comparison went through.
    size_t euros = 0;
    size_t afternoon = 0;
    size_t yesterday = 0;
    size_t relative = 0;
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
    {
        const Offer truth = m_site.Generator().Get(number);
        euros += truth.currency == "EUR";
        afternoon += std::stoi(truth.published.substr(11, 2)) >= 12;
        yesterday += DemoSite::Pages::DateText(truth, m_site.PageStyle()).compare(0, 10, "yesterday ") == 0;
        for (int k = 0; k < truth.photos; ++k)
            relative += DemoSite::Pages::PhotoLink(truth, k, m_site.PageStyle(), true).compare(0, 4, "http") != 0;
    }
    size_t overLong = 0;
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
        overLong += OverLongAddress(m_site.Generator().Get(number), m_site.PageStyle());
    const size_t refusedFiles = m_site.RefusedFiles();
    std::cout << "[ truth ] the site: " << m_site.OfferCount() << " offers (" << siteOptions.addedOffers
              << " added during a pass), " << euros << " priced in euros, " << afternoon
              << " published in the afternoon, " << yesterday << " yesterday, " << relative << " photo links relative, "
              << m_site.Sessions().size() << " sessions, " << hostile.size()
              << " detail pages with entities of no character and control characters, 1 catalog page in ASCII with "
                 "a Latin-1 seller text, "
              << refusedFiles << " files refused in expired sessions, " << moved.GetCount()
              << " offers waiting for a photo on the host that moved, " << overLong << " with over-long addresses"
              << std::endl;
    EXPECT_EQ(siteOptions.offers + siteOptions.addedOffers, m_site.OfferCount());
    EXPECT_GT(euros, 0u);
    EXPECT_GT(afternoon, 0u);
    EXPECT_GT(yesterday, 0u);
    EXPECT_GT(relative, 0u);
    EXPECT_GT(m_site.Sessions().size(), 2u);
    EXPECT_EQ(3u, hostile.size());
    EXPECT_GT(refusedFiles, 0u);
    EXPECT_GT(moved.GetCount(), 0u);
    EXPECT_GT(overLong, 0u);

    Tally tally("truth");
    const wxDateTime now = wxDateTime::Now();
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
    {
        const Offer truth = m_site.Generator().Get(number);
        const std::string where = "offer " + std::to_string(number);
        const std::vector<Core::CatalogItem*>& copies = shown[number];
        if (OverLongAddress(truth, m_site.PageStyle()))
        {
            tally.Add("offers with over-long addresses refused", copies.empty(),
                      where + ": " + std::to_string(copies.size()));
            continue;
        }
        tally.Add("offers stored once", copies.size() == 1, where + ": " + std::to_string(copies.size()));
        if (copies.size() != 1)
            continue;
        Core::CatalogItem& offer = *copies[0];
        const int progress = offer.GetProgressStateId();
        if (truth.expired)
        {
            // Its detail page says it has expired: kept with its catalog data, and not read
            // again at later starts.
            tally.Add("expired offers kept unread",
                      (progress & 16) != 0 && (progress & 256) != 0 && offer.GetMark() == truth.make,
                      where + ": progress " + std::to_string(progress));
            continue;
        }
        const bool expectPhotos = truth.photos > 0;
        tally.Add("offers whole", progress == (truth.photos >= 2 ? 4 : 2),
                  where + ": progress " + std::to_string(progress));

        // Stored, in the offer's own fields.
        tally.Add("makes and models", Utf8(offer.GetMark()) == truth.make && Utf8(offer.GetModel()) == truth.model,
                  where + ": " + Utf8(offer.GetMark() + " " + offer.GetModel()));
        const int currency = truth.currency == "EUR" ? 801 : 800;
        tally.Add("prices and currencies", offer.GetPrice() == truth.price && offer.GetCurrencyId() == currency,
                  where + ": " + std::to_string(offer.GetPrice()) + " " + std::to_string(offer.GetCurrencyId()));
        tally.Add("years", offer.GetManufactureDate() == truth.year * 16,
                  where + ": " + std::to_string(offer.GetManufactureDate()));
        tally.Add("mileages", offer.GetMileage() == static_cast<uint64_t>(truth.mileage),
                  where + ": " + std::to_string(offer.GetMileage()));
        const wxString fuelAndGearbox = offer.GetFuelTypeOrGearbox().Lower();
        tally.Add("fuels and gearboxes",
                  fuelAndGearbox.Contains(wxString::FromUTF8(truth.fuel).Lower()) &&
                      fuelAndGearbox.Contains(wxString::FromUTF8(truth.gearbox).Lower()),
                  where + ": " + Utf8(offer.GetFuelTypeOrGearbox()));
        tally.Add("publication times (afternoon and yesterday's too)",
                  offer.GetDateCreated().GetTicks() == static_cast<time_t>(truth.publishedTime),
                  where + ": " + Utf8(offer.GetDateCreated().Format("%Y-%m-%d %H:%M")) + " for " + truth.published);
        tally.Add("sold states", (offer.GetStateId() == Core::CatalogItem::COMMERCE_STATE_SOLD) == truth.sold, where);
        wxString phone = wxString::FromUTF8(truth.phone);
        Core::CatalogItem::ClearPhone(phone);
        tally.Add("phones", offer.GetPhone() == phone, where + ": " + Utf8(offer.GetPhone()) + " for " + truth.phone);
        tally.Add("addresses", Utf8(offer.GetShortAddress()) == truth.city + ", " + truth.street,
                  where + ": " + Utf8(offer.GetShortAddress()));

        // Photos: every one, in its three sizes, the first as the list picture.
        const std::unique_ptr<Core::CatalogItemImages> images(
            Core::CatalogItemImagesHandler::GetImages(offer.GetImages()));
        bool photos = images && images->GetRawNames().size() == static_cast<size_t>(truth.photos);
        for (size_t k = 0; photos && k < images->GetRawNames().size(); ++k)
            for (const auto size : {Core::CatalogItemImages::IMAGE_FULL, Core::CatalogItemImages::IMAGE_MEDIUM,
                                    Core::CatalogItemImages::IMAGE_SMALL})
            {
                wxImage picture(images->GetFullNameByIndex(k, size));
                photos = photos && picture.IsOk() && picture.GetSize() == Core::CatalogItemImages::GetImageSize(size);
            }
        photos = photos && (!expectPhotos || wxFileExists(offer.GetImage()));
        tally.Add("photo sets in three sizes", photos, where + ": " + Utf8(offer.GetImages()));

        // The list's row: title, year, mileage, price in the user's currency, fuel and
        // gearbox, place, the offer's age and its picture.
        tally.Add(
            "list rows",
            offer.GetMark() + " " + offer.GetModel() == wxString::FromUTF8(truth.make + " " + truth.model) &&
                offer.GetManufactureDateText() == wxString::Format("%d", truth.year) &&
                offer.GetMileageText() == Core::MeasureUI::GetInstance()->GetMileageText(truth.mileage) &&
                offer.GetPriceText() == Core::MeasureUI::GetPriceText(truth.price, currency, false) &&
                offer.GetShortAddress().StartsWith(wxString::FromUTF8(truth.city)) &&
                UI::Controls::MessageListBox::GetAdvanceTime(offer.GetDateCreated(), now) ==
                    UI::Controls::MessageListBox::GetAdvanceTime(wxDateTime(static_cast<time_t>(truth.publishedTime)),
                                                                 now),
            where + ": " +
                Utf8(offer.GetManufactureDateText() + " | " + offer.GetMileageText() + " | " + offer.GetPriceText()));

        // The offer page: the title, the price tag, the seller's phone and address, the
        // description and the facts.
        const wxString html = UI::MessageDetail::MakeFullCatalogInformation(&offer, wxString(),
                                                                            Core::ItemsInGroupsBase::CATALOG_CRITERIA);
        // The page writes its title in capitals.
        const wxString title = UI::HtmlPageText::Escape(wxString::FromUTF8(truth.make)).Upper() + "<!--1--> <!--2-->" +
                               UI::HtmlPageText::Escape(wxString::FromUTF8(truth.model)).Upper();
        tally.Add("offer pages with their title and price",
                  html.Contains(title) && html.Contains("LABEL='" + offer.GetPriceText() + "'"), where);
        tally.Add("offer pages with the phone",
                  html.Contains(UI::HtmlPageText::Escape(UI::HtmlPageText::FormatPhone(phone))), where);
        tally.Add("offer pages with the address",
                  html.Contains(UI::HtmlPageText::Escape(wxString::FromUTF8(truth.city + ", " + truth.street))), where);
        bool description = true;
        for (const std::string& section : truth.description)
            description = description && html.Contains(UI::HtmlPageText::Escape(wxString::FromUTF8(section)));
        tally.Add("offer pages with the description text", description, where);
        tally.Add("offer pages with no field marker left", !html.Contains("*Item_"), where);
        if (hostile.count(number) > 0)
            TallyHostileTexts(tally, offer, html, where);
    }
    tally.Report();
}

} // namespace

} // namespace Dravnel::Test
