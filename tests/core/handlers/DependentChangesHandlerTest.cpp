/*
 * Checks how the rule text of a site definition is read into DependentChanges. A page block such
 * as <12> holds <values=...> blocks, and each rule in them has a parameters line (hp or vp)
 * followed by a values line (hv or vv). The texts are written with escaped line breaks and decoded
 * before reading. A malformed text gives null and a logged message, while an empty one gives null
 * silently. The reader returns a plain pointer, which the tests take over in a unique_ptr.
 */
#include "core/handlers/DependentChangesHandler.h"

#include "SiteTextFixture.h"
#include "data/DependentChanges.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::SiteTextFixture;

namespace
{

// Copies the ids in their stored order into a vector, which GoogleTest can compare and print.
std::vector<size_t> Ids(const ArraySizeT& ids) { return std::vector<size_t>(ids.begin(), ids.end()); }

// The decoded text ends with this function, so the rules returned must not point into it.
std::unique_ptr<DependentChanges> Read(const std::string& written)
{
    const std::string text = SiteTextFixture::Decode(written);
    return std::unique_ptr<DependentChanges>(
        DependentChangesHandler::GetDependentChanges(text.c_str(), static_cast<int>(text.size())));
}

// For page 12 and hook values 5 or 6, the rule hides parameters 7 and 8 and, for parameter 9,
// shows values 100 and 101. The first letter of a line, h or v, decides what IsShow returns.
const char* const kOneRule = "<12>\\r\\n"
                             "<values=5,6>\\r\\n"
                             "hp:7,8\\r\\n"
                             "vv:9:100,101\\r\\n"
                             "</values>\\r\\n"
                             "</12>";

} // namespace

TEST(DependentChangesReader, OneRuleWithListedIds)
{
    LogCapture log;
    const std::unique_ptr<DependentChanges> changes = Read(kOneRule);
    ASSERT_NE(nullptr, changes);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(1u, changes->GetPageCount());
    // Items are looked up by the page id in the tag, not by position.
    const DependentChangesItems* items = changes->GetItems(12);
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(1u, items->GetCount());
    const DependentChangesItem* item = (*items)[0];
    EXPECT_EQ(std::vector<size_t>({5, 6}), Ids(item->GetHookValues()->GetValuesIds()));
    EXPECT_FALSE(item->GetParameters()->IsShow());
    EXPECT_EQ(DependentChangesParameters::SCOPE_LISTED, item->GetParameters()->GetScope());
    EXPECT_EQ(std::vector<size_t>({7, 8}), Ids(item->GetParameters()->GetParametersIds()));
    const DependentChangesValues* values = item->GetValues();
    EXPECT_TRUE(values->IsShow());
    EXPECT_EQ(DependentChangesValues::SCOPE_LISTED, values->GetScope());
    ASSERT_EQ(1u, values->GetValuesIds().GetCount());
    EXPECT_EQ(9u, values->GetValuesIds()[0]->GetParameterId());
    EXPECT_EQ(std::vector<size_t>({100, 101}), Ids(values->GetValuesIds()[0]->GetValuesIds()));
}

TEST(DependentChangesReader, StarsAndGroups)
{
    // The first rule uses a star in all three places; the second lists its ids and has two groups
    // on one values line.
    const std::unique_ptr<DependentChanges> changes = Read("<3>\\r\\n"
                                                           "<values=*>\\r\\n"
                                                           "vp:*\\r\\n"
                                                           "hv:*\\r\\n"
                                                           "</values>\\r\\n"
                                                           "<values=1>\\r\\n"
                                                           "vp:4\\r\\n"
                                                           "hv:9:100,101,10:5\\r\\n"
                                                           "</values>\\r\\n"
                                                           "</3>");
    ASSERT_NE(nullptr, changes);
    const DependentChangesItems* items = changes->GetItems(3);
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(2u, items->GetCount());

    // A star leaves the id list empty and, for parameters and values, sets SCOPE_ALL. Code that
    // sees an empty list must therefore look at the scope before taking it as "none".
    const DependentChangesItem* any = (*items)[0];
    EXPECT_TRUE(any->GetHookValues()->GetValuesIds().IsEmpty());
    EXPECT_TRUE(any->GetParameters()->IsShow());
    EXPECT_EQ(DependentChangesParameters::SCOPE_ALL, any->GetParameters()->GetScope());
    EXPECT_TRUE(any->GetParameters()->GetParametersIds().IsEmpty());
    EXPECT_FALSE(any->GetValues()->IsShow());
    EXPECT_EQ(DependentChangesValues::SCOPE_ALL, any->GetValues()->GetScope());
    EXPECT_TRUE(any->GetValues()->GetValuesIds().IsEmpty());

    // A number followed by a colon opens a new group, although the comma before it looks like one
    // between values: "9:100,101,10:5" gives 100 and 101 to parameter 9, and 5 to parameter 10.
    const ArrayParameterValueIds& groups = (*items)[1]->GetValues()->GetValuesIds();
    ASSERT_EQ(2u, groups.GetCount());
    EXPECT_EQ(9u, groups[0]->GetParameterId());
    EXPECT_EQ(std::vector<size_t>({100, 101}), Ids(groups[0]->GetValuesIds()));
    EXPECT_EQ(10u, groups[1]->GetParameterId());
    EXPECT_EQ(std::vector<size_t>({5}), Ids(groups[1]->GetValuesIds()));
}

