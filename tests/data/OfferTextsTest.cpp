/*
 * Checks the display texts that MeasureUI writes for an offer, both in the catalog list and on the
 * detail lines, after converting units and currency. The fixture chooses the units, sets one
 * exchange rate and fills an offer with raw figures; each test then runs an update and reads the
 * texts back. MeasureUI and ExchangeRateInfo are shared instances, so they are freed after each
 * test to keep its settings and rates from reaching the next. The expected separators depend on
 * the pinned locale.
 */
#include "PinnedLocale.h"
#include "data/CatalogItem.h"
#include "data/CountryInformation.h"
#include "data/DetailInfo.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"

#include <gtest/gtest.h>
#include <utility>

using namespace Dravnel::Core;
using Dravnel::Test::PinnedLocale;

namespace
{

/// Euro as the system currency (a dollar is 0.9 euro), miles and kW, in US English.
class OfferTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        m_ui = MeasureUI::GetInstance();
        m_ui->SetDistanceType(101);
        m_ui->SetPowerType(401);
        ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
        rates->SetSystemCurrency(801);
        // A price of 12500 in currency 800 is therefore shown as 12500 * 0.9 = 11,250 in currency
        // 801.
        rates->SetRate(800, 801, 0.9);
        m_offer.SetPrice(12500);
        m_offer.SetCurrencyId(800);
        // Kilometres: 100000 / 1.609344 gives the 62,137 miles expected below.
        m_offer.SetMileage(100000);
        // Watts: 100000 is shown as 100 kW, which is about 134 HP.
        m_offer.SetPower(100000);
        // The year is multiplied by 16 and the month added: 2010 * 16 + 3 = 32163, which reads
        // back as 3/2010. A month of 0 means that only the year is known.
        m_offer.SetManufactureDate(2010 * 16 + 3);
    }
    void TearDown() override
    {
        MeasureUI::Free();
        ExchangeRateInfo::Free();
    }

    PinnedLocale m_locale{wxLANGUAGE_ENGLISH_US};
    MeasureUI* m_ui = nullptr;
    CatalogItem m_offer;
};

TEST_F(OfferTexts, CatalogItemTexts)
{
    m_ui->UpdateUICatalogItem(&m_offer, false);
    EXPECT_EQ(wxString::FromUTF8("11,250\xE2\x82\xAC"), m_offer.GetPriceText());
    EXPECT_EQ("62,137 mi", m_offer.GetMileageText());
    EXPECT_EQ("100 kW(134 HP)", m_offer.GetPowerText());
    EXPECT_EQ("3/2010", m_offer.GetManufactureDateText());

    m_ui->UpdateUICatalogItem(&m_offer, true);
    EXPECT_EQ("11,250&#8364;", m_offer.GetPriceText()) << "only the price takes the HTML form";
    EXPECT_EQ("62,137 mi", m_offer.GetMileageText());

    // Zero mileage and power give empty texts rather than "0 mi", and the month of 0 leaves the
    // bare year. The offer is now in the system currency, so 12500 stays unconverted.
    m_offer.SetMileage(0);
    m_offer.SetPower(0);
    m_offer.SetManufactureDate(2010 * 16);
    m_offer.SetCurrencyId(801);
    m_ui->UpdateUICatalogItem(&m_offer, true);
    EXPECT_EQ("12,500&#8364;", m_offer.GetPriceText());
    EXPECT_EQ("", m_offer.GetMileageText());
    EXPECT_EQ("", m_offer.GetPowerText());
    EXPECT_EQ("2010", m_offer.GetManufactureDateText());

    // A null offer must be accepted; the check is simply that the call returns.
    m_ui->UpdateUICatalogItem(nullptr, false);
}

