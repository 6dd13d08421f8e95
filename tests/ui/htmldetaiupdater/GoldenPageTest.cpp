/*
 * Fills whole page templates and compares the results with stored pages through ExpectGolden. Each
 * test builds its offers, reads a template with ReadPage, runs the fillers in a fixed sequence and
 * compares at the end. A FakeDetailHost has to be alive while the single-offer pages are filled,
 * because it installs itself as the host on construction and withdraws on destruction.
 */
#include "FakeDetailHost.h"
#include "FixtureOffer.h"
#include "GoldenPages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"

#include <gtest/gtest.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::HtmlDetaiUpdater;

// The fixture offer filled into the fixture templates of tests/data/offerpages/ must give
// the reviewed pages stored beside them.
namespace
{

// Both format slots are filled before any offer text enters the page, so a percent sign followed
// by s in a description cannot be taken for a slot.
void FillDetail(wxString& page, Core::CatalogItem* offer, const wxArrayString& words)
{
    HtmlDetaiUpdater::TranslateAndHideButtons(page, offer, Core::ItemsInGroupsBase::CATALOG_CRITERIA);
    // The last argument limits Replace to the first hit. The first slot belongs to the favourite
    // button and is emptied; the next call then finds the link's slot as the first one left.
    page.Replace("%s", wxString(), false);
    page.Replace("%s", UI::HtmlPageText::EscapePlain(offer->GetDetailUrls()), false);
    HtmlDetaiUpdater::FillMainPart(page, offer, words);
    HtmlDetaiUpdater::FillComfortPart(page, offer, words);
    HtmlDetaiUpdater::FillSecurityPart(page, offer, words);
    HtmlDetaiUpdater::FillAddressPart(page, offer, words);
    HtmlDetaiUpdater::FillOthersPart(page, offer, words);
}

TEST(GoldenPages, DetailPageWithoutSearch)
{
    FakeDetailHost host;
    host.AddSite(7, "Cars & Trucks");
    auto offer = FixtureOffer();
    wxString page = ReadPage("detail.html");
    LogCapture log;
    FillDetail(page, offer.get(), wxArrayString());
    ExpectGolden(page, "detail.golden.html");
}

TEST(GoldenPages, DetailPageWithTheSearchWordDiesel)
{
    FakeDetailHost host;
    auto offer = FixtureOffer();
    // The details are cloned separately because MarkSearchText writes its marks into the texts of
    // the offer it is given. The last check of this test proves that the original kept its plain
    // label.
    std::unique_ptr<Core::CatalogItem> marked(offer->Clone());
    marked->SetDetailInfo(offer->GetDetailInfo()->Clone());
    wxArrayString words;
    words.Add("diesel");
    HtmlDetaiUpdater::MarkSearchText(marked.get(), words);
    wxString page = ReadPage("detail.html");
    LogCapture log;
    FillDetail(page, marked.get(), words);
    ExpectGolden(page, "detail_diesel.golden.html");
    // The stored offer stays unmarked.
    EXPECT_EQ("1.9 TDI Diesel Comfortline", offer->GetDetailInfo()->GetItems()[2]->GetValueLabel());
}

TEST(GoldenPages, PrintPageWithTheSellersContact)
{
    FakeDetailHost host;
    auto offer = FixtureOffer();
    offer->SetStateId(Core::CatalogItem::COMMERCE_STATE_SOLD);
    wxString page = ReadPage("print.html");
    LogCapture log;
    HtmlDetaiUpdater::FillMainPart(page, offer.get(), wxArrayString());
    HtmlDetaiUpdater::FillComfortPart(page, offer.get(), wxArrayString());
    HtmlDetaiUpdater::FillSecurityPart(page, offer.get(), wxArrayString());
    HtmlDetaiUpdater::FillOthersPart(page, offer.get(), wxArrayString());
    // Mode 1 prints the seller's contact; the other modes are covered by the FillSellerInfo test.
    HtmlDetaiUpdater::FillSellerInfo(page, offer.get(), 1, wxArrayString());
    ExpectGolden(page, "print.golden.html");
}

// The second offer is better in both weighed numbers: 98000 against 154000 km, where the lower
// wins, and 96 against 74 kW, where the higher wins. Damage exists only for the second offer, and
// climate, GPS and description only for the first, so the page also shows rows with one empty
// side.
TEST(GoldenPages, ComparisonOfTwoOffers)
{
    ParameterBuilder mark(1, 0), model(2, 0), mileage(6, 3), power(7, 2), damaged(22, 0), climate(200, 2), gps(210, 0),
        abs(403, 0);
    mileage.Value(50000, 3).Value(100000, 2).Value(200000, 1);
    power.Value(50, 1).Value(100, 2).Value(150, 3);
    climate.Value(1, 1).Value(2, 2);
    gps.Value(1, 1, Core::ClassValue::TYPE_BOOL);
    Core::CatalogItem first, second;
    first.SetId(1);
    second.SetId(2);
    AddCompared(first, mark.Get(), "Volkswagen");
    AddCompared(second, mark.Get(), "Audi");
    AddCompared(first, model.Get(), "Golf <IV>");
    AddCompared(second, model.Get(), "A3");
    AddCompared(first, mileage.Get(), "154000", "154 000 km");
    AddCompared(second, mileage.Get(), "98000", "98 000 km");
    AddCompared(first, power.Get(), "74", "74 kW");
    AddCompared(second, power.Get(), "96", "96 kW");
    AddCompared(second, damaged.Get(), "1", "yes");
    AddCompared(first, climate.Get(), "2", "Automatic", climate.Get()->GetValues()[1]);
    AddCompared(first, gps.Get(), "1", "", gps.Get()->GetValues()[0], 7);
    first.GetDetailInfo()->AddExtendedItem("Description", "Well kept.\r\nDiesel & <b>bold</b>", 2);
    wxString page = ReadPage("compare.html");
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &first, &second, 10);
    ExpectGolden(page, "compare.golden.html");
}

} // namespace