// Page 12 comes twice with page 7 in between. Its blocks add up to 1 + 2 = 3 items, and the page
// count is 2 because it counts different pages, not blocks.
TEST(DependentChangesReader, BlocksOfOnePageCollectTheirItems)
{
    const std::string rule = "<values=*>\\r\\nvp:*\\r\\nvv:*\\r\\n</values>\\r\\n";
    const std::unique_ptr<DependentChanges> changes =
        Read("<12>\\r\\n" + rule + "</12>\\r\\n<7>\\r\\n" + rule + "</7>\\r\\n<12>\\r\\n" + rule + rule + "</12>");
    ASSERT_NE(nullptr, changes);
    EXPECT_EQ(2u, changes->GetPageCount());
    ASSERT_NE(nullptr, changes->GetItems(12));
    EXPECT_EQ(3u, changes->GetItems(12)->GetCount());
    ASSERT_NE(nullptr, changes->GetItems(7));
    EXPECT_EQ(1u, changes->GetItems(7)->GetCount());
}

TEST(DependentChangesReader, TextMayEndAfterTheClosingTagOrAfterALineBreak)
{
    // The last tail is a line break cut after its first byte; it is accepted as quietly as a whole
    // one.
    for (const char* tail : {"", "\\r\\n", "\\r"})
    {
        SCOPED_TRACE(tail);
        LogCapture log;
        const std::unique_ptr<DependentChanges> changes = Read(std::string(kOneRule) + tail);
        ASSERT_NE(nullptr, changes);
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(1u, changes->GetItems(12)->GetCount());
    }
}

// The length given, not a zero byte, ends the text: the rest of the site definition that
// follows the field is never read.
TEST(DependentChangesReader, ReadsOnlyTheGivenLength)
{
    const std::string rules = SiteTextFixture::Decode(kOneRule);
    // The bytes after "\v" look like the start of another rule that is never closed, so reading
    // beyond the given length would change the result.
    const std::string field = rules + "\v<values=1>\r\n";
    std::unique_ptr<DependentChanges> changes(
        DependentChangesHandler::GetDependentChanges(field.c_str(), static_cast<int>(rules.size())));
    ASSERT_NE(nullptr, changes);
    EXPECT_EQ(1u, changes->GetItems(12)->GetCount());

    LogCapture log;
    // One byte less cuts the ">" off the final "</12>". It is still there in memory, but it lies
    // outside the length and so must not count.
    changes.reset(DependentChangesHandler::GetDependentChanges(field.c_str(), static_cast<int>(rules.size()) - 1));
    EXPECT_EQ(nullptr, changes);
    EXPECT_EQ(std::vector<wxString>({"Invalid end tag for DependentChanges!"}), log.Texts());
}

// An empty text, a null pointer and a negative length all mean that there are no rules, which is
// not an error.
TEST(DependentChangesReader, EmptyTextGivesNoRulesAndNoMessage)
{
    LogCapture log;
    EXPECT_EQ(nullptr, DependentChangesHandler::GetDependentChanges("", 0));
    EXPECT_EQ(nullptr, DependentChangesHandler::GetDependentChanges(nullptr, 5));
    EXPECT_EQ(nullptr, DependentChangesHandler::GetDependentChanges("<1>", -1));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DependentChangesReader, LineReadersMovePastTheirLine)
{
    const char* text = "hp:7,8\r\nvv:9:1\r\nrest";
    // Both readers move this pointer past their line and its line break, so they must be called in
    // the order of the lines: parameters first, then values.
    const char* position = text;
    std::unique_ptr<DependentChangesParameters> parameters(DependentChangesHandler::GetParameters(&position));
    ASSERT_NE(nullptr, parameters);
    std::unique_ptr<DependentChangesValues> values(DependentChangesHandler::GetValues(&position));
    ASSERT_NE(nullptr, values);
    EXPECT_STREQ("rest", position);

    LogCapture log;
    // "rest" does not begin a values line, so the read fails. The caller can still try something
    // else at the same place.
    EXPECT_EQ(nullptr, DependentChangesHandler::GetValues(&position));
    EXPECT_STREQ("rest", position) << "a failed line leaves the position";
}

// The parameter is the name of a fixture, from which both the rule text and its expected log are
// loaded.
class RejectedDependentChanges : public testing::TestWithParam<std::string>
{
};

// Each fixture under sitedef/dependentchanges/ is a malformed rule text and the line it
// logs; the rules read before the fault are dropped with it.
TEST_P(RejectedDependentChanges, LogsItsMessage)
{
    const std::string text = SiteTextFixture::Text("dependentchanges", GetParam());
    LogCapture log;
    std::unique_ptr<DependentChanges> changes(
        DependentChangesHandler::GetDependentChanges(text.c_str(), static_cast<int>(text.size())));
    EXPECT_EQ(nullptr, changes);
    // The whole list of messages is compared, so an additional message fails the test as well.
    EXPECT_EQ(SiteTextFixture::ExpectedLog("dependentchanges", GetParam()), log.Texts());
}

// A new fixture becomes a test without a change here. Its name becomes part of the test name, so
// it must be unique and use only characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Fixtures, RejectedDependentChanges,
                         testing::ValuesIn(SiteTextFixture::Cases("dependentchanges")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });
