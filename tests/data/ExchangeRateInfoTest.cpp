/*
 * Tests the shared exchange rate table: its list of rate sources, its three-by-three rates for the
 * currencies 800 to 802, and the text that reports an update. Rates are addressed by currency
 * first and base second, and the order matters because each direction is a rate of its own. A new
 * table holds 1.0 everywhere, so CanConvert() is what tells a rate someone gave from this default.
 * The fixture frees the instance after each test, so no rate or source carries over to the next.
 */
#include "data/ExchangeRateInfo.h"

#include "PinnedLocale.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace Dravnel::Core;
using Dravnel::Test::PinnedLocale;

namespace
{

/// Every test starts with a new table.
class ExchangeRates : public testing::Test
{
protected:
    // The pointer is valid only until Free(), so it is fetched again for each test.
    void SetUp() override { m_info = ExchangeRateInfo::GetInstance(); }
    void TearDown() override { ExchangeRateInfo::Free(); }

    // Lists the ids in source order; the empty id is the manual source.
    std::vector<wxString> SourceIds() const
    {
        std::vector<wxString> ids;
        for (size_t i = 0; i < m_info->GetSources().GetCount(); ++i)
            ids.push_back(m_info->GetSources()[i]->GetId());
        return ids;
    }

    ExchangeRateInfo* m_info = nullptr;
};

TEST_F(ExchangeRates, NewTable)
{
    EXPECT_EQ(800, m_info->GetSystemCurrency());
    EXPECT_FALSE(m_info->WasUpdated());
    ASSERT_EQ(1u, m_info->GetSources().GetCount());
    EXPECT_EQ("", m_info->GetSources()[0]->GetId());
    EXPECT_EQ("", m_info->GetSources()[0]->GetUrl());
    EXPECT_EQ("Set up manually", m_info->GetSources()[0]->GetLabel());
    EXPECT_EQ("", m_info->GetSourceId());
    EXPECT_EQ(0, m_info->GetCurrentSourceIndex());

    const wxArrayInt& currencies = m_info->GetCurrencies();
    ASSERT_EQ(3u, currencies.GetCount());
    const Rates& rates = m_info->GetRates();
    ASSERT_EQ(3u, rates.GetCount());
    for (size_t b = 0; b < 3; ++b)
    {
        EXPECT_EQ(800 + int(b), currencies[b]);
        EXPECT_EQ(800 + int(b), rates[b]->GetBaseCurrency());
        ASSERT_EQ(3u, rates[b]->GetPairs().GetCount());
        // Comparing addresses shows that GetRates() returns the table's own pairs and not a copy.
        EXPECT_EQ(&rates[b]->GetPairs(), m_info->GetRates(800 + int(b)));
        for (size_t c = 0; c < 3; ++c)
        {
            EXPECT_EQ(800 + int(c), rates[b]->GetPairs()[c]->GetCurrency());
            EXPECT_EQ(1.0, m_info->GetRate(800 + int(c), 800 + int(b)));
        }
    }
    // 803 is the first number past the known currencies and has no pairs.
    EXPECT_EQ(nullptr, m_info->GetRates(803));
    EXPECT_EQ(m_info, ExchangeRateInfo::GetInstance());
}

TEST_F(ExchangeRates, SourcesKeepManualLast)
{
    m_info->AddSource("A", "http://a.example/", "Bank A");
    m_info->AddSource(new RateSource("B", "http://b.example/", "Bank B"));
    EXPECT_EQ((std::vector<wxString>{"A", "B", ""}), SourceIds());
    EXPECT_EQ("Bank B", m_info->GetSources()[1]->GetLabel());
    // The chosen source is still the manual one with the empty id; its index moved from 0 to 2 as
    // two sources were put before it.
    EXPECT_EQ(2, m_info->GetCurrentSourceIndex());
    // Clearing removes the added sources but keeps the manual one.
    m_info->ClearSources();
    EXPECT_EQ((std::vector<wxString>{""}), SourceIds());
    m_info->AddSource("A", "http://a.example/", "Bank A");
    m_info->AddSource(new RateSource("B", "http://b.example/", "Bank B"));

    m_info->SetSourceId("B");
    EXPECT_EQ(1, m_info->GetCurrentSourceIndex());
    m_info->UpdateSourceId(0);
    EXPECT_EQ("A", m_info->GetSourceId());
    // With three sources, 3 is the first position past the end.
    m_info->UpdateSourceId(3);
    EXPECT_EQ("A", m_info->GetSourceId()) << "a position past the list changes nothing";
    // An id that no source has is accepted, and the index then reports -1.
    m_info->SetSourceId("gone");
    EXPECT_EQ(-1, m_info->GetCurrentSourceIndex());
}

TEST_F(ExchangeRates, SetRateChangesOnePair)
{
    // Sets what one unit of 801 is worth in 800. The opposite direction, 800 in 801, stays at 1.0.
    m_info->SetRate(801, 800, 1.36);
    for (int base = 800; base <= 802; ++base)
        for (int currency = 800; currency <= 802; ++currency)
            EXPECT_EQ(base == 800 && currency == 801 ? 1.36 : 1.0, m_info->GetRate(currency, base))
                << currency << " in " << base;
}

TEST_F(ExchangeRates, ARateConvertsOnlyOnceSomeoneGaveIt)
{
    // In a new table a currency converts only to itself, although GetRate() gives 1.0 for all nine
    // pairs.
    for (int base = 800; base <= 802; ++base)
        for (int currency = 800; currency <= 802; ++currency)
            EXPECT_EQ(base == currency, m_info->CanConvert(currency, base)) << currency << " in " << base;
    m_info->SetRate(801, 800, 1.36);
    EXPECT_TRUE(m_info->CanConvert(801, 800));
    EXPECT_FALSE(m_info->CanConvert(800, 801)) << "the inverse is a rate of its own";
    m_info->SetRate(802, 800, 0);
    EXPECT_FALSE(m_info->CanConvert(802, 800)) << "a rate of 0 converts nothing";
    // NaN is unequal to every number, so a mere comparison with 0 would let it through.
    m_info->SetRate(802, 800, std::nan(""));
    EXPECT_FALSE(m_info->CanConvert(802, 800));
    Dravnel::Test::LogCapture log;
    // The pair 803 and 803 shows that being equal is not enough; the currency must also be known.
    // Unlike GetRate(), this question logs nothing.
    for (const auto& [currency, base] : {std::pair{-1, 800}, std::pair{800, -1}, std::pair{803, 803}})
        EXPECT_FALSE(m_info->CanConvert(currency, base)) << currency << " in " << base;
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ExchangeRates, CurrenciesOutsideTheTable)
{
    m_info->SetRate(801, 800, 1.36);
    const struct
    {
        int currency;
        int base;
    } cases[] = {{-1, 800}, {800, -1}, {-1, -1}, {803, 800}, {801, 0}};
    for (const auto& c : cases)
    {
        // A capture for each case starts the count at zero: one message from GetRate() and a
        // second from SetRate().
        Dravnel::Test::LogCapture log;
        EXPECT_EQ(1.0, m_info->GetRate(c.currency, c.base));
        EXPECT_EQ((std::vector<wxString>{"Invalid currency!"}), log.Texts()) << c.currency << " " << c.base;
        m_info->SetRate(c.currency, c.base, 5.0);
        EXPECT_EQ(2u, log.Texts().size()) << "setting an unknown pair is refused and logged";
    }
    // The refused calls with 5.0 must not have landed on a valid pair.
    EXPECT_EQ(1.36, m_info->GetRate(801, 800));
}

TEST_F(ExchangeRates, UpdatedRateText)
{
    // Fixes the decimal separator, so that "100.00" does not depend on the machine's settings.
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    // The text leaves out the base itself and gives the worth of 100 units of each other currency,
    // here 100 x 1.0.
    EXPECT_EQ("Currency rates were updated:<BR>"
              "<BR>&nbsp;&nbsp;&nbsp;&nbsp;100&nbsp;USD&gt;EUR: 100.00"
              "<BR>&nbsp;&nbsp;&nbsp;&nbsp;100&nbsp;RUB&gt;EUR: 100.00",
              m_info->GetUpdatedRateText(801));

    m_info->SetRate(801, 800, 1.36);
    m_info->SetRate(802, 800, 0.03);
    // 100 x 1.36 gives 136.00 and 100 x 0.03 gives 3.00.
    EXPECT_EQ("Currency rates were updated:<BR>"
              "<BR>&nbsp;&nbsp;&nbsp;&nbsp;100&nbsp;EUR&gt;USD: 136.00"
              "<BR>&nbsp;&nbsp;&nbsp;&nbsp;100&nbsp;RUB&gt;USD: 3.00",
              m_info->GetUpdatedRateText(800));
}

TEST_F(ExchangeRates, FreeStartsAfresh)
{
    m_info->SetRate(801, 800, 1.36);
    m_info->SetSystemCurrency(802);
    m_info->SetUpdated(true);
    m_info->AddSource("A", "", "A");
    ExchangeRateInfo::Free();
    // The old pointer refers to the freed table and must be replaced before it is used again.
    m_info = ExchangeRateInfo::GetInstance();
    EXPECT_EQ(1.0, m_info->GetRate(801, 800));
    EXPECT_EQ(800, m_info->GetSystemCurrency());
    EXPECT_FALSE(m_info->WasUpdated());
    EXPECT_EQ(1u, m_info->GetSources().GetCount());
}

} // namespace
