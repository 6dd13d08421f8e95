#include "data/parserscript/SearchBudget.h"

#include "data/parserscript/OffsetRegEx.h"
#include "support/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

/// The demo site's page check.
const char* const ContentPattern = "<div id=\"content\">.*<!--/content-->";

/// A page repeating the opening tag of the content without its closing comment: each
/// repetition is a start from which ".*" backtracks over the rest of the page.
wxString RepeatedOpenings(size_t bytes)
{
    const std::string opening = "<div id=\"content\">x";
    std::string page = "<html><body>";
    while (page.size() < bytes)
        page += opening;
    return wxString::FromUTF8(page);
}

/// The budget's milliseconds for one test.
class BudgetTime
{
public:
    explicit BudgetTime(int64_t milliseconds) : m_old(SearchBudget::GetMilliseconds())
    {
        SearchBudget::SetMilliseconds(milliseconds);
    }
    ~BudgetTime() { SearchBudget::SetMilliseconds(m_old); }

private:
    int64_t m_old;
};

bool Find(const OffsetRegEx& regex, const wxString& text)
{
    OffsetRegEx::Search search(regex, text);
    size_t start = 0;
    size_t length = 0;
    return search.Find(0, &start, &length);
}

struct LimitCase
{
    const char* name;
    const char* pattern;
    wxString text;
    /// What the reason says.
    const char* reason;
};

} // namespace

// A search that would take minutes (a backtracking pattern repeated over the page) or
// billions of steps from one start ends as over the budget, with the pattern and the
// text's length in the reason; the next search of the same budget finds nothing at once,
// even one that matches.
TEST(SearchBudget, ASearchOverItsLimitsEndsTheBudget)
{
    const BudgetTime time(200);
    const LimitCase cases[] = {
        {"repeated openings", ContentPattern, RepeatedOpenings(300 * 1024), "ms of processor time"},
        {"steps from one start", "^(a|aa)+$", wxString(40, 'a') + "!", "hit the limit: match limit exceeded"},
    };
    for (const LimitCase& c : cases)
    {
        OffsetRegEx regex;
        ASSERT_TRUE(regex.Compile(c.pattern)) << c.name;
        OffsetRegEx plain;
        ASSERT_TRUE(plain.Compile("a"));
        LogCapture log;
        SearchBudget budget;
        EXPECT_FALSE(Find(regex, c.text)) << c.name;
        ASSERT_TRUE(budget.IsOver()) << c.name;
        EXPECT_FALSE(budget.IsStopped()) << c.name;
        EXPECT_TRUE(budget.GetReason().Contains(c.pattern)) << budget.GetReason();
        EXPECT_TRUE(budget.GetReason().Contains(wxString::Format("%zu characters", c.text.length())))
            << budget.GetReason();
        EXPECT_TRUE(budget.GetReason().Contains(c.reason)) << budget.GetReason();
        EXPECT_FALSE(Find(plain, "a")) << c.name;
        // The owner of the budget says what ran out; the searches do not.
        EXPECT_FALSE(log.Contains(c.pattern)) << c.name;
    }
}

// The ordinary page check finds its content within the budget, on a page where it is
// present however often the opening tag comes before it.
TEST(SearchBudget, AnOrdinaryPageIsSearchedWhole)
{
    OffsetRegEx regex;
    ASSERT_TRUE(regex.Compile(ContentPattern));
    const wxString page = RepeatedOpenings(20 * 1024) + "<!--/content--><p>footer</p>";
    SearchBudget budget;
    OffsetRegEx::Search search(regex, page);
    size_t start = 0;
    size_t length = 0;
    ASSERT_TRUE(search.Find(0, &start, &length));
    EXPECT_EQ(12u, start);
    EXPECT_EQ(page.length() - 12 - 13, length);
    EXPECT_FALSE(budget.IsOver());
}

// A page just under the size limit whose text after its start is one long attribute (photo
// links), without the first character of the page checks' patterns: a search looks at each
// character about once. Each window of start positions used to look for that character on
// to the end of the text, the square of the page's length in all, and such a page ran out of
// the budget on a quiet machine.
TEST(SearchBudget, APageOfOneLongAttributeIsSearchedWithinTheBudget)
{
    std::string attribute = "<html><body><div class=\"gallery\" data-photos=\"";
    while (attribute.size() < 4 * 1024 * 1024 - 100)
        attribute += "/photo/1234/5.jpg;";
    attribute += "\"></div>";
    const std::string heading = "<h1 class=\"error\">Offer not found</h1>";
    const struct
    {
        const char* pattern;
        std::string page;
        bool found;
    } cases[] = {
        {"<h1 class=\"error\">[^<]*not found</h1>", attribute + "</body></html>", false},
        {"<h1 class=\"error\">[^<]*not found</h1>", attribute + heading + "</body></html>", true},
        {"\"price\":\\s*([0-9]+)", attribute + "</body></html>", false},
    };
    for (const auto& c : cases)
    {
        OffsetRegEx regex;
        ASSERT_TRUE(regex.Compile(c.pattern)) << c.pattern;
        const wxString page = wxString::FromUTF8(c.page);
        SearchBudget budget;
        OffsetRegEx::Search search(regex, page);
        size_t start = 0;
        size_t length = 0;
        EXPECT_EQ(c.found, search.Find(0, &start, &length)) << c.pattern;
        EXPECT_FALSE(budget.IsOver()) << budget.GetReason();
        if (c.found)
        {
            EXPECT_EQ(attribute.size(), start) << c.pattern;
        }
    }
}

// A stop reaches a search that has minutes left: the budget ends as stopped.
TEST(SearchBudget, AStopEndsALongSearch)
{
    const BudgetTime time(600000);
    OffsetRegEx regex;
    ASSERT_TRUE(regex.Compile(ContentPattern));
    const wxString page = RepeatedOpenings(2 * 1024 * 1024);
    std::atomic<bool> stop{false};
    std::atomic<bool> asked{false};
    SearchBudget budget(
        [&]
        {
            asked = true;
            return stop.load();
        });
    std::thread stopper(
        [&]
        {
            while (!asked.load())
                std::this_thread::yield();
            stop = true;
        });
    EXPECT_FALSE(Find(regex, page));
    stopper.join();
    EXPECT_TRUE(budget.IsOver());
    EXPECT_TRUE(budget.IsStopped());
    EXPECT_TRUE(budget.GetReason().Contains("was stopped")) << budget.GetReason();
}

// Without a budget on the thread each search has one of its own, and logs what ran out.
TEST(SearchBudget, ASearchWithoutABudgetLogsItsLimit)
{
    const BudgetTime time(100);
    OffsetRegEx regex;
    ASSERT_TRUE(regex.Compile(ContentPattern));
    LogCapture log;
    EXPECT_FALSE(Find(regex, RepeatedOpenings(300 * 1024)));
    EXPECT_TRUE(log.Contains("A pattern search found nothing: the search for '<div id=\"content\">.*<!--/content-->'"));
    EXPECT_EQ(nullptr, SearchBudget::Current());
}
