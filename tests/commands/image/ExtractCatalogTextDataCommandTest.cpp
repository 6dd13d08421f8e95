// The extract catalog data command on catalog pages of the demo site's offer generator,
// storing into a real database file made by the schema.

#include "../../database/StorageFixture.h"
#include "DemoCatalog.h"
#include "commands/InputThreadPartParametes.h"
#include "commands/SearchRequest.h"
#include "data/ClassValue.h"
#include "data/CounterHash.h"
#include "data/Range.h"
#include "data/parserscript/SearchBudget.h"
#include "support/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace Dravnel::Test;
using Dravnel::Core::SearchBudget;
using Dravnel::DemoSite::OfferGenerator;

class ExtractCatalog : public StorageFixture
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture log;
        s_definition = new DemoDefinition();
    }
    static void TearDownTestSuite()
    {
        delete s_definition;
        s_definition = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_definition->demo) << "the demo site definition was not read";
        StorageFixture::SetUp();
        m_services = std::make_unique<CommandServices>(&m_provider, s_definition->Page());
        m_criteria = s_definition->Request(1);
        m_services->AddRequest(m_criteria.get());
    }
    void TearDown() override { m_services.reset(); }

    size_t StoredOffers() { return static_cast<size_t>(wxAtoi(Value("SELECT COUNT(*) FROM CatalogItem"))); }
    size_t PageId() const { return s_definition->Page()->GetId(); }

    static DemoDefinition* s_definition;
    /// Offers log their unreadable dates; window tests must not show a log window.
    LogCapture m_log;
    std::unique_ptr<CommandServices> m_services;
    std::unique_ptr<SearchCriteria> m_criteria;
    OfferGenerator m_offers{7, 60};
};

DemoDefinition* ExtractCatalog::s_definition = nullptr;

TEST_F(ExtractCatalog, StoresAPageOnceAndASecondRunStopsAtTheFirstKnownOffer)
{
    const wxString page = CatalogPage(m_offers, 20);
    CatalogRun run(*s_definition, m_criteria.get());
    ASSERT_TRUE(run.Run(page)) << run.Result()->GetCommandError();
    EXPECT_EQ(20, run.PageNumbers());
    EXPECT_EQ(20u, StoredOffers());
    EXPECT_EQ("20", Value("SELECT COUNT(DISTINCT catalogItemID) FROM ShortCatalogIndex"));
    EXPECT_EQ("20", run.RunText("DownloadNewMessagesNumber"));
    EXPECT_EQ(20u, m_services->hash.GetCount(PageId()));
    EXPECT_EQ(20u, m_services->counters.GetMessageCount(m_criteria.get()).first);
    // Every offer hands on its photo address and has its detail address and price.
    EXPECT_TRUE(run.Harness().Output("DownloadFileUrl_19").Contains("/photo/"));
    for (const auto& row : Query("SELECT detailUrls, price FROM CatalogItem"))
        EXPECT_TRUE(row[0].Contains("/offer/") && wxAtol(row[1]) > 0) << row[0] << " " << row[1];
    // The site's publication dates are read, not replaced by the time of the run.
    EXPECT_FALSE(m_log.Contains("Invalid post date"));
    EXPECT_EQ("0",
              Value("SELECT COUNT(*) FROM CatalogItem WHERE dateCreated >= " +
                    wxString::Format("%lld", static_cast<long long>(wxDateTime(1, wxDateTime::Jan, 2025).GetTicks()))));
    // The demo site's next page comes next, through the session command.
    EXPECT_TRUE(run.RunText("NextCatalogPageUrl").Contains("page=2"));
    EXPECT_EQ("2", run.RunText("CatalogPageNumber"));

    ASSERT_TRUE(run.Run(page));
    EXPECT_EQ(ResultData::RESULT_OK, run.Result()->GetResult());
    EXPECT_EQ(0, run.PageNumbers());
    EXPECT_TRUE(run.Result()->GetNextCommandId().IsEmpty());
    EXPECT_EQ(20u, StoredOffers());
    EXPECT_EQ(20u, m_services->hash.GetCount(PageId()));
}

TEST_F(ExtractCatalog, ErrorLimitFailsThePageAndStoresNothing)
{
    struct Case
    {
        size_t failing;
        bool ok;
        size_t stored;
    };
    for (const Case& c : {Case{27, false, 0}, Case{26, true, 4}})
    {
        m_log.Clear();
        CatalogRun run(*s_definition, m_criteria.get());
        EXPECT_EQ(c.ok, run.Run(UnknownMakes(CatalogPage(m_offers, 30), c.failing))) << c.failing;
        EXPECT_EQ(c.stored, StoredOffers()) << c.failing;
        EXPECT_EQ(c.stored, m_services->hash.GetCount(PageId())) << c.failing;
        EXPECT_EQ(!c.ok, m_log.Contains("Rendering errors numbers exceeds the limit of errors numbers")) << c.failing;
    }
}

