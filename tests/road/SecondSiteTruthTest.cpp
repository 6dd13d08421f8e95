// The second classifieds site's truth through the whole program: the stand-in content
// service offers the site with its definition written from the README alone (other HTML than
// the demo's, relative links everywhere, "€ 12.500,-", "gestern, 23:49", numeric entities),
// here with sessions that expire and then refuse their files, photos on a host of their own
// and offers with over-long addresses. Its engine in a process of its own is killed while it
// waits for photos, and the site moves its photos to another port; then the program's model
// loads the site over the same data folder and runs its request until the site has nothing
// new, and the user opens every offer's photos. Then, offer by offer, what the site holds is
// compared with what is stored and with what the offer list and the offer page show; the
// figures are printed ("29/29 phones right").

#include "DemoStandIns.h"
#include "ModelTruthFixture.h"
#include "Pages.h"
#include "SecondPages.h"
#include "SecondSite.h"
#include "TestHttpServer.h"
#include "commands/CommandCreators.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/ItemOrGroupData.h"
#include "data/MeasureUI.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "support/GuiTest.h"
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
#include <Poco/Process.h>
#include <iostream>
#include <map>
#include <memory>
#include <vector>
#include <wx/image.h>

namespace Dravnel::Test
{

namespace
{

using SecondSiteTruthTest = ModelTruthFixture<SecondSite::SecondSite>;

TEST_F(SecondSiteTruthTest, EveryOfferIsStoredAndShownAsTheSiteShowsIt)
{
    SecondSite::SecondSite::Options siteOptions;
    siteOptions.seed = 31;
    siteOptions.offers = 24;
    // Texts a site sends now and then: the second catalog page with a seller's text in
    // Latin-1 among its ASCII, and three detail pages with entities of code points that are
    // no characters and control characters.
    siteOptions.latin1Page = 2;
    for (size_t number = 1; siteOptions.hostileOffers.size() < 3; number += 5)
    {
        DemoSite::OfferGenerator offers(siteOptions.seed, siteOptions.offers);
        if (!offers.Get(number).expired)
            siteOptions.hostileOffers.insert(number);
    }
    // The first catalog page uses a session 13 or 15 times (its offers but the one or two with
    // over-long addresses, a detail page and its sub-page each) before its phone pictures are
    // asked for in it: the first session expires at one of them.
    siteOptions.sessionPages = 15;
    siteOptions.refuseExpiredFiles = true;
    siteOptions.photoHost = true;
    // Offers 0, 9 and 18 with an over-long detail address, 4, 13 and 22 with over-long photo
    // addresses: none of the offers with hostile texts.
    siteOptions.longAddressEvery = 9;
    std::string error;
    ASSERT_TRUE(m_site.Start(siteOptions, error)) << error;
    // The Latin-1 page holds fewer characters of UTF-8 (its euro signs) than Latin-1 letters:
    // read as before, it would be taken for a page in another charset and refused whole.
    size_t euros = 0;
    const std::vector<size_t> found = m_site.Generator().Find(DemoSite::Filter());
    for (size_t i = siteOptions.pageSize; i < 2 * siteOptions.pageSize && i < found.size(); ++i)
        euros += m_site.Generator().Get(found[i]).currency == "EUR";
    std::cout << "[ second site truth ] the site: " << m_site.OfferCount() << " offers, catalog page 2 with a Latin-1 "
              << "seller text beside " << euros << " euro signs, " << siteOptions.hostileOffers.size()
              << " detail pages with entities of no character and control characters" << std::endl;
    EXPECT_LT(euros, 5u);
    const wxString home = m_model.HomeDir().Path();

    // The engine in a process of its own, killed while it waits for the first page's photos;
    // then the site moves its photos to another port.
    {
        m_site.HoldPhotos(true);
        Poco::Pipe output;
        Poco::ProcessHandle child =
            Poco::Process::launch(DRAVNEL_ROAD_CHILD,
                                  {m_site.Address(), home.utf8_string(), "1",
                                   DRAVNEL_SOURCE_DIR "/tools/secondsite/sitedef/secondsite.json", "secondsite.site"},
                                  nullptr, &output, nullptr);
        const bool waiting = WaitLong([&] { return m_site.HeldPhotos() > 0; });
        Poco::Process::kill(child);
        child.wait();
        m_site.HoldPhotos(false);
        ASSERT_TRUE(waiting) << "the killed engine never asked for a photo";
    }
    const std::string movedFrom = m_site.PhotoAddress();
    ASSERT_TRUE(m_site.MovePhotoHost(error)) << error;
    StandInDefinition definition;
    definition.sources = {DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json",
                          DRAVNEL_SOURCE_DIR "/tools/secondsite/sitedef/secondsite.json"};
    definition.accounts = DRAVNEL_SOURCE_DIR "/tools/secondsite/sitedef/secondsite.accounts";
    definition.siteFile = "secondsite.site";
    ASSERT_NO_FATAL_FAILURE(StartStandIns(m_site.Address(), definition, m_model, m_service));

    Core::RegisterSiteCommands();
    Core::ModelApp& model = m_model.Model();
    ASSERT_TRUE(model.InitDB("dravnel.db")) << model.GetErrorInfo();
    model.RemoveTempImages();
    ASSERT_TRUE(model.GetDataBaseProvider()->DeleteUnLinkedCatalogAndIndexes(nullptr));
    Core::ArraySizeT moved;
    ASSERT_TRUE(model.GetDataBaseProvider()->FillArrayCatalogIds(
        "SELECT catalogId FROM CatalogItem WHERE (progressStateId & 64) != 0 AND bigImagesUrls LIKE '" +
            wxString::FromUTF8(movedFrom) + "/%';",
        moved));
    RecordingLoading loading;
    ASSERT_TRUE(model.LoadWebSites(&loading)) << model.GetErrorInfo();
    Core::WebSite* second = LoadedClassifiedsSite(model);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("Zweite Kleinanzeigen", second->GetName());
    Core::WebPage* page = second->GetWebPages()[0];
    ASSERT_EQ(1u, page->GetCriterias().GetCount());
    Core::SearchCriteria* cars = page->GetCriterias()[0];
    cars->SetMaxMessagesCount(500);
    ASSERT_TRUE(model.UpdateCriteria(cars, false));

    ASSERT_GT(Scheduler().GetUnfinishedCount(), 0u) << "the killed run left offers to complete";
    const uint64_t resumed = Scheduler().GetUnfinishedCount();
    ASSERT_TRUE(model.GetCore()->Start());
    ASSERT_TRUE(WaitLong([&] { return Scheduler().GetStartedRuns() >= 1 + resumed; }) && SettleRuns());
    ASSERT_TRUE(RunAgain({cars}));

    // The user opens every offer's photos: the others than the first come.
    Core::DataBaseProvider& store = *model.GetDataBaseProvider();
    Core::ArraySizeT ids;
    ASSERT_TRUE(store.FillArrayCatalogIds("SELECT catalogId FROM CatalogItem WHERE progressStateId = 2;", ids));
    for (size_t id : ids)
    {
        std::unique_ptr<Core::CatalogItem> offer = store.GetCatalogItemById(id);
        ASSERT_TRUE(offer);
        if (offer->GetBigImagesUrls().empty())
            continue;
        ASSERT_TRUE(WaitFor([&] { return model.GetCore()->Process(offer.get()); }, 90000)) << id;
    }
    ASSERT_TRUE(SettleRuns());
    model.GetCore()->Stop();

    // What the list shows, by offer number.
    m_viewsHost.model = &model;
    UI::IOfferViewsHost::Set(&m_viewsHost);
    Core::CombinationCriteria node(page);
    Core::CatalogItems listed;
    ASSERT_TRUE(store.ShowCatalogItems(&node, &listed));
    const wxString detailPrefix = wxString::FromUTF8(m_site.Address() + "/gebraucht/inserat/");
    std::map<size_t, std::vector<Core::CatalogItem*>> shown;
    for (size_t row = 0; row < listed.GetCount(); ++row)
        if (Core::ItemOrGroupData* entry = listed[row]; !entry->IsGroup() && entry->GetItem())
            if (Core::CatalogItem* offer = entry->GetItem()->GetCatalogItem())
            {
                ASSERT_TRUE(store.UploadCatalogItem(offer));
                wxString number;
                ASSERT_TRUE(offer->GetDetailUrls().StartsWith(detailPrefix, &number)) << offer->GetDetailUrls();
                shown[static_cast<size_t>(std::stoul(number.utf8_string()))].push_back(offer);
            }

    const DemoSite::Pages::Style links = m_site.Links();
    const auto overLong = [&](const DemoSite::Offer& offer)
    {
        return DemoSite::Pages::LongDetailLink(offer, links) ||
               (offer.photos > 0 && DemoSite::Pages::LongPhotoLinks(offer, links));
    };
    size_t overLongOffers = 0;
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
        overLongOffers += overLong(m_site.Generator().Get(number));
    std::cout << "[ second site truth ] the site: " << m_site.OfferCount() << " offers, " << m_site.Sessions().size()
              << " sessions, " << m_site.RefusedFiles() << " files refused in expired sessions, " << moved.GetCount()
              << " offers waiting for a photo on the host that moved, " << overLongOffers << " with over-long addresses"
              << std::endl;
    EXPECT_GT(m_site.RefusedFiles(), 0u);
    EXPECT_GT(moved.GetCount(), 0u);
    EXPECT_GT(overLongOffers, 0u);

    const auto utf8 = [](const wxString& text) { return text.utf8_string(); };
    Tally tally("second site truth");
    const wxDateTime now = wxDateTime::Now();
    for (size_t number = 0; number < m_site.OfferCount(); ++number)
    {
        const DemoSite::Offer truth = m_site.Generator().Get(number);
        const std::string where = "offer " + std::to_string(number);
        const std::vector<Core::CatalogItem*>& copies = shown[number];
        if (overLong(truth))
        {
            tally.Add("offers with over-long addresses refused", copies.empty(),
                      where + ": " + std::to_string(copies.size()));
            continue;
        }
        tally.Add("offers listed once", copies.size() == 1, where + ": " + std::to_string(copies.size()));
        if (copies.size() != 1 || truth.expired)
            continue;
        Core::CatalogItem& offer = *copies[0];
        tally.Add("offers whole", offer.GetProgressStateId() == (truth.photos >= 2 ? 4 : 2),
                  where + ": progress " + std::to_string(offer.GetProgressStateId()));
        const int currency = truth.currency == "EUR" ? 801 : 800;
        tally.Add("prices and currencies", offer.GetPrice() == truth.price && offer.GetCurrencyId() == currency,
                  where + ": " + std::to_string(offer.GetPrice()) + " for " +
                      SecondSite::SecondPages::PriceText(truth));
        tally.Add("publication times", offer.GetDateCreated().GetTicks() == static_cast<time_t>(truth.publishedTime),
                  where + ": " + utf8(offer.GetDateCreated().Format("%Y-%m-%d %H:%M")) + " for " +
                      SecondSite::SecondPages::DateText(truth, m_site.Now()));
        wxString phone = wxString::FromUTF8(truth.phone);
        Core::CatalogItem::ClearPhone(phone);
        tally.Add("phones", offer.GetPhone() == phone, where + ": " + utf8(offer.GetPhone()) + " for " + truth.phone);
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
        tally.Add("photo sets in three sizes", photos && (truth.photos == 0 || wxFileExists(offer.GetImage())),
                  where + ": " + utf8(offer.GetImages()));

        // The list's row: title, year, mileage, price, fuel and gearbox as the global
        // site's words, place and age.
        const wxString fuelAndGearbox = offer.GetFuelTypeOrGearbox().Lower();
        tally.Add(
            "list rows",
            offer.GetMark() + " " + offer.GetModel() == wxString::FromUTF8(truth.make + " " + truth.model) &&
                offer.GetManufactureDateText() == wxString::Format("%d", truth.year) &&
                offer.GetMileageText() == Core::MeasureUI::GetInstance()->GetMileageText(truth.mileage) &&
                offer.GetPriceText() == Core::MeasureUI::GetPriceText(truth.price, currency, false) &&
                fuelAndGearbox.Contains(wxString::FromUTF8(truth.fuel).Lower()) &&
                fuelAndGearbox.Contains(wxString::FromUTF8(truth.gearbox).Lower()) &&
                offer.GetShortAddress() == wxString::FromUTF8(truth.city + ", " + truth.street) &&
                UI::Controls::MessageListBox::GetAdvanceTime(offer.GetDateCreated(), now) ==
                    UI::Controls::MessageListBox::GetAdvanceTime(wxDateTime(static_cast<time_t>(truth.publishedTime)),
                                                                 now),
            where + ": " +
                utf8(offer.GetManufactureDateText() + " | " + offer.GetMileageText() + " | " + offer.GetPriceText() +
                     " | " + offer.GetFuelTypeOrGearbox() + " | " + offer.GetShortAddress()));

        // The offer page: title, price tag, phone, address, description.
        const wxString html = UI::MessageDetail::MakeFullCatalogInformation(&offer, wxString(),
                                                                            Core::ItemsInGroupsBase::CATALOG_CRITERIA);
        const wxString title = UI::HtmlPageText::Escape(wxString::FromUTF8(truth.make)).Upper() + "<!--1--> <!--2-->" +
                               UI::HtmlPageText::Escape(wxString::FromUTF8(truth.model)).Upper();
        bool description = true;
        for (const std::string& section : truth.description)
            description = description && html.Contains(UI::HtmlPageText::Escape(wxString::FromUTF8(section)));
        tally.Add("offer pages",
                  html.Contains(title) && html.Contains("LABEL='" + offer.GetPriceText() + "'") &&
                      html.Contains(UI::HtmlPageText::Escape(UI::HtmlPageText::FormatPhone(phone))) &&
                      html.Contains(UI::HtmlPageText::Escape(wxString::FromUTF8(truth.city + ", " + truth.street))) &&
                      description && !html.Contains("*Item_"),
                  where);
        if (siteOptions.hostileOffers.count(number) > 0)
            TallyHostileTexts(tally, offer, html, where);
    }
    tally.Report();
}

} // namespace

} // namespace Dravnel::Test
