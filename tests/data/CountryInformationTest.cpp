/*
 * Exercises the shared country table: lookups by ISO code, dialling code and phone number, the
 * mobile number check that may rewrite the number it is given, and the making and freeing of the
 * single instance. The tests reach the table through Countries(), except where they test the
 * instance itself. The parameterised suite runs the same checks on each of the ten rows, whose
 * positions 0 to 9 are the indexes the lookups must return.
 */
#include "data/CountryInformation.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Dravnel::Core;

namespace
{

// Asks for the instance at each call instead of keeping a reference, because some tests call
// Free(), after which a kept reference would point to the freed table.
CountryInformation& Countries() { return *CountryInformation::GetInstance(); }

TEST(CountryInformation, LooksUpCodes)
{
    EXPECT_EQ(10u, Countries().GetCount());
    EXPECT_EQ(10u, Countries().GetNames().GetCount());
    EXPECT_EQ(3, Countries().GetCountryIndexByISOCode("DE"));
    EXPECT_EQ(3, Countries().GetCountryIndexByISOCode("DEU"));
    // A code must match in full and in upper case: a shortened, lengthened, lower-case, empty or
    // unknown one gives -1.
    for (const char* code : {"de", "D", "DEUT", "", "XX", "deu"})
        EXPECT_EQ(-1, Countries().GetCountryIndexByISOCode(code)) << code;
    EXPECT_EQ("Germany", Countries().GetName(3));
    EXPECT_EQ("LUX", Countries().GetIso3(5));
    // Row 10 is one past the last of the ten rows and gives empty text.
    EXPECT_EQ("", Countries().GetIso2(10));
    // This lookup accepts lower case, unlike GetCountryIndexByISOCode, which gives -1 for "de".
    EXPECT_EQ(352, Countries().GetPhoneCode("lu"));
    EXPECT_EQ(-1, Countries().GetPhoneCode("XX"));
}

// Regression: two engine workers asking first made the table at once (a data race on the
// instance, one table leaked), as ThreadSanitizer showed.
TEST(CountryInformation, WorkersAskingFirstShareOneTable)
{
    // Drops a table that an earlier test may have made; otherwise the workers would only find it
    // and none would have to build it.
    CountryInformation::Free();
    constexpr int Workers = 4;
    std::atomic<int> ready{0};
    CountryInformation* seen[Workers] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < Workers; ++i)
        threads.emplace_back(
            [&, i]
            {
                ++ready;
                // Holds each worker until all four have started, so that their calls to
                // GetInstance() fall close together. Without this wait the first could be done
                // before the last begins.
                while (ready.load() < Workers)
                    std::this_thread::yield();
                // Each worker writes only its own slot and the slots are read after the joins, so
                // the array needs no lock.
                seen[i] = CountryInformation::GetInstance();
            });
    for (std::thread& thread : threads)
        thread.join();
    for (CountryInformation* table : seen)
        EXPECT_EQ(CountryInformation::GetInstance(), table);
}

TEST(CountryInformation, CountryByNumber)
{
    EXPECT_EQ("LU", Countries().GetIso2ByPhoneNumber("+352 621 000"));
    // The dialling code is found without a blank behind it: "+3528" is 352 followed by 8.
    EXPECT_EQ("LU", Countries().GetIso2ByPhoneNumber("+3528"));
    EXPECT_EQ("US", Countries().GetIso2ByPhoneNumber("+1 555"));
    // Only the form with a plus names a country; 0049 is not read as +49.
    EXPECT_EQ("", Countries().GetIso2ByPhoneNumber("0049 89"));
    EXPECT_EQ("", Countries().GetIso2ByPhoneNumber(""));
}

/// One country of the table with a national mobile number and a national number that is
/// not a mobile one (empty where every number is mobile).
struct CountryCase
{
    size_t row;
    const char* iso2;
    const char* iso3;
    int phoneCode;
    const char* mobile;
    const char* landLine;
};

class EveryCountry : public testing::TestWithParam<CountryCase>
{
};

TEST_P(EveryCountry, CodesAndNumber)
{
    const CountryCase& c = GetParam();
    const wxString prefix = wxString::Format("+%d", c.phoneCode);
    EXPECT_EQ(int(c.row), Countries().GetCountryIndexByISOCode(c.iso2));
    EXPECT_EQ(int(c.row), Countries().GetCountryIndexByISOCode(c.iso3));
    EXPECT_EQ(c.iso2, Countries().GetIso2(c.row));
    // The index lookups above need the exact case, while the dialling code must be found from
    // lower case for each row.
    EXPECT_EQ(c.phoneCode, Countries().GetPhoneCode(wxString(c.iso2).Lower()));
    EXPECT_EQ(c.iso2, Countries().GetIso2ByPhoneNumber(prefix + c.mobile));
    EXPECT_EQ(c.iso2, Countries().GetIso2ByPhoneNumber(prefix + " " + c.mobile));
}

