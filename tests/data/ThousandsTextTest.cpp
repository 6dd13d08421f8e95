/*
 * Compares WithThousandsSeparators with wxNumberFormatter, whose text is the reference, over a
 * table of awkward numbers and several locales. Further tests use literal texts to show that the
 * separators follow a locale change and that a worker thread sees the same ones. The locale is
 * shared state, so each PinnedLocale has to live exactly as long as the expectations that rely on
 * it.
 */
#include "data/ThousandsText.h"

#include "PinnedLocale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <thread>
#include <wx/numformatter.h>

using namespace Dravnel::Core;
using Dravnel::Test::PinnedLocale;

namespace
{

// The values sit at the edges of formatting: both zeros, numbers that round up into a new group
// (999.95 without decimals becomes 1000 and gains a separator), a value just past the signed
// 32-bit range, one with 301 digits, and the non-finite ones.
const double g_thousandsValues[] = {0.0,
                                    -0.0,
                                    0.04,
                                    -0.04,
                                    0.05,
                                    0.25,
                                    1.0,
                                    -1.0,
                                    9.95,
                                    99.5,
                                    999.0,
                                    999.95,
                                    -999.95,
                                    1000.0,
                                    -1000.0,
                                    1234.5,
                                    -1234.56,
                                    12345.0,
                                    99999.99,
                                    123456.7,
                                    -123456.7,
                                    1000000.0,
                                    1234567.891,
                                    -9876543.21,
                                    2147483648.0,
                                    1e15,
                                    -1e15 - 1.5,
                                    1e300,
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::nan("")};

/// Every value at the precisions the program shows, against the toolkit's formatter.
void ExpectSameAsToolkit(const char* where)
{
    // Texts are compared rather than numbers, so NaN can stay in the table although it never
    // equals itself.
    for (int precision = 0; precision <= 2; ++precision)
        for (double value : g_thousandsValues)
            EXPECT_EQ(wxNumberFormatter::ToString(value, precision, wxNumberFormatter::Style_WithThousandsSep),
                      WithThousandsSeparators(value, precision))
                << where << ": " << value << " with " << precision << " decimals";
}

} // namespace

TEST(ThousandsTextTest, SameTextAsTheToolkitInEveryLocaleOfTheProgram)
{
    ExpectSameAsToolkit("C locale");
    for (wxLanguage language : {wxLANGUAGE_ENGLISH_US, wxLANGUAGE_GERMAN, wxLANGUAGE_RUSSIAN})
    {
        PinnedLocale locale(language);
        ExpectSameAsToolkit(wxLocale::GetLanguageName(language).utf8_str());
    }
    // A second pass without a pinned locale fails if separators of the last language linger after
    // its PinnedLocale is gone.
    ExpectSameAsToolkit("C locale again");
}

TEST(ThousandsTextTest, SeparatorsFollowALocaleChange)
{
    // The optional lets one locale end before the next begins within a single scope.
    std::optional<PinnedLocale> locale;
    locale.emplace(wxLANGUAGE_ENGLISH_US);
    EXPECT_EQ("1,234,567.5", WithThousandsSeparators(1234567.5, 1));
    locale.reset();
    locale.emplace(wxLANGUAGE_GERMAN);
    EXPECT_EQ("-1.234.567,5", WithThousandsSeparators(-1234567.5, 1));
    // Rounding comes before grouping: 999.7 has three whole digits but becomes 1000, so a
    // separator is needed.
    EXPECT_EQ("1.000", WithThousandsSeparators(999.7, 0));
    locale.reset();
    locale.emplace(wxLANGUAGE_ENGLISH_US);
    EXPECT_EQ("1,000", WithThousandsSeparators(999.7, 0));
}

TEST(ThousandsTextTest, OtherThreadsReadTheSeparatorsOfTheCurrentLocale)
{
    PinnedLocale locale(wxLANGUAGE_GERMAN);
    const wxString expected = wxNumberFormatter::ToString(1234.5, 1, wxNumberFormatter::Style_WithThousandsSep);
    wxString onWorker;
    std::thread worker([&] { onWorker = WithThousandsSeparators(1234.5, 1); });
    // Joining first makes it valid to read onWorker here without a lock.
    worker.join();
    EXPECT_EQ(expected, onWorker);
    EXPECT_EQ("1.234,5", onWorker);
}
