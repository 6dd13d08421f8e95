// Requests with ranges the user types list what they ask for. The local demo, its offers
// priced in dollars and in euros and its mileage a range the user types as well, is crawled
// by the seeded request that takes every offer. Then the user makes requests in the editor
// with typed prices and typed mileages (both bounds, a lower one only, an upper one only).
// Each lists exactly the stored offers that the demo site itself answers for the same
// filter, compared offer by offer; its row of the search-request tree counts them and its
// list's footer shows their figures. When the site adds offers that the seeded request
// finds, each typed request counts as new the ones inside its range.
#include "DemoFixture.h"
#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/ItemOrGroupData.h"
#include "data/Parameter.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "support/TempDir.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/filterscreen/FilterScreen.h"
#include "ui/screens/filterscreen/ParamControlRelation.h"
#include "ui/screens/filterscreen/Relations.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <Poco/Process.h>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/ctrlsub.h>
#include <wx/regex.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{

namespace
{

/// A request the user makes: its name, the make chosen (none: any make), the texts typed
/// into the range entries by parameter name, and what the demo site is asked for with it.
struct TypedRequest
{
    const char* name;
    const char* make;
    std::map<std::string, const char*> typed;
    DemoSite::Filter filter;
};

/// What a request lists, next to what the site answers for its filter.
struct Listed
{
    std::set<size_t> offers;
    Core::AggregateInformation footer;
    long treeNew = 0;
    long treeTotal = 0;
};

class TypedRangeTruthTest : public DemoWindowTest
{
protected:
    /// The demo's definition with the mileage a range the user types.
    StandInDefinition TypedMileageDefinition()
    {
        const std::string variant = m_definitions.File("demosite.json").utf8_string();
        const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tests/ui/mainframe/typed_mileage_sitedef.py",
                                          DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json", variant};
        EXPECT_EQ(0, Poco::Process::launch("python3", args).wait());
        StandInDefinition definition = StandInDefinition::Demo();
        definition.sources = {variant};
        return definition;
    }

    /// The request made in the editor as a user makes it, checked less often than the seeded
    /// request; false when a step fails.
    bool MakeRequest(const TypedRequest& request, const Core::SearchCriteria* seeded)
    {
        UI::FilterTree* tree = Tree();
        tree->Select(TreeRow({"Demo classifieds", "Cars"}));
        wxCommandEvent create(wxEVT_MENU, UI::FilterTree::ID_NEW_CRITERIA);
        tree->GetEventHandler()->ProcessEvent(create);
        UI::FilterScreen* editor = tree->GetFilterScreen();
        if (!editor)
        {
            ADD_FAILURE() << request.name << ": no editor";
            return false;
        }
        size_t typed = 0;
        for (size_t r = 0; r < editor->GetRelations().GetCount(); ++r)
        {
            const UI::ParamControlRelation* relation = editor->GetRelations()[r];
            const Core::Parameter* parameter =
                relation->m_pParameter ? relation->m_pParameter->GetParameter() : nullptr;
            if (!parameter)
                continue;
            const std::string name = parameter->GetName().utf8_string();
            const auto text = request.typed.find(name);
            if (auto* field = dynamic_cast<wxTextCtrl*>(relation->m_pControl); field && text != request.typed.end())
            {
                field->SetValue(wxString::FromUTF8(text->second));
                ++typed;
            }
            auto* list = dynamic_cast<wxItemContainer*>(relation->m_pControl);
            if (name == "make" && list && request.make)
            {
                const int item = list->FindString(request.make);
                EXPECT_NE(wxNOT_FOUND, item) << request.make;
                list->SetSelection(item);
            }
        }
        EXPECT_EQ(request.typed.size(), typed) << request.name << ": the editor shows no field for a bound";
        editor->GetNameCtrl()->SetValue(request.name);
        editor->GetData()->SetRefreshTimePeriod(seeded->GetRefreshTimePeriod() + 2);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(ok);
        return WaitFor([&] { return tree->GetFilterScreen() == nullptr; }) && !testing::Test::HasFailure();
    }