TEST_P(EveryCountry, MobileNumbers)
{
    const CountryCase& c = GetParam();
    const wxString prefix = wxString::Format("+%d", c.phoneCode);

    // The number is passed by reference. One that already has the dialling code is accepted and
    // stays as it is.
    wxString phone = prefix + c.mobile;
    EXPECT_TRUE(Countries().IsMobilePhone(phone, c.iso2));
    EXPECT_EQ(prefix + c.mobile, phone);

    // An accepted number without a dialling code gets it put in front: for AUT, "6641234567"
    // becomes "+436641234567".
    phone = c.mobile;
    EXPECT_TRUE(Countries().IsMobilePhone(phone, c.iso3));
    EXPECT_EQ(prefix + c.mobile, phone);

    // The number of another country's dialling code, with this country's number behind it.
    const wxString other = c.phoneCode == 49 ? "+33" : "+49";
    // A foreign dialling code must lead to a refusal even for the United States, and a refused
    // number keeps its text.
    phone = other + c.mobile;
    EXPECT_FALSE(Countries().IsMobilePhone(phone, c.iso2));
    EXPECT_EQ(other + c.mobile, phone);

    phone = wxString("0") + c.mobile;
    // An empty landLine marks the row where every national number counts as mobile. There the
    // leading 0 is accepted and kept, giving "+105551234567"; in the other rows it causes a
    // refusal.
    const bool everyNumber = *c.landLine == '\0';
    EXPECT_EQ(everyNumber, Countries().IsMobilePhone(phone, c.iso2));
    EXPECT_EQ(everyNumber ? prefix + "0" + c.mobile : wxString("0") + c.mobile, phone);

    if (!everyNumber)
    {
        phone = c.landLine;
        EXPECT_FALSE(Countries().IsMobilePhone(phone, c.iso2));
        EXPECT_EQ(c.landLine, phone);
        phone = prefix + c.landLine;
        EXPECT_FALSE(Countries().IsMobilePhone(phone, c.iso2));
    }

    // An empty number is refused even where every other national text is accepted.
    phone.clear();
    EXPECT_FALSE(Countries().IsMobilePhone(phone, c.iso2));
    phone = c.mobile;
    // The country code is case-sensitive here too, so a valid mobile number is refused for "at"
    // and gets no prefix.
    EXPECT_FALSE(Countries().IsMobilePhone(phone, wxString(c.iso2).Lower()));
    EXPECT_EQ(c.mobile, phone);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCountry,
                         testing::Values(CountryCase{0, "AT", "AUT", 43, "6641234567", "1234567"},
                                         CountryCase{1, "BE", "BEL", 32, "471234567", "21234567"},
                                         CountryCase{2, "FR", "FRA", 33, "612345678", "112345678"},
                                         CountryCase{3, "DE", "DEU", 49, "1711234567", "301234567"},
                                         CountryCase{4, "IT", "ITA", 39, "3201234567", "061234567"},
                                         CountryCase{5, "LU", "LUX", 352, "621123456", "441234"},
                                         CountryCase{6, "NL", "NLD", 31, "612345678", "201234567"},
                                         CountryCase{7, "RU", "RUS", 7, "9161234567", "4951234567"},
                                         CountryCase{8, "ES", "ESP", 34, "612345678", "912345678"},
                                         CountryCase{9, "US", "USA", 1, "5551234567", ""}));

TEST(CountryInformation, UnitedStatesTakesEveryNumber)
{
    wxString phone = "+1 555";
    EXPECT_TRUE(Countries().IsMobilePhone(phone, "US"));
    phone = "+7 555";
    EXPECT_FALSE(Countries().IsMobilePhone(phone, "US"));
    // Without a plus, the text is taken as a national number even if it has no digits.
    phone = "any text";
    EXPECT_TRUE(Countries().IsMobilePhone(phone, "US"));
    EXPECT_EQ("+1any text", phone);
}

TEST(CountryInformation, FreedInstanceIsBuiltAgain)
{
    CountryInformation::Free();
    EXPECT_EQ(3, CountryInformation::GetInstance()->GetCountryIndexByISOCode("DE"));
}

} // namespace
