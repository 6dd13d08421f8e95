// Requests with ranges the user types list what they ask for. The local demo, its offers
// priced in dollars and in euros, is crawled with the shipped definition by the seeded request
// that takes every offer. Then the user makes requests in the editor, under a German
// interface, typing into every typed box of the demo's editor (prices and mileages: both
// bounds, a lower one only, an upper one only), with the figures grouped as users write them
// ("30.000", "30 000", a no-break space, a thin space, an apostrophe). Each lists exactly the
// stored offers that the demo site itself answers for the same filter, compared offer by
// offer; the site is asked with the figures the list reads; its row of the search-request
// tree counts them and its list's footer shows their figures. When the site adds offers
// that the seeded request finds, each typed request counts as new the ones inside its range.
#include "DemoFixture.h"
#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/ItemOrGroupData.h"
#include "data/Parameter.h"
#include "data/PinnedLocale.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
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

#include <algorithm>
#include <cctype>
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

/// The make as the site's filter names it.
std::string Lower(const char* make)
{
    std::string text = make;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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
    /// The filter of the demo site that each typed box of the demo's editor sets, by the
    /// box's parameter name; a typed box not named here is one the test cannot compare.
    static const std::map<std::string, int DemoSite::Filter::*>& TypedBoxes()
    {
        static const std::map<std::string, int DemoSite::Filter::*> boxes = {
            {"price_from", &DemoSite::Filter::priceFrom},
            {"price_to", &DemoSite::Filter::priceTo},
            {"mileage_from", &DemoSite::Filter::mileageFrom},
            {"mileage_to", &DemoSite::Filter::mileageTo},
        };
        return boxes;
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
            if (dynamic_cast<wxTextCtrl*>(relation->m_pControl))
            {
                m_editorBoxes.insert(name);
                EXPECT_EQ(1u, TypedBoxes().count(name)) << "the demo's editor has a typed box \"" << name
                                                        << "\" that the test cannot compare with the site";
            }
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

    /// The names of the typed boxes the demo's editor showed.
    std::set<std::string> m_editorBoxes;
};

TEST_F(TypedRangeTruthTest, RegressionRequestsWithTypedRangesListWhatTheSiteAnswersForThem)
{
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.seed = 55;
    siteOptions.offers = 40;
    siteOptions.pageSize = 10;
    siteOptions.variety.twoCurrencies = true;
    ASSERT_TRUE(StartDemoSite(siteOptions));
    // A German interface: its decimal mark is a comma and it groups thousands with points.
    const PinnedLocale german(wxLANGUAGE_GERMAN);
    ASSERT_TRUE(PrepareDemo());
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

    // A filter of the site from the boxes typed, read as figures by the test itself.
    const auto filter = [](std::set<std::string> makes, const std::map<std::string, const char*>& typed)
    {
        DemoSite::Filter f;
        f.makes = std::move(makes);
        for (const auto& [name, figure] : typed)
            f.*TypedBoxes().at(name) = std::stoi(figure);
        return f;
    };
    const auto made = [&filter](const char* name, const char* make, std::map<std::string, const char*> typed,
                                std::map<std::string, const char*> figures)
    {
        return TypedRequest{name, make, std::move(typed),
                            filter(make ? std::set<std::string>{Lower(make)} : std::set<std::string>{}, figures)};
    };
    // The editor wants both price boxes filled, from 1 to 1000000: a request for any price
    // types the widest range the site accepts. The mileage boxes may stay empty.
    const std::vector<TypedRequest> requests = {
        made("BMW under 30k", "BMW", {{"price_from", "1.000"}, {"price_to", "30.000"}},
             {{"price_from", "1000"}, {"price_to", "30000"}}),
        made("Toyota", "Toyota", {{"price_from", "10 000"}, {"price_to", "20\u00A0000"}},
             {{"price_from", "10000"}, {"price_to", "20000"}}),
        made("From 25000", nullptr, {{"price_from", "25\u202F000"}, {"price_to", "1.000.000"}},
             {{"price_from", "25000"}, {"price_to", "1000000"}}),
        made("Up to 9000", nullptr, {{"price_from", "1"}, {"price_to", "9'000"}},
             {{"price_from", "1"}, {"price_to", "9000"}}),
        made("Mileage 90000 to 180000 km", nullptr,
             {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_from", "90\u2009000"}, {"mileage_to", "180.000"}},
             {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_from", "90000"}, {"mileage_to", "180000"}}),
        made("From 150000 km", nullptr, {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_from", "150000"}},
             {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_from", "150000"}}),
        made("Ford up to 120000 km", "Ford", {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_to", "120 000"}},
             {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_to", "120000"}}),
        made("Up to 120000 km", nullptr, {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_to", "120000"}},
             {{"price_from", "1"}, {"price_to", "1000000"}, {"mileage_to", "120000"}}),
    };
    const wxDataViewItem seededRow = TreeRow({"Demo classifieds", "Cars", "Cars"});
    ASSERT_TRUE(seededRow.IsOk());
    const Core::SearchCriteria* seeded =
        dynamic_cast<UI::FilterTreeItemInfoData*>(Tree()->GetItemData(seededRow))->GetCombination()->GetCriteria();
    for (const TypedRequest& request : requests)
        ASSERT_TRUE(MakeRequest(request, seeded)) << request.name;
    ASSERT_TRUE(SettleRuns());
    // Every typed box of the demo's editor was typed into by some request.
    std::set<std::string> typedInto;
    for (const TypedRequest& entry : requests)
        for (const auto& [name, text] : entry.typed)
            typedInto.insert(name);
    EXPECT_FALSE(m_editorBoxes.empty());
    EXPECT_EQ(m_editorBoxes, typedInto) << "a typed box of the demo's editor is left untried";
    // The site is asked with the figures the list reads, whatever grouping the user typed.
    for (const char* asked :
         {"make=bmw&price_from=1000&price_to=30000", "price_to=20000", "price_from=25000&price_to=1000000",
          "mileage_from=90000&mileage_to=180000", "make=ford&price_from=1&price_to=1000000&mileage_to=120000"})
    {
        bool found = false;
        for (const DemoSite::LoggedRequest& logged : m_site.Requests())
            found = found || logged.target.find(asked) != std::string::npos;
        EXPECT_TRUE(found) << "the site was never asked for " << asked;
    }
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
