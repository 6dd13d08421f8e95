/*
 * Saves exchange rates and their sources to the database and reads them back into the table held
 * by ExchangeRateInfo. That table is one instance shared by the whole process, so it is freed
 * around each test, and Fresh replaces it between saving and reading; otherwise a check could pass
 * on values still in memory. Further tests make a save or a read fail and expect the stored rows
 * or the table in memory to be unchanged.
 */
#include "StorageFixture.h"
#include "data/ExchangeRateInfo.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// Every test starts with a new rate table and a new database.
class RatesStorageTest : public Dravnel::Test::StorageFixture
{
protected:
    void SetUp() override
    {
        // Rates set by an earlier test in the same process would otherwise still be there.
        ExchangeRateInfo::Free();
        StorageFixture::SetUp();
    }
    void TearDown() override { ExchangeRateInfo::Free(); }

    /// A table as a restart would make it.
    static ExchangeRateInfo* Fresh()
    {
        // Pointers taken before this call are no longer valid, so the tests assign the result to
        // their own pointer again.
        ExchangeRateInfo::Free();
        return ExchangeRateInfo::GetInstance();
    }

    size_t Count(const wxString& sql)
    {
        size_t count = 0;
        // Reports a query that fails, so that the initial 0 cannot pass for an empty table.
        EXPECT_TRUE(m_provider.GetCount(sql, count)) << sql;
        return count;
    }

    // Pairs of id and label in list order, so that comparing them checks the order of the sources
    // as well.
    static std::vector<std::pair<wxString, wxString>> Sources(const ExchangeRateInfo& info)
    {
        std::vector<std::pair<wxString, wxString>> sources;
        for (size_t i = 0; i < info.GetSources().GetCount(); ++i)
            sources.emplace_back(info.GetSources()[i]->GetId(), info.GetSources()[i]->GetLabel());
        return sources;
    }
};

} // namespace

TEST_F(RatesStorageTest, RatesAreStoredWithFiveDecimalsAndReadBackIntoTheirTables)
{
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    info->SetRate(801, 800, 1.1);
    info->SetRate(802, 800, 0.0125);
    // The sixth decimal is 7, so this is stored as 91.23457, while 0.000004 below becomes 0.00000.
    info->SetRate(800, 802, 91.2345678);
    info->SetRate(801, 802, 0.000004);
    ASSERT_TRUE(m_provider.SaveRates(info));
    // Read back, a stored row would count as a rate someone gave: the stand-ins of a new
    // table are not stored, nor is a currency in its own table.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate"), 4u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = toCurrency"), 0u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = 802 AND toCurrency = 800 AND rate = 0.0125"), 1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = 800 AND toCurrency = 802 AND rate = 91.23457"),
              1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = 801 AND toCurrency = 802 AND rate = 0.0"), 1u)
        << "below the fifth decimal rounds to 0";

    info = Fresh();
    // Set before the read as a marker: a stored or reset rate of 800 in its own table would
    // replace the 2.0.
    info->SetRate(800, 800, 2.0);
    ASSERT_TRUE(m_provider.FillRates(info));
    EXPECT_DOUBLE_EQ(info->GetRate(801, 800), 1.1);
    EXPECT_DOUBLE_EQ(info->GetRate(802, 800), 0.0125);
    EXPECT_DOUBLE_EQ(info->GetRate(800, 802), 91.23457);
    // GetRate answers 1.0 for a rate nobody gave, which looks like a real one; CanConvert tells
    // them apart.
    EXPECT_DOUBLE_EQ(info->GetRate(800, 801), 1.0);
    EXPECT_FALSE(info->CanConvert(800, 801)) << "a rate nobody gave stays unknown";
    EXPECT_TRUE(info->CanConvert(801, 800));
    EXPECT_DOUBLE_EQ(info->GetRate(800, 800), 2.0) << "a currency's rate in its own table is not stored";

    info->SetRate(801, 800, 1.25);
    ASSERT_TRUE(m_provider.SaveRates(info));
    // The rates just read count as given and are written again, but the 2.0 of 800 to itself is
    // not, hence still four rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate"), 4u) << "saving replaces the rows";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = 801 AND toCurrency = 800 AND rate = 1.25"), 1u);
}

