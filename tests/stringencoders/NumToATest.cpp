/*
 * Checks the integer and double to text functions of modp_numtoa against exact expected strings.
 * Every test runs once per locale in the list at the end, and the fixture switches the whole
 * process to that locale and back. A decimal comma taken from the German or Russian settings would
 * therefore show up as a wrong string.
 */
#include "stringencoders/modp_numtoa.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

struct DoubleCase
{
    double value;
    int precision;
    // Keeps as many decimals as the precision asks for, while dtoa2 drops trailing zeros: 100.0 at
    // precision 2 gives "100.00" and "100".
    const char* dtoa;
    const char* dtoa2;
};

// Exact halves go to the even digit, so 1.5 and 2.5 both give "2". 2147483647.0 still prints in
// full, but 3e9 is expected in exponent form whatever the precision.
const DoubleCase kDoubleCases[] = {
    {0.125, 2, "0.12", "0.12"}, // exact half, even last digit: not rounded up
    {0.375, 2, "0.38", "0.38"},
    {1.0, 0, "1", "1"},
    {0.5, 0, "0", "0"},
    {1.5, 0, "2", "2"},
    {2.5, 0, "2", "2"},
    {1.6, 0, "2", "2"},
    {3e9, 2, "3.000000e+09", "3.000000e+09"},
    {-3e9, 2, "-3.000000e+09", "-3.000000e+09"},
    {1e12, 2, "1.000000e+12", "1.000000e+12"},
    {100.0, 2, "100.00", "100"},
    {0.1, 2, "0.10", "0.1"},
    {2.5, 2, "2.50", "2.5"},
    {2.05, 2, "2.05", "2.05"},
    {2.0, 2, "2.00", "2"},
    {1.999, 2, "2.00", "2"},
    {0.99, 1, "1.0", "1"},
    {3.14159, 2, "3.14", "3.14"},
    {-0.001, 2, "-0.00", "-0"},
    {-0.0, 2, "0.00", "0"},
    {-12.75, 1, "-12.8", "-12.8"},
    {0.123456789123, 12, "0.123456789", "0.123456789"}, // precision above 9 counts as 9
    {7.7, -3, "8", "8"},                                // precision below 0 counts as 0
    {2147483647.0, 2, "2147483647.00", "2147483647"},
    {std::numeric_limits<double>::quiet_NaN(), 2, "nan", "nan"},
    {std::numeric_limits<double>::infinity(), 2, "inf", "inf"},
    {-std::numeric_limits<double>::max(), 2, "-1.797693e+308", "-1.797693e+308"},
};

class NumToA : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // A null locale only queries. The returned text may be overwritten by the next setlocale
        // call, hence the copy.
        const char* previous = std::setlocale(LC_ALL, nullptr);
        m_previous = previous ? previous : "C";
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, GetParam())) << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

} // namespace

TEST_P(NumToA, IntegersIncludingExtremes)
{
    char buf[16];
    const std::pair<int32_t, const char*> signedCases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1234567, "1234567"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : signedCases)
    {
        // Filled with a visible character so that a missing terminator spoils the comparison.
        std::memset(buf, 'x', sizeof buf);
        modp_itoa10(value, buf);
        EXPECT_STREQ(text, buf) << value;
    }
    const std::pair<uint32_t, const char*> unsignedCases[] = {{0u, "0"}, {10u, "10"}, {4294967295u, "4294967295"}};
    for (const auto& [value, text] : unsignedCases)
    {
        modp_uitoa10(value, buf);
        EXPECT_STREQ(text, buf) << value;
    }
}

TEST_P(NumToA, DoublesRoundAndTrimAsTheStoredFormatNeeds)
{
    for (const DoubleCase& c : kDoubleCases)
    {
        char buf[32];
        modp_dtoa(c.value, buf, c.precision);
        EXPECT_STREQ(c.dtoa, buf) << "modp_dtoa(" << c.value << ", " << c.precision << ")";
        modp_dtoa2(c.value, buf, c.precision);
        EXPECT_STREQ(c.dtoa2, buf) << "modp_dtoa2(" << c.value << ", " << c.precision << ")";
        // Measures the modp_dtoa2 text only, as it has overwritten the other in the buffer.
        EXPECT_LT(std::strlen(buf), 22u);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumToA, testing::Values("C", "de_DE.UTF-8", "ru_RU.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& param)
                         {
                             std::string name = param.param;
                             // GoogleTest accepts only letters, digits and underscores here:
                             // "de_DE.UTF-8" becomes "de_DE_UTF_8".
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
