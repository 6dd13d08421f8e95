/*
 * Tests how a search on a site page becomes the parameters and cookies of a request. RequestSite
 * supplies a site and builds the criteria from chosen value positions and typed text,
 * InitThreadInputParameters fills a record from the criteria, session, address and extra
 * parameters, and the tests compare the record's pairs as text. Nothing is sent. The table covers
 * the criteria, and the two session tests cover values that come from the session and texts that
 * cannot be read.
 */
#include "commands/SearchRequest.h"

#include "RequestSite.h"
#include "commands/InputThreadPartParametes.h"
#include "data/Session.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Test;

/// The record's pairs as "name=value" joined by "&".
std::string Pairs(const Poco::Net::NameValueCollection& pairs)
{
    std::string text;
    // Repeated names are written once per value and in the order of the collection, so a
    // comparison also checks order and duplicates.
    for (const auto& [name, value] : pairs)
        text += (text.empty() ? "" : "&") + name + "=" + value;
    return text;
}

struct RequestCase
{
    const char* name;
    // Each entry needs at least one value position, since RequestSite reads the first without
    // checking; typed text therefore comes with position 0, the any-value. Entries are added in
    // the order given, and that matters: a lower year followed by the make instead of the upper
    // year is dropped, leaving "make=audi".
    std::vector<std::tuple<RequestSite::Position, std::vector<size_t>, wxString>> chosen;
    // May carry a query of its own, which wins over a chosen value of the same name: with
    // "kind=all&page=2" in the address, the chosen "van" is not sent.
    const char* address;
    const char* parameters;
    const char* cookies;
};

class SearchRequest : public testing::TestWithParam<RequestCase>
{
};

// Two bounds with the same name are sent as every value between them: positions 3 and 8 are 2005
// and 2010 and give six "year" pairs, also when they are chosen the other way round. With the
// any-value below and position 2 above, the range starts at 2003 and gives two pairs. The price
// bounds have different names, so each is sent by itself.
TEST_P(SearchRequest, SendsTheChosenValues)
{
    const RequestCase& c = GetParam();
    // The criteria are built from pointers to the site's parameters and values, so the site is
    // declared first and outlives them.
    RequestSite site;
    std::unique_ptr<SearchCriteria> criteria = site.Request(c.chosen);
    Session session;
    // The text "sid::s1" becomes the cookie "sid=s1", which each case expects, after the cookie of
    // a typed parameter where there is one: "zip=10115&sid=s1".
    session.Init("", "sid::s1", "");
    InputThreadPartParametes record;
    LogCapture log;
    // Fatal on failure, because the pairs of a record that could not be filled are not worth
    // comparing.
    ASSERT_TRUE(InitThreadInputParameters(&record, criteria.get(), &session, c.address, "", true));
    EXPECT_EQ(c.parameters, Pairs(record.parameters));
    EXPECT_EQ(c.cookies, Pairs(record.cookies));
}