// A catalog page on which the page's pattern backtracks from every repeated opening of its
// list (the list's end comment missing) is refused with one line when its searches run out of
// their budget, instead of holding the command for minutes; nothing of it is stored.
TEST_F(ExtractCatalog, APageWhoseSearchesRunOutOfTheirBudgetIsRefused)
{
    const int64_t budget = SearchBudget::GetMilliseconds();
    SearchBudget::SetMilliseconds(200);
    wxString page = CatalogPage(m_offers, 20);
    page.Replace("<!--/items-->", "");
    wxString openings;
    while (openings.length() < 300 * 1024)
        openings += "<div class=\"items\">\n";
    page.Replace("<div class=\"items\">", openings, false);
    CatalogRun run(*s_definition, m_criteria.get());
    const bool ran = run.Run(page);
    SearchBudget::SetMilliseconds(budget);
    EXPECT_FALSE(ran);
    EXPECT_EQ(0u, StoredOffers());
    const std::vector<wxString> errors = m_log.Texts();
    ASSERT_EQ(1u, errors.size()) << wxJoin(wxArrayString(errors.size(), errors.data()), '\n');
    EXPECT_TRUE(
        errors[0].StartsWith("The catalog page of request 1 is refused: the search for '<div class=\"items\">.*"))
        << errors[0];
    EXPECT_TRUE(errors[0].EndsWith("took more than 200 ms of processor time")) << errors[0];
}

// A hostile catalog page: offers whose detail address or photo address is far longer than any
// real one (1 MB addresses were seen stored whole). Each such offer is refused with a log
// line; the offers between them are stored, each handing on its own photo address.
TEST_F(ExtractCatalog, OffersWithOverLongAddressesAreRefused)
{
    Dravnel::DemoSite::Pages::Style style;
    style.longAddressEvery = 5;
    style.longAddressBytes = 256 * 1024;
    CatalogRun run(*s_definition, m_criteria.get());
    ASSERT_TRUE(run.Run(CatalogPage(m_offers, 20, 1, style))) << run.Result()->GetCommandError();

    std::vector<std::string> kept;
    size_t longDetails = 0;
    size_t longPhotos = 0;
    for (size_t number = m_offers.Count(); number-- > m_offers.Count() - 20;)
    {
        const Dravnel::DemoSite::Offer offer = m_offers.Get(number);
        const bool longDetail = Dravnel::DemoSite::Pages::LongDetailLink(offer, style);
        const bool longPhoto = offer.photos > 0 && Dravnel::DemoSite::Pages::LongPhotoLinks(offer, style);
        longDetails += longDetail;
        longPhotos += longPhoto;
        if (!longDetail && !longPhoto)
            kept.push_back(Dravnel::DemoSite::Pages::PhotoLink(offer, 0, style, false) + (offer.photos > 0 ? "" : "-"));
    }
    ASSERT_GT(longDetails, 0u);
    ASSERT_GT(longPhotos, 0u);
    EXPECT_EQ(static_cast<int>(kept.size()), run.PageNumbers());
    EXPECT_EQ(kept.size(), StoredOffers());
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM CatalogItem WHERE length(detailUrls) > 8192"));
    for (size_t n = 0; n < kept.size(); ++n)
    {
        const wxString photo = run.Harness().Output(wxString::Format("DownloadFileUrl_%zu", n));
        if (kept[n].back() == '-')
            EXPECT_EQ("", photo) << n;
        else
            EXPECT_EQ("http://127.0.0.1:9" + wxString::FromUTF8(kept[n]), photo) << n;
    }
    EXPECT_TRUE(m_log.Contains("An offer is refused: its detail address is"));
    EXPECT_TRUE(m_log.Contains("An offer is refused: its photo address is"));
}

TEST_F(ExtractCatalog, PriceFilterKeepsPricesOnTheBoundsAndAnOfferMaximumEndsTheWalk)
{
    // The page's prices, read by a first run, set the bounds of the second.
    CatalogRun probe(*s_definition, m_criteria.get());
    ASSERT_TRUE(probe.Run(CatalogPage(m_offers, 20)));
    const auto rows = Query("SELECT price FROM CatalogItem ORDER BY price");
    ASSERT_EQ(20u, rows.size());
    const long low = wxAtol(rows[2][0]);
    const long high = wxAtol(rows[17][0]);

    // A second request of the page, with an index that has not seen the page yet.
    std::unique_ptr<SearchCriteria> filtered = s_definition->Request(2);
    m_services.reset();
    m_services = std::make_unique<CommandServices>(&m_provider, s_definition->Page());
    m_services->AddRequest(filtered.get());
    CatalogRun run(*s_definition, filtered.get());
    run.Harness().context.SetPriceFilter(true);
    run.Harness().context.SetLessPrice(low);
    run.Harness().context.SetMorePrice(high);
    ASSERT_TRUE(run.Run(CatalogPage(m_offers, 20)));
    size_t inside = 0;
    for (const auto& row : rows)
        inside += wxAtol(row[0]) >= low && wxAtol(row[0]) <= high ? 1 : 0;
    EXPECT_EQ(static_cast<int>(inside), run.PageNumbers());

    // A maximum of 5 offers for the run: the walk ends at the fifth.
    std::unique_ptr<SearchCriteria> limited = s_definition->Request(3);
    limited->SetMaxMessagesCount(5);
    m_services->AddRequest(limited.get());
    CatalogRun capped(*s_definition, limited.get());
    ASSERT_TRUE(capped.Run(CatalogPage(m_offers, 20, 2)));
    EXPECT_EQ(5, capped.PageNumbers());
    EXPECT_TRUE(capped.Result()->GetNextCommandId().IsEmpty());
    EXPECT_EQ("<none>", capped.RunText("NextCatalogPageUrl"));
}