TEST_F(RatesStorageTest, RowsOfUnknownCurrenciesArePassedOver)
{
    // 803 and 799 are the unknown ones. The valid row comes last, so the read has to go on after
    // passing over the others.
    ASSERT_TRUE(m_provider.CreateDB("INSERT INTO ExRate VALUES(803, 800, 5.0), (801, 799, 3.0), (801, 802, 0.5);"));
    Dravnel::Test::LogCapture log;
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    ASSERT_TRUE(m_provider.FillRates(info));
    EXPECT_DOUBLE_EQ(info->GetRate(801, 802), 0.5);
    EXPECT_DOUBLE_EQ(info->GetRate(801, 800), 1.0);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(RatesStorageTest, FailedSaveKeepsTheStoredRates)
{
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    info->SetRate(801, 800, 1.5);
    ASSERT_TRUE(m_provider.SaveRates(info));
    info->SetRate(801, 800, 2.5);
    // Not a number cannot be stored, so the whole save fails, including the valid change to 2.5.
    info->SetRate(802, 801, std::nan(""));
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_provider.SaveRates(info));
    EXPECT_FALSE(log.Texts().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate WHERE fromCurrency = 801 AND toCurrency = 800 AND rate = 1.5"), 1u);
    // One row with the old 1.5 means that clearing the table was undone together with the new
    // rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRate"), 1u);
}

TEST_F(RatesStorageTest, SourcesAreStoredWithoutTheManualOne)
{
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    // A quote, letters outside ASCII and percent signs have to come back unchanged. FromUTF8 keeps
    // the conversion independent of the locale.
    const wxString label = wxString::FromUTF8("O'Neil's «Центробанк» 100% %s");
    info->AddSource("cbr", "https://cbr.example/rates?a=1&b='2'", label);
    info->AddSource("ecb", "https://ecb.example/", "ECB");
    ASSERT_TRUE(m_provider.SaveRatesSource(info));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRateSource"), 2u);
    ASSERT_TRUE(m_provider.SaveRatesSource(info));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRateSource"), 2u) << "saving replaces the rows";

    info = Fresh();
    // Taken from the new table, where the manual source is the only entry, so the test does not
    // depend on its wording.
    const wxString manual = info->GetSources()[0]->GetLabel();
    ASSERT_TRUE(m_provider.FillRatesSource(info));
    // The stored sources go in front and the manual one, with its empty id, moves from index 0 to
    // the end.
    EXPECT_EQ(Sources(*info),
              (std::vector<std::pair<wxString, wxString>>{{"cbr", label}, {"ecb", "ECB"}, {"", manual}}));
    EXPECT_EQ(info->GetSources()[0]->GetUrl(), "https://cbr.example/rates?a=1&b='2'");
}

TEST_F(RatesStorageTest, FailedSourceSaveKeepsTheStoredSources)
{
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    info->AddSource("cbr", "u", "first");
    ASSERT_TRUE(m_provider.SaveRatesSource(info));
    info->AddSource("ecb", "u", "second");
    // The repeated id makes the save fail. The first ecb could be stored on its own, yet it must
    // not remain either.
    info->AddSource("ecb", "u", "same id again");
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_provider.SaveRatesSource(info));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRateSource WHERE sourceID = 'cbr'"), 1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ExRateSource"), 1u);
}

TEST_F(RatesStorageTest, FailingReadsLeaveTheTableAsItWas)
{
    ASSERT_TRUE(m_provider.CreateDB("DROP TABLE ExRate; DROP TABLE ExRateSource;"));
    Dravnel::Test::LogCapture log;
    ExchangeRateInfo* info = ExchangeRateInfo::GetInstance();
    info->SetRate(801, 800, 1.5);
    EXPECT_FALSE(m_provider.FillRates(info));
    EXPECT_FALSE(m_provider.FillRatesSource(info));
    EXPECT_DOUBLE_EQ(info->GetRate(801, 800), 1.5);
    // The one entry left is the manual source.
    EXPECT_EQ(info->GetSources().GetCount(), 1u);
    // A null table is answered with false, for reading and for saving.
    EXPECT_FALSE(m_provider.FillRates(nullptr));
    EXPECT_FALSE(m_provider.SaveRates(nullptr));
}
