#include "FakeDetailHost.h"
#include "OfferBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::HtmlDetaiUpdater;

// The fixture offer filled into the fixture templates of tests/data/offerpages/ must give
// the reviewed pages stored beside them. With DRAVNEL_UPDATE_GOLDEN set the pages are
// written instead, for review.
namespace
{

const wxString kFolder = DRAVNEL_TEST_DATA_DIR "/offerpages/";

wxString ReadPage(const wxString& name)
{
    wxFFile file(kFolder + name, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8)) << name;
    text.Replace("{RC}", ResourcesUrlPrefix());
    return text;
}

/// Every picture the page names is one of the program's own under rc/.
void ExpectPicturesExist(const wxString& normalised)
{
    const wxString prefix = "{RC}";
    for (size_t at = normalised.find(prefix); at != wxString::npos; at = normalised.find(prefix, at + 1))
    {
        const size_t start = at + prefix.length();
        const size_t end = normalised.find_first_of("'\"", start);
        const wxString relative = normalised.Mid(start, end - start);
        EXPECT_TRUE(wxFileExists(DRAVNEL_SOURCE_DIR "/" + relative)) << relative;
    }
}

void ExpectGolden(const wxString& page, const wxString& name)
{
    const wxString normalised = Normalised(page);
    ExpectPicturesExist(normalised);
    if (wxGetEnv("DRAVNEL_UPDATE_GOLDEN", nullptr))
    {
        wxFFile out(kFolder + name, "wb");
        ASSERT_TRUE(out.IsOpened() && out.Write(normalised, wxConvUTF8));
        return;
    }
    wxFFile file(kFolder + name, "rb");
    wxString expected;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&expected, wxConvUTF8)) << name;
    EXPECT_EQ(expected, normalised) << name;
}

std::unique_ptr<Core::CatalogItem> FixtureOffer()
{
    auto* contact = new Core::Contact(Core::Contact::CONTACT_DEALER, "A&B <b>x</b> Autohaus");
    contact->SetZipCode("10115");
    contact->SetCity("Berlin");
    contact->SetCountryName("Germany");
    contact->SetPhone1("+493012345678");
    contact->SetMobile1("01701234567");
    contact->SetMail("info@ab.test");
    auto offer = MakeOffer(
        {
            {1, 1, 8, "12", "Volkswagen"},
            {2, 1, 8, "120", "Golf"},
            {3, 1, 5, "1.9 TDI Diesel Comfortline", "1.9 TDI Diesel Comfortline"},
            {5, 1, 5, "2004-03", "03/2004"},
            {6, 1, 5, "154000", "154 000 km"},
            {8, 1, 5, "7950", "7 950 <&>"},
            {12, 1, 8, "801", "EUR"},
            {13, 1, 7, "1", ""},
            {14, 1, 8, "2", "Diesel"},
            {22, 1, 7, "0", ""},
            {501, 1, 7, "0", ""},
            {0, 1, 7, "1", "", "Service book"},
            {210, 2, 7, "1", ""},
            {200, 2, 8, "3", "Automatic"},
            {207, 2, 7, "0", ""},
            {0, 2, 7, "1", "", "Diesel heater"},
            {402, 4, 8, "6", "Front & side"},
            {403, 4, 7, "1", ""},
            {0, 5, 5, "2", "", "Owners"},
            {0, 5, 7, "1", "", "Non-smoker"},
            {0, 0, 5, "A&B <b>x</b> Autohaus", "", "", 2},
        },
        contact);
    offer->SetId(42);
    offer->SetContactId(5);
    offer->SetPageID(7);
    offer->SetPhone("+493012345678");
    offer->SetVAT(static_cast<Core::CatalogItem::VAT>(1));
    offer->SetPriceLevel(2);
    offer->SetDetailUrls("https://www.example-cars.test/offer?id=42");
    offer->GetDetailInfo()->AddExtendedItem(
        "Description", "Well kept diesel.\r\nNew tyres <INTERNET href='file:///'/>\nDiesel filter & oil changed.", 3);
    return offer;
}

void FillDetail(wxString& page, Core::CatalogItem* offer, const wxArrayString& words)
{
    HtmlDetaiUpdater::TranslateAndHideButtons(page, offer, Core::ItemsInGroupsBase::CATALOG_CRITERIA);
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
    HtmlDetaiUpdater::FillSellerInfo(page, offer.get(), 1, wxArrayString());
    ExpectGolden(page, "print.golden.html");
}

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