using P = RequestSite::Position;
// Value positions: years 1 = 2003 ... 10 = 2012, 0 is the any-value everywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRequest,
    testing::Values(
        RequestCase{"year_range_expands",
                    {{P::YEAR_FROM, {3}, ""}, {P::YEAR_TO, {8}, ""}},
                    "http://s/list",
                    "year=2005&year=2006&year=2007&year=2008&year=2009&year=2010",
                    "sid=s1"},
        RequestCase{"backwards_range_is_swapped",
                    {{P::YEAR_FROM, {8}, ""}, {P::YEAR_TO, {3}, ""}},
                    "http://s/list",
                    "year=2005&year=2006&year=2007&year=2008&year=2009&year=2010",
                    "sid=s1"},
        RequestCase{"any_lower_end_starts_at_the_first_sent_value",
                    {{P::YEAR_FROM, {0}, ""}, {P::YEAR_TO, {2}, ""}},
                    "http://s/list",
                    "year=2003&year=2004",
                    "sid=s1"},
        RequestCase{"both_ends_any_send_nothing",
                    {{P::YEAR_FROM, {0}, ""}, {P::YEAR_TO, {0}, ""}},
                    "http://s/list",
                    "",
                    "sid=s1"},
        RequestCase{"range_in_wrong_order_drops_its_lower_end",
                    {{P::YEAR_FROM, {3}, ""}, {P::MAKE, {1}, ""}},
                    "http://s/list",
                    "make=audi",
                    "sid=s1"},
        RequestCase{"differently_named_bounds_are_ordinary",
                    {{P::PRICE_FROM, {1}, ""}, {P::PRICE_TO, {1}, ""}},
                    "http://s/list",
                    "price_from=1000&price_to=9000",
                    "sid=s1"},
        RequestCase{
            "list_of_three", {{P::MAKE, {1, 2, 3}, ""}}, "http://s/list", "make=audi&make=bmw&make=ford", "sid=s1"},
        RequestCase{"any_value_without_send_value_sends_nothing", {{P::MAKE, {0}, ""}}, "http://s/list", "", "sid=s1"},
        RequestCase{"any_value_with_send_value", {{P::KIND, {0}, ""}}, "http://s/list", "kind=all", "sid=s1"},
        RequestCase{"typed_text_goes_out_as_it_is",
                    {{P::PRICE_FROM, {0}, "1500"}},
                    "http://s/list",
                    "price_from=1500",
                    "sid=s1"},
        // A typed bound went out as typed: the site read "30.000" by its own rules while the
        // list read another number. It goes out as the figure the program reads.
        RequestCase{"regression_typed_grouped_bounds_go_out_as_the_figures_the_list_reads",
                    {{P::PRICE_FROM, {0}, "30.000"}, {P::PRICE_TO, {0}, wxString::FromUTF8("1\u00A0000\u00A0000")}},
                    "http://s/list",
                    "price_from=30000&price_to=1000000",
                    "sid=s1"},
        RequestCase{"typed_decimal_bound_goes_out_in_plain_digits",
                    {{P::PRICE_FROM, {0}, "1.234,50"}},
                    "http://s/list",
                    "price_from=1234.5",
                    "sid=s1"},
        RequestCase{"typed_bound_that_is_no_number_leaves_the_end_open_as_the_list_does",
                    {{P::PRICE_FROM, {0}, "20k"}, {P::PRICE_TO, {0}, "9000"}},
                    "http://s/list",
                    "price_to=9000",
                    "sid=s1"},
        RequestCase{"typed_cookie_parameter", {{P::ZIP, {0}, "10115"}}, "http://s/list", "", "zip=10115&sid=s1"},
        RequestCase{
            "address_query_wins", {{P::KIND, {1}, ""}}, "http://s/list?kind=all&page=2", "kind=all&page=2", "sid=s1"}),
    [](const testing::TestParamInfo<RequestCase>& param) { return std::string(param.param.name); });

TEST(SearchRequestSession, HeaderAndUrlValuesGoOutAsParametersAndFileDownloadsTakeNoCookies)
{
    Session session;
    // Names a URL value, a cookie with its value, and a header value, in this order. The URL value
    // has just a name here and gets its content in the next line.
    session.Init("sid", "c1::v1", "token");
    session.GetUrlParameters().set("sid", "XYZ");
    InputThreadPartParametes record;
    // Without criteria the parameters come from the session and the extra text alone: the header
    // name first, then the URL value, then both x values. The final false is the file download
    // case, which leaves the cookies out.
    ASSERT_TRUE(InitThreadInputParameters(&record, nullptr, &session, "http://s/photo.jpg", "x=1&x=2", false));
    EXPECT_EQ("http://s/photo.jpg", record.address);
    // Header values are never filled from answers: the name goes out with an empty value.
    EXPECT_EQ("token=&sid=XYZ&x=1&x=2", Pairs(record.parameters));
    EXPECT_TRUE(record.cookies.empty());

    InputThreadPartParametes detail;
    // The same session with true as the last argument yields the cookie, so its absence above is
    // due to that argument and not to the session.
    ASSERT_TRUE(InitThreadInputParameters(&detail, nullptr, &session, "http://s/offer/1", "", true));
    EXPECT_EQ("c1=v1", Pairs(detail.cookies));
}

TEST(SearchRequestSession, MalformedOutsideTextFailsTheRecordWithTheTextQuoted)
{
    std::string tooMany;
    // Builds "f0=1&f1=1&" and so on up to f149. Each pair is well formed, so it is their number
    // that makes the record fail.
    for (int i = 0; i < 150; ++i)
        tooMany += "f" + std::to_string(i) + "=1&";
    // Each case has one bad text: a broken percent escape in the extra parameters, too many pairs,
    // or a broken escape in the address itself.
    const std::vector<std::pair<wxString, wxString>> cases = {
        {"http://s/list", "a=%zz"}, {"http://s/list", wxString(tooMany)}, {"http://s/li%zzst", ""}};
    RequestSite site;
    std::unique_ptr<SearchCriteria> criteria = site.Request({{RequestSite::KIND, {1}, ""}});
    for (const auto& [address, extra] : cases)
    {
        InputThreadPartParametes record;
        // A new log for each case, so that a message from an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(InitThreadInputParameters(&record, criteria.get(), nullptr, address, extra, true)) << address;
        // The log must quote the text at fault, which is the address when there are no extra
        // parameters. For the long text the first 20 characters are enough:
        // "f0=1&f1=1&f2=1&f3=1&".
        EXPECT_TRUE(log.Contains(extra.empty() ? address : extra.Left(20))) << address;
    }
}

} // namespace