TEST_F(OfferTexts, DetailLabels)
{
    const CountryInformation* countries = CountryInformation::GetInstance();
    // The expected name is taken from the country table, so the test does not depend on how the
    // table spells it.
    const wxString germany = countries->GetName(static_cast<size_t>(countries->GetCountryIndexByISOCode("DE")));
    ASSERT_FALSE(germany.empty());
    // "unchanged" is the label each item gets before the update, so it marks the rows the update
    // must leave alone, such as the lower-case "de" or the non-numeric "abc". The currency row
    // turns "USD" into the euro sign because the price is shown converted. A speed of 100 becomes
    // 100 / 1.609344, or 62 mph.
    const struct
    {
        int modelType;
        int group;
        const char* value;
        wxString label;
    } cases[] = {
        {101, 0, "DE", germany},          {101, 0, "DEU", germany},
        {101, 0, "XX", "unchanged"},      {101, 0, "de", "unchanged"},
        {101, 0, "Germany", "unchanged"}, {101, 100, "12", "unchanged"},
        {8, 800, "12500", "11,250"},      {12, 800, "USD", wxString::FromUTF8("\xE2\x82\xAC")},
        {8, 801, "12500", "unchanged"},   {3, 800, "5", "unchanged"},
        {0, 500, "100", "62 mph"},        {0, 100, "100000", "62,137 mi"},
        {0, 400, "0", "0 kW(0 HP)"},      {0, 0, "100", "unchanged"},
        {0, 150, "100", "unchanged"},     {0, 100, "abc", "unchanged"},
    };
    DetailInfo detail;
    for (const auto& c : cases)
    {
        auto* item = new DetailInfoItem(1, 0, c.value);
        item->SetModelType(c.modelType);
        item->SetMeasureGroup(c.group);
        item->SetValueLabel("unchanged");
        detail.AddItem(item);
    }
    m_ui->UpdateUIDetailInfo(&detail, &m_offer);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].label, detail.GetItems()[i]->GetValueLabel())
            << cases[i].modelType << " " << cases[i].group << " " << cases[i].value;

    auto* price = new DetailInfoItem(1, 0, "5");
    price->SetModelType(8);
    price->SetMeasureGroup(800);
    DetailInfo alone;
    alone.AddItem(price);
    m_ui->UpdateUIDetailInfo(&alone, nullptr);
    EXPECT_EQ("", price->GetValueLabel()) << "without an offer there is no price to show";
}

// The detail page's price tag is the price line's label followed by the currency line's:
// both name the currency the price is shown in, as the list does.
TEST_F(OfferTexts, PriceAndCurrencyLinesFollowTheShownCurrency)
{
    // SetUp gives no rate for currency 802, so the first half of the test runs without a
    // conversion.
    m_offer.SetCurrencyId(802);
    DetailInfo detail;
    // The order matters: item 0 is the price line and item 1 the currency line, and the checks
    // join them in that order.
    for (const auto& [type, text] : {std::pair{8, "12500"}, std::pair{12, "RUB"}})
    {
        auto* item = new DetailInfoItem(1, 0, text);
        item->SetModelType(type);
        item->SetMeasureGroup(800);
        detail.AddItem(item);
    }
    m_ui->UpdateUIDetailInfo(&detail, &m_offer);
    m_ui->UpdateUICatalogItem(&m_offer, false);
    // No rate of the rouble: its own figure and sign.
    EXPECT_EQ(wxString::FromUTF8("12,500\xE2\x82\xBD"),
              detail.GetItems()[0]->GetValueLabel() + detail.GetItems()[1]->GetValueLabel());
    EXPECT_EQ(m_offer.GetPriceText(), detail.GetItems()[0]->GetValueLabel() + detail.GetItems()[1]->GetValueLabel());

    // With a rate the same lines must switch to 12500 * 0.01 = 125 euro. The second update has to
    // work from the items' values and replace the labels left by the first.
    ExchangeRateInfo::GetInstance()->SetRate(802, 801, 0.01);
    m_ui->UpdateUIDetailInfo(&detail, &m_offer);
    m_ui->UpdateUICatalogItem(&m_offer, false);
    EXPECT_EQ(wxString::FromUTF8("125\xE2\x82\xAC"),
              detail.GetItems()[0]->GetValueLabel() + detail.GetItems()[1]->GetValueLabel());
    EXPECT_EQ(m_offer.GetPriceText(), detail.GetItems()[0]->GetValueLabel() + detail.GetItems()[1]->GetValueLabel());
}

} // namespace
