/*
 * Follows a Session through construction, Init, Clear and Clone. Init splits three name lists into
 * URL parameters, cookies and headers, and Entries() turns each collection into a vector of pairs
 * for comparison. Being initialised and being expired are separate states: Init sets the first and
 * still leaves the session expired until SetExpired(false). The proxy is lent to the session by
 * pointer, so the test declares it first and it outlives the session.
 */
#include "data/Session.h"

#include "data/ProxyData.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>
#include <wx/regex.h>

using namespace Dravnel::Core;

namespace
{

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Comparing vectors makes order and repeated names count, which a map would lose.
Pairs Entries(const Poco::Net::NameValueCollection& collection) { return Pairs(collection.begin(), collection.end()); }

bool IsKnownUserAgent(const wxString& agent)
{
    // Anchored at both ends, so extra text fails the match. Windows NT 6.1 with version 29.0
    // passes, for example, while NT 6.4 does not.
    static const wxRegEx known("^Mozilla/5\\.0 \\(Windows NT (6\\.[0-3]|5\\.[12]); rv:(27|28|29|32)\\.0\\) "
                               "Gecko/20100101 Firefox/(27|28|29|32)\\.0$");
    return known.Matches(agent);
}

} // namespace

TEST(Session, NewSessionIsExpiredEmptyAndIdentified)
{
    // Taken before construction to give a lower bound; the check allows equality because both
    // times may fall on the same clock tick.
    const wxDateTime before = wxDateTime::Now();
    Session session;
    EXPECT_TRUE(session.IsExpired());
    EXPECT_FALSE(session.IsInitialised());
    EXPECT_TRUE(session.GetCookies().empty());
    EXPECT_TRUE(session.GetUrlParameters().empty());
    EXPECT_TRUE(session.GetHeaders().empty());
    EXPECT_EQ(nullptr, session.GetProxy());
    EXPECT_TRUE(session.GetLastUrl().empty());
    EXPECT_TRUE(IsKnownUserAgent(session.GetUserAgent())) << session.GetUserAgent();
    EXPECT_FALSE(session.GetStartTime().IsEarlierThan(before));
}

// The choice is random, so only membership is checked, over several draws that may repeat.
TEST(Session, UserAgentsComeFromTheTable)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(IsKnownUserAgent(GetRandomUserAgent()));
}

// The three name lists in the order Init takes them, followed by the entries expected in each
// collection.
struct InitCase
{
    const char* urlNames;
    const char* cookieNames;
    const char* headerNames;
    Pairs urlParameters;
    Pairs cookies;
    Pairs headers;
};

// Adds nothing of its own; the name ties the parameterized test to its table of cases.
class SessionInit : public testing::TestWithParam<InitCase>
{
};

TEST_P(SessionInit, FillsTheCollectionsFromTheNameLists)
{
    const InitCase& c = GetParam();
    Session session;
    session.Init(c.urlNames, c.cookieNames, c.headerNames);
    EXPECT_TRUE(session.IsInitialised());
    EXPECT_TRUE(session.IsExpired());
    EXPECT_EQ(c.urlParameters, Entries(session.GetUrlParameters()));
    EXPECT_EQ(c.cookies, Entries(session.GetCookies()));
    EXPECT_EQ(c.headers, Entries(session.GetHeaders()));
}

// In the first case the piece between the two semicolons becomes a cookie with an empty name,
// giving four entries. A wholly empty list gives none.
INSTANTIATE_TEST_SUITE_P(
    Lists, SessionInit,
    testing::Values(InitCase{"", "sid;lang::en;;x", "", {}, {{"sid", ""}, {"lang", "en"}, {"", ""}, {"x", ""}}, {}},
                    InitCase{"", "", "", {}, {}, {}},
                    // Leading empty piece counts, a trailing separator adds none; only the first "::"
                    // splits, and URL and header names never carry values.
                    InitCase{";p;",
                             "a::b::c;a",
                             "h::v;H",
                             {{"", ""}, {"p", ""}},
                             {{"a", "b::c"}, {"a", ""}},
                             {{"h::v", ""}, {"H", ""}}}));

TEST(Session, InitReplacesWhatThereWasAndClearForgetsTheProxy)
{
    ProxyData proxy("10.0.0.1", 8080, "u", "p", "");
    Session session;
    session.Init("", "old", "");
    session.SetExpired(false);
    session.SetProxy(&proxy);
    session.SetLastUrl("http://site/page");

    session.Init("q", "new::1", "");
    EXPECT_EQ((Pairs{{"new", "1"}}), Entries(session.GetCookies()));
    EXPECT_EQ(nullptr, session.GetProxy());
    EXPECT_TRUE(session.IsExpired());

    // Init has just dropped the proxy, so it is set again; otherwise the null check after Clear
    // would prove nothing.
    session.SetProxy(&proxy);
    session.Clear();
    EXPECT_FALSE(session.IsInitialised());
    EXPECT_TRUE(session.GetCookies().empty());
    EXPECT_TRUE(session.GetUrlParameters().empty());
    EXPECT_EQ(nullptr, session.GetProxy());
    // The last URL survives both Init and Clear, unlike the collections and the proxy.
    EXPECT_EQ("http://site/page", session.GetLastUrl());
}

TEST(Session, EmptyValuesKeepCookieNamesAndOrder)
{
    Session session;
    session.Init("", "lang::en;sid::42;lang::de", "");
    // Derived from the session itself, so the test holds for whatever order the collection gives
    // the repeated name lang.
    Pairs expected = Entries(session.GetCookies());
    for (auto& entry : expected)
        entry.second.clear();
    session.SetEpmtyValueToCookies();
    EXPECT_EQ(3u, expected.size());
    EXPECT_EQ(expected, Entries(session.GetCookies()));
}

TEST(Session, CloneGivesAFreshSessionOnlyWithoutCookies)
{
    Session session;
    session.Init("p", "", "h");
    session.SetExpired(false);
    // An old start time makes the difference visible: a copied value would fail the check for a
    // time later than January 2021.
    session.SetStartTime(wxDateTime(1, wxDateTime::Jan, 2020));
    std::unique_ptr<Clonable> copy(session.Clone());
    auto* clone = dynamic_cast<Session*>(copy.get());
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->IsExpired());
    EXPECT_FALSE(clone->IsInitialised());
    EXPECT_TRUE(clone->GetUrlParameters().empty());
    EXPECT_TRUE(clone->GetStartTime().IsLaterThan(wxDateTime(1, wxDateTime::Jan, 2021)));

    session.Init("", "sid", "");
    // With even one cookie Clone returns null, so callers have to check the result.
    EXPECT_EQ(nullptr, session.Clone());
}