TEST_F(ExtractCatalog, TwoRequestsOnOnePageStoreEveryOfferOnce)
{
    std::unique_ptr<SearchCriteria> second = s_definition->Request(2);
    m_services->AddRequest(second.get());
    CatalogRun first(*s_definition, m_criteria.get());
    CatalogRun other(*s_definition, second.get());
    OfferGenerator offers(5, 0);
    constexpr int Rounds = 50;
    int stored = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        offers.Add(20);
        const wxString page = CatalogPage(offers, 20);
        std::atomic<bool> go{false};
        bool ok[2] = {false, false};
        std::thread a(
            [&]
            {
                while (!go.load())
                    std::this_thread::yield();
                ok[0] = first.Run(page);
            });
        std::thread b(
            [&]
            {
                while (!go.load())
                    std::this_thread::yield();
                ok[1] = other.Run(page);
            });
        go = true;
        a.join();
        b.join();
        ASSERT_TRUE(ok[0] && ok[1]) << round;
        stored += first.PageNumbers() + other.PageNumbers();
    }
    EXPECT_EQ(static_cast<size_t>(stored), StoredOffers());
    EXPECT_EQ(static_cast<size_t>(20 * Rounds), StoredOffers());
    EXPECT_EQ("0", Value("SELECT COUNT(*) - COUNT(DISTINCT detailUrls) FROM CatalogItem"));
    EXPECT_EQ(StoredOffers(), m_services->hash.GetCount(PageId()));
}

TEST_F(ExtractCatalog, AYearRangeIsSentAsYearsAndOffersKeepFirstRegistrationAndMileage)
{
    // The request's year pair names 2005 to 2007: the query sends each year of the run.
    std::unique_ptr<SearchCriteria> criteria = s_definition->Request(2);
    int named = 0;
    for (SearchCriteriaParameter* entry : criteria->GetParameters())
    {
        const Parameter* parameter = entry->GetParameter();
        if (parameter->GetName() != "year" || !parameter->GetRange())
            continue;
        const wxString bound = parameter->GetRange()->GetFrom() == parameter->GetId() ? "2005" : "2007";
        const ParameterValues& values = parameter->GetValues();
        for (size_t k = 0; k < values.GetCount(); ++k)
            if (values[k]->GetText() == bound)
            {
                entry->SetValue(values[k]);
                ++named;
            }
    }
    ASSERT_EQ(2, named) << "the year pair of the page";
    InputThreadPartParametes record;
    ASSERT_TRUE(InitThreadInputParameters(&record, criteria.get(), nullptr, "http://127.0.0.1:9/cars", "", true));
    std::set<int> years;
    for (const auto& [name, value] : record.parameters)
        if (name == "year")
            years.insert(std::stoi(value));
    EXPECT_EQ((std::set<int>{2005, 2006, 2007}), years);

    // The site's answer to those years, stored: each offer's year as a first registration
    // packed as year * 16 (no month), and its mileage in km.
    m_services.reset();
    m_services = std::make_unique<CommandServices>(&m_provider, s_definition->Page());
    m_services->AddRequest(criteria.get());
    const OfferGenerator offers{7, 400};
    Dravnel::DemoSite::Pages::CatalogRequest request;
    request.filter.years = years;
    CatalogRun run(*s_definition, criteria.get());
    ASSERT_TRUE(run.Run(wxString::FromUTF8(Dravnel::DemoSite::Pages::Catalog(offers, request, 20, "utf-8"))));
    const auto rows = Query("SELECT CatalogItem.detailUrls, ShortCatalogIndex.indxMANUFACTUREDATE, "
                            "ShortCatalogIndex.indxMILEAGE FROM CatalogItem JOIN ShortCatalogIndex "
                            "ON ShortCatalogIndex.catalogItemID = CatalogItem.catalogId");
    ASSERT_EQ(20u, rows.size());
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row[0]);
        const wxString number = row[0].AfterLast('/').BeforeFirst('.');
        const Dravnel::DemoSite::Offer offer = offers.Get(static_cast<size_t>(wxAtol(number)));
        EXPECT_EQ(1u, years.count(offer.year));
        EXPECT_EQ(wxString::Format("%d", offer.year * 16), row[1]);
        EXPECT_EQ(wxString::Format("%d", offer.year), ClassValue::GetStringByShortDate(wxAtoi(row[1])));
        EXPECT_EQ(wxString::Format("%d", offer.mileage), row[2]);
    }
}

} // namespace
