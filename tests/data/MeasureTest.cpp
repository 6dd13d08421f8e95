/*
 * Checks how measures are converted between a group's base unit and a display unit, and how the
 * results are turned into text. Units are numbers whose hundreds name the group, and a ratio table
 * that lives as long as the MeasureUI instance links each unit to its base. The text tests choose
 * display units on that instance, pin a locale for the separators and compare the finished
 * strings. Prices take another path, through the rates in ExchangeRateInfo. Both instances are
 * shared, so the fixture frees them after each test.
 */
#include "data/Measure.h"

#include "PinnedLocale.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;
using Dravnel::Test::PinnedLocale;

namespace
{

/// Every test starts with fresh display units, ratio table and exchange rates.
class Units : public testing::Test
{
protected:
    void SetUp() override { m_ui = MeasureUI::GetInstance(); }
    void TearDown() override
    {
        // Units and rates chosen by one test would otherwise still be set in the next. After this
        // call m_ui points to nothing usable.
        MeasureUI::Free();
        ExchangeRateInfo::Free();
    }

    // Borrowed from MeasureUI and not deleted here; it has to be fetched again after each
    // MeasureUI::Free().
    MeasureUI* m_ui = nullptr;
};

// A unit is rounded down to its hundred, with exceptions at the edges: 0 is a group of its own, 1
// to 99 belong to group 1, and negative numbers or those from 800 up give 800. The ratio table
// isn't needed, so the test does without the fixture.
TEST(Measure, GroupOfUnit)
{
    const struct
    {
        int unit;
        int group;
    } cases[] = {{0, 0},     {1, 1},     {7, 1},     {99, 1},    {100, 100}, {150, 100},
                 {199, 100}, {200, 200}, {310, 300}, {402, 400}, {501, 500}, {601, 600},
                 {799, 700}, {800, 800}, {802, 800}, {900, 800}, {-5, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(c.group, Measure::GetMeasureGroup(c.unit)) << c.unit;
}

// The value is given in the group's base unit and normally multiplied by the unit's ratio: 1500 mm
// times 0.001 is 1.5 m. Fuel consumption divides instead: 235.23 / 8 L/100 km gives 29.40375 MPG.
// Speed uses the rounder 0.62, so 100 km/h gives 62 where 100 km gives 62.137.
TEST_F(Units, Convert)
{
    const struct
    {
        int group;
        int unit;
        double value;
        double expected;
    } cases[] = {
        {100, 101, 100, 62.1371192},
        {100, 100, 100, 100},
        {600, 601, 8, 29.40375},
        {1, 4, 1500, 1.5},
        {400, 402, 100000, 134.1},
        {500, 501, 100, 62},
        {700, 701, 100, 74},
        {300, 304, 1998, 1.998},
        {200, 203, 1000, 2200},
        {300, 306, 1000, 33.814},
        // No consumption stays no consumption in MPG rather than an infinite figure.
        {600, 601, 0, 0},
        // A unit without a ratio converts everything to 0.
        {800, 802, 5, 0},
        {100, 150, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, Measure::Convert(c.group, c.unit, c.value), 1e-9) << c.group << " " << c.unit;
}

// The way back divides by the ratio, so 1.5 m becomes 1500 mm. MPG uses the same division in both
// directions: 235.23 / 29.40375 is 8. A zero value or ratio has to be caught before dividing.
TEST_F(Units, ToBaseValue)
{
    const struct
    {
        int unit;
        double value;
        double base;
    } cases[] = {
        {2, 5, 50},
        {4, 1.5, 1500},
        {1, 7, 7},
        {101, 62.1371192, 100},
        {201, 2, 2000},
        // MPG is inversely proportional: 29.40375 MPG is 8 L/100 km both ways.
        {601, 29.40375, 8},
        {601, 0, 0},
        // No ratio: 0, never an infinite value.
        {802, 5, 0},
    };
    for (const auto& c : cases)
    {
        Measure measure(c.unit, c.value);
        measure.ToBaseValue();
        EXPECT_NEAR(c.base, measure.GetValue(), 1e-9) << c.unit;
        // The value is now in the base unit while GetUnit() still names the old one, so the object
        // itself doesn't show that it was converted.
        EXPECT_EQ(c.unit, measure.GetUnit()) << "the unit stays the one the value came in";
    }
    Measure otherGroup(100, 2, 5);
    // Unit 1 lies outside group 100. The value is kept here, unlike a conversion to a unit without
    // a ratio, which gives 0.
    otherGroup.ToValue(1);
    EXPECT_EQ(5, otherGroup.GetValue()) << "a target of another group changes nothing";
}

TEST_F(Units, RateTableLifetime)
{
    EXPECT_DOUBLE_EQ(0.72, Measure::GetRate(801));
    EXPECT_TRUE(Measure::SetCurrencyRate(801, 0.9));
    // Refused are the base currency, a currency without an entry in the table, a unit that is no
    // currency, and numbers out of range.
    for (int unit : {800, 802, 101, -1, 900})
        EXPECT_FALSE(Measure::SetCurrencyRate(unit, 0.5)) << unit;
    Measure::InitRate();
    EXPECT_DOUBLE_EQ(0.9, Measure::GetRate(801)) << "a second InitRate keeps the table";
    // A rate of 0 means that there is no ratio; it covers both a known unit without one and a
    // number that names no unit.
    EXPECT_EQ(0.0, Measure::GetRate(802));
    EXPECT_EQ(0.0, Measure::GetRate(150));

    MeasureUI::Free();
    EXPECT_EQ(0.0, Measure::GetRate(101)) << "the table goes with the display units";
    // The new instance builds the table afresh, so the 0.9 set above is gone and the default 0.72
    // is back.
    m_ui = MeasureUI::GetInstance();
    EXPECT_DOUBLE_EQ(0.621371192, Measure::GetRate(101));
    EXPECT_DOUBLE_EQ(0.72, Measure::GetRate(801));
}

TEST_F(Units, Captions)
{
    const struct
    {
        int unit;
        const char* plain;
        const char* html;
    } cases[] = {
        {1, "mm", "mm"},
        {7, "yard", "yard"},
        {101, "mi", "mi"},
        {202, "oz", "oz"},
        {300, "cm&sup3;", "cm&sup3;"},
        {306, "fl oz", "fl oz"},
        {402, "HP", "HP"},
        {501, "mph", "mph"},
        {600, "L/100 km", "L/100 km"},
        {701, "lb/ft", "lb/ft"},
        {800, "$", "$"},
        {801, "\xE2\x82\xAC", "&#8364;"},
        {802, "\xE2\x82\xBD", "\xE2\x82\xBD"},
        {0, "", ""},
        {8, "", ""},
        {803, "", ""},
    };
    for (const auto& c : cases)
    {
        // FromUTF8 is needed because a plain char string would be decoded by the current locale.
        // Numbers that name no unit give an empty caption.
        EXPECT_EQ(wxString::FromUTF8(c.plain), MeasureUI::GetMeasureString(c.unit, false)) << c.unit;
        EXPECT_EQ(wxString::FromUTF8(c.html), MeasureUI::GetMeasureString(c.unit, true)) << c.unit;
    }
}

// Characters are grouped from the end: four, then three, three and the rest, so eight give
// "a-bcd-efgh". A leading plus isn't counted. With a plus and more than ten characters, or with
// thirteen and no plus, a space follows the first part. Spaces and dashes already there count as
// characters, and text with highlight tags is left alone.
TEST(MeasureUI, FormatedPhone)
{
    const struct
    {
        const char* phone;
        const char* shown;
    } cases[] = {
        {"abcd", "abcd"},
        {"abcde", "a-bcde"},
        {"abcdefg", "abc-defg"},
        {"abcdefgh", "a-bcd-efgh"},
        {"abcdefghij", "abc-def-ghij"},
        {"+abcdefghij", "+abc-def-ghij"},
        {"abcdefghijk", "a-bcd-efg-hijk"},
        {"abcdefghijkl", "ab-cde-fgh-ijkl"},
        {"+abcdefghijk", "+a bcd-efg-hijk"},
        {"+abcdefghijkl", "+ab cde-fgh-ijkl"},
        {"abcdefghijklm", "abc def-ghi-jklm"},
        {"12 34-56", "1-2 3-4-56"},
        {"", ""},
        {"<HIGHLIGHT>0891234567</HIGHLIGHT>", "<HIGHLIGHT>0891234567</HIGHLIGHT>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, MeasureUI::GetFormatedPhone(c.phone)) << c.phone;
    // Five Cyrillic letters take ten bytes in UTF-8. Counted as bytes they would be cut in other
    // places, even inside a letter.
    EXPECT_EQ(wxString::FromUTF8("\xD0\xB0-\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4"),
              MeasureUI::GetFormatedPhone(wxString::FromUTF8("\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4")))
        << "characters, not bytes, are counted";
}

TEST_F(Units, DistanceSetsSpeed)
{
    EXPECT_EQ(100, m_ui->GetDistanceType());
    EXPECT_EQ(500, m_ui->GetSpeedType());
    // Speed has no call of its own here: choosing miles moves it from 500 to 501.
    m_ui->SetDistanceType(101);
    EXPECT_EQ(101, m_ui->GetDistanceType());
    EXPECT_EQ(501, m_ui->GetSpeedType());
    EXPECT_EQ(501, m_ui->GetUserType(500));
    m_ui->SetRateType(601);
    EXPECT_EQ(601, m_ui->GetUserType(600));
}

/// One display text in one locale.
struct TextCase
{
    wxLanguage language;
    // The display unit to choose before the text is made.
    int unit;
    // Given in the base unit of the group, such as km or W.
    double value;
    const char* text;
};

TEST_F(Units, MileageText)
{
    // The Russian text is written as two literals because a hex escape takes in all the hex digits
    // that follow, and "137" would become part of the character. Fractions are cut off, so
    // 1234567.9 shows as 1,234,567, and a value below 1 gives no text.
    const TextCase cases[] = {
        {wxLANGUAGE_ENGLISH_US, 101, 100000, "62,137 mi"},
        {wxLANGUAGE_GERMAN, 101, 100000, "62.137 mi"},
        {wxLANGUAGE_RUSSIAN, 101, 100000,
         "62\xE2\x80\xAF"
         "137 mi"},
        {wxLANGUAGE_ENGLISH_US, 100, 1234567.9, "1,234,567 km"},
        {wxLANGUAGE_ENGLISH_US, 100, 999, "999 km"},
        {wxLANGUAGE_ENGLISH_US, 101, 0, ""},
        {wxLANGUAGE_ENGLISH_US, 100, 0.9, ""},
        {wxLANGUAGE_ENGLISH_US, 100, -5, ""},
    };
    for (const TextCase& c : cases)
    {
        // Created inside the loop, so each case is formatted under its own language.
        PinnedLocale locale(c.language);
        m_ui->SetDistanceType(c.unit);
        EXPECT_EQ(wxString::FromUTF8(c.text), m_ui->GetMileageText(c.value)) << c.value;
    }
}

TEST_F(Units, PowerText)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    // The chosen unit comes first and a second one follows in brackets: HP after kW, kW after HP
    // or W. 100000 W times 0.001341 is 134.1, shown as 134.
    const TextCase cases[] = {
        {wxLANGUAGE_ENGLISH_US, 401, 100000, "100 kW(134 HP)"},
        {wxLANGUAGE_ENGLISH_US, 402, 100000, "134 HP(100 kW)"},
        // Grouped as every whole measure.
        {wxLANGUAGE_ENGLISH_US, 400, 100000, "100,000 W(100 kW)"},
        {wxLANGUAGE_ENGLISH_US, 401, 0, ""},
    };
    for (const TextCase& c : cases)
    {
        m_ui->SetPowerType(c.unit);
        EXPECT_EQ(c.text, m_ui->GetPowerText(c.value)) << c.unit;
    }
    m_ui->SetPowerType(401);
    // By default a power of 0 gives an empty text; the second argument asks for the zero to be
    // written out.
    EXPECT_EQ("0 kW(0 HP)", m_ui->GetPowerText(0, true));
}

TEST_F(Units, PriceText)
{
    // Prices are converted into the system currency, here 801: 12500 times 0.9 is 11,250, and
    // 1500000 times 0.01 is 15,000. A price of 0 is still written, unlike a mileage of 0.
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    rates->SetSystemCurrency(801);
    rates->SetRate(800, 801, 0.9);
    rates->SetRate(802, 801, 0.01);
    const struct
    {
        wxLanguage language;
        int currency;
        double price;
        bool html;
        const char* text;
    } cases[] = {
        {wxLANGUAGE_ENGLISH_US, 800, 12500, false, "11,250\xE2\x82\xAC"},
        {wxLANGUAGE_ENGLISH_US, 800, 12500, true, "11,250&#8364;"},
        {wxLANGUAGE_ENGLISH_US, 801, 12500.4, true, "12,500&#8364;"},
        {wxLANGUAGE_GERMAN, 802, 1500000, false, "15.000\xE2\x82\xAC"},
        {wxLANGUAGE_ENGLISH_US, 801, 0, false, "0\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
    {
        PinnedLocale locale(c.language);
        EXPECT_EQ(wxString::FromUTF8(c.text), MeasureUI::GetPriceText(c.price, c.currency, c.html)) << c.price;
    }
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    EXPECT_EQ("11,250", MeasureUI::GetPriceValueText(12500, 800));
    // Set up before the calls with currency -1, to show that an unknown currency leaves nothing in
    // the log.
    Dravnel::Test::LogCapture log;
    EXPECT_EQ("12,500", MeasureUI::GetPriceValueText(12500, -1)) << "an unknown currency is shown unconverted";
    EXPECT_EQ("12,500", MeasureUI::GetPriceText(12500, -1, false)) << "and under no currency's sign";
    EXPECT_TRUE(log.Texts().empty());
}

// A price is shown in the display currency only through a rate someone gave; without one
// it keeps its own figure and sign, never the display currency's sign on its own figure.
TEST_F(Units, PriceWithoutAKnownRateKeepsItsCurrency)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    rates->SetSystemCurrency(801);
    const struct
    {
        const char* name;
        // When false, SetRate isn't called at all, which is a different case from giving a rate of
        // 0.
        bool given;
        double rate; // of the dollar in euros
        const char* text;
        int shown;
    } cases[] = {
        {"a new table", false, 0, "5,000$", 800},
        {"a rate of 0 converts nothing", true, 0, "5,000$", 800},
        {"a given rate", true, 0.92, "4,600\xE2\x82\xAC", 801},
    };
    // The order of the cases matters: a rate once set stays in the table, so the case without one
    // has to come first.
    for (const auto& c : cases)
    {
        if (c.given)
            rates->SetRate(800, 801, c.rate);
        EXPECT_EQ(wxString::FromUTF8(c.text), MeasureUI::GetPriceText(5000, 800, false)) << c.name;
        EXPECT_EQ(c.shown, MeasureUI::GetShownCurrency(800)) << c.name;
    }
    // The first price is already in the system currency and needs no rate. The second has none,
    // since only the rate for 800 was set, and so it keeps its own sign.
    EXPECT_EQ(wxString::FromUTF8("5,000\xE2\x82\xAC"), MeasureUI::GetPriceText(5000, 801, false));
    EXPECT_EQ(wxString::FromUTF8("5,000\xE2\x82\xBD"), MeasureUI::GetPriceText(5000, 802, false));
}

TEST_F(Units, DetailLabels)
{
    // Speed is not set below because it follows the distance; the first case expects mph from this
    // call.
    m_ui->SetDistanceType(101);
    m_ui->SetSizeType(4);
    m_ui->SetWeightType(201);
    m_ui->SetPowerType(401);
    m_ui->SetRateType(601);
    m_ui->SetTorqueType(701);
    m_ui->SetCapacityType(304);
    const struct
    {
        wxLanguage language;
        int group;
        // Raw text as it comes in: a number that may have a unit behind it, as in "12 km". Its
        // decimal point doesn't follow the locale: read as a German thousands separator, "1400.5"
        // would show as 14 m, not 1 m.
        const char* value;
        // Results are rounded to the nearest whole number: 4.52 m shows as 5 m, 1.998 l as 2 l and
        // 29.4 MPG as 29.
        const char* label;
    } cases[] = {
        {wxLANGUAGE_ENGLISH_US, 500, "100", "62 mph"},
        {wxLANGUAGE_ENGLISH_US, 100, "100000", "62,137 mi"},
        {wxLANGUAGE_GERMAN, 100, "100000", "62.137 mi"},
        {wxLANGUAGE_ENGLISH_US, 100, "12 km", "7 mi"},
        {wxLANGUAGE_ENGLISH_US, 1, "4520", "5 m"},
        {wxLANGUAGE_GERMAN, 1, "1400.5", "1 m"},
        {wxLANGUAGE_ENGLISH_US, 200, "1000", "1 t"},
        {wxLANGUAGE_ENGLISH_US, 300, "1998", "2 l"},
        {wxLANGUAGE_ENGLISH_US, 600, "8", "29 MPG"},
        {wxLANGUAGE_ENGLISH_US, 700, "100", "74 lb/ft"},
        {wxLANGUAGE_ENGLISH_US, 400, "100000", "100 kW(134 HP)"},
        {wxLANGUAGE_ENGLISH_US, 400, "0", "0 kW(0 HP)"},
        // Every whole measure as the mileage shows: the locale's thousands separator.
        {wxLANGUAGE_ENGLISH_US, 300, "1998000", "1,998 l"},
        {wxLANGUAGE_GERMAN, 300, "1998000", "1.998 l"},
        {wxLANGUAGE_ENGLISH_US, 400, "1000000", "1,000 kW(1,341 HP)"},
    };
    for (const auto& c : cases)
    {
        PinnedLocale locale(c.language);
        // A marker text, so that a success has to overwrite it and a failure has to leave it as it
        // was.
        wxString label = "unchanged";
        EXPECT_TRUE(m_ui->GetDetailValueText(c.group, c.value, label)) << c.value;
        EXPECT_EQ(c.label, label) << c.group << " " << c.value;
    }
    // Refused for one of two reasons: the group is a currency or no measure group at all, or the
    // text holds no finite number.
    const struct
    {
        int group;
        const char* value;
    } unchanged[] = {{0, "5"}, {800, "5"}, {801, "5"}, {150, "5"}, {100, "abc"}, {100, ""}, {1, "inf"}, {400, "-"}};
    for (const auto& c : unchanged)
    {
        wxString label = "unchanged";
        EXPECT_FALSE(m_ui->GetDetailValueText(c.group, c.value, label)) << c.group << " " << c.value;
        EXPECT_EQ("unchanged", label);
    }
}

} // namespace