    /// The demo site's offer number of every stored offer, by its id.
    std::map<size_t, size_t> OfferNumbers() const
    {
        std::map<size_t, size_t> numbers;
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        const wxRegEx detail("/offer/([0-9]+)\\.html");
        if (sqlite3_open_v2(m_model.HomeDir().File("dravnel.db").utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT catalogId, detailUrls FROM CatalogItem", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                const auto* url = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                unsigned long number = 0;
                if (url && detail.Matches(wxString::FromUTF8(url)) &&
                    detail.GetMatch(wxString::FromUTF8(url), 1).ToULong(&number))
                    numbers[size_t(sqlite3_column_int64(stmt, 0))] = number;
            }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return numbers;
    }

    /// What the request's row of the tree and then its list show, the listed offers by their
    /// number on the site. The tree's counts are read before the list is opened: they are
    /// what the request's offers and those other requests found gave it, which the tree
    /// shows after its timer (waited for until they are `expected`).
    Listed Shown(const TypedRequest& request, long expected)
    {
        Listed listed;
        const wxDataViewItem row = TreeRow({"Demo classifieds", "Cars", request.name});
        EXPECT_TRUE(row.IsOk()) << request.name << " is not in the tree";
        if (!row.IsOk())
            return listed;
        WaitFor([&] { return TreeCount(row, 1) == expected && TreeCount(row, 2) == expected; }, 5000);
        listed.treeNew = TreeCount(row, 1);
        listed.treeTotal = TreeCount(row, 2);
        ActivateTreeRow(row);
        const std::map<size_t, size_t> numbers = OfferNumbers();
        UI::MessagesView* list = OfferList();
        for (size_t at = 0; at < list->GetItemCount(); ++at)
            if (const Core::ItemOrGroupData* entry = list->GetBody()->GetMessages()->Item(at);
                entry && !entry->IsGroup() && entry->GetItem())
                if (const Core::CatalogItem* offer = entry->GetItem()->GetCatalogItem())
                {
                    const auto number = numbers.find(offer->GetId());
                    EXPECT_NE(numbers.end(), number) << "offer " << offer->GetId() << " has no address of the site";
                    if (number != numbers.end())
                        listed.offers.insert(number->second);
                }
        listed.footer = list->GetAggregateFooter()->GetInformation();
        return listed;
    }

    /// Compares what the request shows with the site's answer for its filter, offer by offer
    /// and figure by figure, and prints both.
    void ExpectSiteAnswer(const TypedRequest& request, const std::string& step)
    {
        std::set<size_t> answer;
        for (size_t number : m_site.Generator().Find(request.filter))
            answer.insert(number);
        const Listed listed = Shown(request, long(answer.size()));
        std::vector<size_t> extra;
        std::vector<size_t> missing;
        std::set_difference(listed.offers.begin(), listed.offers.end(), answer.begin(), answer.end(),
                            std::back_inserter(extra));
        std::set_difference(answer.begin(), answer.end(), listed.offers.begin(), listed.offers.end(),
                            std::back_inserter(missing));

        // The footer's figures in euros, the display currency, from the site's own prices.
        const double dollar = Core::ExchangeRateInfo::GetInstance()->GetRate(800, 801);
        double low = 0.0;
        double high = 0.0;
        double sum = 0.0;
        for (size_t number : answer)
        {
            const DemoSite::Offer offer = m_site.Generator().Get(number);
            const double euros = offer.currency == "EUR" ? offer.price : offer.price * dollar;
            low = sum == 0.0 ? euros : std::min(low, euros);
            high = std::max(high, euros);
            sum += euros;
        }
        const double middle = answer.empty() ? 0.0 : sum / double(answer.size());
        std::cout << "[ typed ] " << step << ", \"" << request.name << "\": the site answers " << answer.size()
                  << " offers, the list shows " << listed.offers.size() << " (" << extra.size() << " more, "
                  << missing.size() << " missing); tree " << listed.treeNew << "/" << listed.treeTotal << "; footer "
                  << listed.footer.count << " offers, min " << listed.footer.minimumPrice << ", middle "
                  << listed.footer.middlePrice << ", max " << listed.footer.maximumPrice << " (site: min " << low
                  << ", middle " << middle << ", max " << high << ")" << std::endl;

        const std::string where = step + ", \"" + request.name + "\"";
        EXPECT_FALSE(answer.empty()) << where << ": a filter the site answers with no offer proves little";
        EXPECT_EQ(answer, listed.offers) << where;
        EXPECT_EQ(long(answer.size()), listed.treeTotal) << where << ": the tree's total";
        // Nobody read an offer: every listed offer is new.
        EXPECT_EQ(long(answer.size()), listed.treeNew) << where << ": the tree's new offers";
        EXPECT_EQ(int64_t(answer.size()), listed.footer.count) << where << ": the footer's count";
        EXPECT_EQ(int64_t(answer.size()), listed.footer.pricedCount) << where << ": the footer's priced offers";
        if (!answer.empty())
        {
            EXPECT_NEAR(low, listed.footer.minimumPrice, 0.005) << where << ": the footer's minimum";
            EXPECT_NEAR(middle, listed.footer.middlePrice, 0.005) << where << ": the footer's middle price";
            EXPECT_NEAR(high, listed.footer.maximumPrice, 0.005) << where << ": the footer's maximum";
        }
    }

    TempDir m_definitions;
};

TEST_F(TypedRangeTruthTest, RegressionRequestsWithTypedRangesListWhatTheSiteAnswersForThem)
{
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.seed = 55;
    siteOptions.offers = 40;
    siteOptions.pageSize = 10;
    siteOptions.variety.twoCurrencies = true;
    ASSERT_TRUE(StartDemoSite(siteOptions));
    const StandInDefinition definition = TypedMileageDefinition();
    ASSERT_TRUE(PrepareDemo(definition));
    HoldEngineClock();
    ASSERT_TRUE(OpenWindow());
    // The wide request crawls first: every offer of the site is stored.
    const wxString db = m_model.HomeDir().File("dravnel.db");
    EXPECT_TRUE(
        WaitFor([&] { return SqlCount(db, "SELECT COUNT(*) FROM CatalogItem") == long(m_site.OfferCount()); }, 90000));
    ASSERT_TRUE(SettleRuns());
    const long stored = SqlCount(db, "SELECT COUNT(*) FROM CatalogItem");
    std::cout << "[ typed ] the seeded request stored " << stored << " of the site's " << m_site.OfferCount()
              << " offers" << std::endl;
    ASSERT_EQ(long(m_site.OfferCount()), stored);

    const auto filter =
        [](std::set<std::string> makes, int priceFrom, int priceTo, int mileageFrom = 0, int mileageTo = 0)
    {
        DemoSite::Filter f;
        f.makes = std::move(makes);
        f.priceFrom = priceFrom;
        f.priceTo = priceTo;
        f.mileageFrom = mileageFrom;
        f.mileageTo = mileageTo;
        return f;
    };
    // The editor wants both price fields filled, from 1 to 1000000: a request for any price
    // types the widest range the site accepts. The mileage fields may stay empty.
    const std::pair<std::string, const char*> anyPriceFrom = {"price_from", "1"};
    const std::pair<std::string, const char*> anyPriceTo = {"price_to", "1000000"};
    const std::vector<TypedRequest> requests = {
        {"BMW under 30k", "BMW", {{"price_from", "1000"}, {"price_to", "30000"}}, filter({"bmw"}, 1000, 30000)},
        {"Toyota", "Toyota", {{"price_from", "10000"}, {"price_to", "20000"}}, filter({"toyota"}, 10000, 20000)},
        {"From 25000", nullptr, {{"price_from", "25000"}, anyPriceTo}, filter({}, 25000, 1000000)},
        {"Up to 9000", nullptr, {anyPriceFrom, {"price_to", "9000"}}, filter({}, 1, 9000)},
        {"Mileage 90000 to 180000 km",
         nullptr,
         {anyPriceFrom, anyPriceTo, {"mileage_from", "90000"}, {"mileage_to", "180000"}},
         filter({}, 1, 1000000, 90000, 180000)},
        {"From 150000 km",
         nullptr,
         {anyPriceFrom, anyPriceTo, {"mileage_from", "150000"}},
         filter({}, 1, 1000000, 150000, 0)},
        {"Ford up to 120000 km",
         "Ford",
         {anyPriceFrom, anyPriceTo, {"mileage_to", "120000"}},
         filter({"ford"}, 1, 1000000, 0, 120000)},
    };
    const wxDataViewItem seededRow = TreeRow({"Demo classifieds", "Cars", "Cars"});
    ASSERT_TRUE(seededRow.IsOk());
    const Core::SearchCriteria* seeded =
        dynamic_cast<UI::FilterTreeItemInfoData*>(Tree()->GetItemData(seededRow))->GetCombination()->GetCriteria();
    for (const TypedRequest& request : requests)
        ASSERT_TRUE(MakeRequest(request, seeded)) << request.name;
    ASSERT_TRUE(SettleRuns());
    // The site is asked with the typed bounds, as the user typed them.
    bool asked = false;
    for (const DemoSite::LoggedRequest& logged : m_site.Requests())
        asked = asked || logged.target.find("make=bmw&price_from=1000&price_to=30000") != std::string::npos;
    EXPECT_TRUE(asked) << "the site was never asked for the BMWs under 30000";
    for (const TypedRequest& request : requests)
        ExpectSiteAnswer(request, "after the crawl");

    // The site adds offers; the seeded request finds them, and each typed request counts as
    // new the ones inside its range.
    m_site.AddOffers(12);
    ASSERT_TRUE(RunAgain(seeded));
    ASSERT_EQ(long(m_site.OfferCount()), SqlCount(db, "SELECT COUNT(*) FROM CatalogItem"));
    for (const TypedRequest& request : requests)
        ExpectSiteAnswer(request, "after the site added offers");
}

} // namespace

} // namespace Dravnel::Test
