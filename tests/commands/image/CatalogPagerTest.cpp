// The next-page choice of the extract catalog data command, on pages whose offer procedure
// finds nothing: the run goes back to the session command with the next page's address.

#include "../CommandFixture.h"
#include "DemoCatalog.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Test;

/// A pager script: entries are "<entry>...</entry>" of the page, numbers the digits (or
/// the placeholder) in "n=..." and addresses "u=...".
ParserScript* PagerScript(bool withNumberProcedure = true)
{
    // Each pair is a procedure name with its steps: a find step cuts a piece out of the text, and
    // a replace step strips the marker from it. The entry "n=2 u=/p2 p=a=1" so gives 2, /p2 and
    // a=1. The pages used with this script hold no item element, so PS_CATALOG_ITEMS comes back
    // empty and only the choice of the next page is left to test.
    std::vector<std::pair<std::string, std::vector<std::string>>> procedures = {
        {"PS_CATALOG_ITEMS", {"find=>\"<item>.*?</item>\""}},
        {"PS_NEXT_CATALOG_PAGE_ITEM", {"find=>\"<entry>.*?</entry>\"", "replace=>\"</?entry>\",\"\""}},
        {"PS_NEXT_CATALOG_PAGE_URL", {"find=>\"u=[^ ]+\"", "replace=>\"u=\",\"\""}},
        {"PS_NEXT_CATALOG_PAGE_PARAMS", {"find=>\"p=[^ ]+\"", "replace=>\"p=\",\"\""}}};
    // Without this procedure the entries have no readable number;
    // MissingPagerProcedureIsNoNextPage leaves it out on purpose.
    if (withNumberProcedure)
        procedures.push_back({"PS_CATALOG_PAGE_NUMBER", {"find=>\"n=[^ ]+\"", "replace=>\"n=\",\"\""}});
    return MakeScript(procedures);
}

struct PagerCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters and digits, as GoogleTest requires.
    const char* name;
    const char* page;
    const char* storedNumber; // null: none stored yet
    const char* url;          // empty: no next page
    // The number and the parameters are compared only when a next page is expected; cases without
    // one leave both empty.
    const char* number;
    const char* parameters;
};

class CatalogPager : public testing::TestWithParam<PagerCase>
{
};

TEST_P(CatalogPager, ChoosesTheEntryAfterTheCurrentPage)
{
    const PagerCase& c = GetParam();
    LogCapture log;
    CommandHarness harness(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "http://127.0.0.1:9/");
    harness.SetConst("ParserScript", new ClassValue(PagerScript()));
    // With a null number the run value is left unset, which is the state of a run on its first
    // catalog page.
    if (c.storedNumber)
        harness.SetRunText("CatalogPageNumber", c.storedNumber);
    std::unique_ptr<CommandResultData> previous = PageResult(c.page);
    // A page without offers does not fail the command: it must still succeed, because the pager is
    // read after the item search gives up.
    ASSERT_TRUE(harness.Run(previous.get()));
    EXPECT_TRUE(log.Contains("Can't detect any catalog item, so stop search."));
    // The value must be there even when no next page was found; it then holds an empty text. The
    // assert keeps the lines below from going through a null pointer.
    const ValueData* url = harness.runValues.GetValueData(0, "NextCatalogPageUrl");
    ASSERT_TRUE(url && url->GetValue());
    EXPECT_EQ(c.url, url->GetValue()->GetString());
    const CommandTypeID next = harness.command->GetResult()->GetNextCommandId();
    // Looks at the first character, so an empty address means that no next command is expected and
    // the run ends here.
    if (*c.url)
    {
        EXPECT_EQ(CommandTypeID(COMMAND_TYPE_INITIAL, 1), next);
        EXPECT_EQ(c.number, harness.runValues.GetValueData(0, "CatalogPageNumber")->GetValue()->GetString());
        EXPECT_EQ(c.parameters,
                  harness.runValues.GetValueData(0, "NextCatalogPageParameters")->GetValue()->GetString());
    }
    else
        EXPECT_TRUE(next.IsEmpty());
}

// The chosen number need not be the stored one plus one. With nothing stored, entries 1 to 4 give
// 2; with 2 stored, entries 1 to 4 give 4, and a lone entry 5 gives 5. When no entry is above the
// stored number, as with 2 stored and entries 1 and 2, there is no next page. The address of entry
// 4 also shows that its entity is decoded.
INSTANTIATE_TEST_SUITE_P(
    Entries, CatalogPager,
    testing::Values(PagerCase{"NoPageItemFirstPage", "<entry>NO_PAGE_ITEM</entry>", nullptr, "", "", ""},
                    PagerCase{"NumberedFirstPage",
                              "<entry>n=1 u=/p1</entry><entry>n=2 u=/p2 p=a=1</entry><entry>n=3 u=/p3</entry>"
                              "<entry>n=4 u=/p4</entry>",
                              nullptr, "/p2", "2", "a=1"},
                    PagerCase{"NumberedAfterTwo",
                              "<entry>n=1 u=/p1</entry><entry>n=2 u=/p2</entry><entry>n=3 u=/p3</entry>"
                              "<entry>n=4 u=/p4&amp;x=1</entry>",
                              "2", "/p4&x=1", "4", ""},
                    PagerCase{"SingleEntryAbove", "<entry>n=5 u=/p5</entry>", "2", "/p5", "5", ""},
                    PagerCase{"LastPage", "<entry>n=1 u=/p1</entry><entry>n=2 u=/p2</entry>", "2", "", "", ""},
                    PagerCase{"NoPager", "<p>nothing</p>", "3", "", "", ""}),
    [](const testing::TestParamInfo<PagerCase>& entry) { return std::string(entry.param.name); });

TEST(CatalogPagerPlaceholder, NoPageItemCountsOnFromTheStoredPage)
{
    // The placeholder entry: its number procedure must give "$PAGE$", and the address's
    // "$PAGE$" becomes the next number; an address without it is used as it is, logged.
    struct Case
    {
        // An empty text here, unlike the null in PagerCase, is stored as a set but empty value; it
        // counts as page 1, so the next number is 2.
        const char* stored;
        const char* address;
        const char* url;
        const char* number;
        bool logged;
    };
    // With 7 stored the next number is 8, and "/cars?page=$PAGE$" becomes "/cars?page=8". The last
    // case has no placeholder in its address: the address stays "/cars", but the number still
    // moves on to 8.
    for (const Case& c :
         {Case{"", "/cars?page=$PAGE$", "/cars?page=2", "2", false},
          Case{"7", "/cars?page=$PAGE$", "/cars?page=8", "8", false}, Case{"7", "/cars", "/cars", "8", true}})
    {
        CommandHarness harness(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "http://127.0.0.1:9/");
        // The entry found is the bare text NO_PAGE_ITEM, and the number and address procedures
        // each replace it whole with what they have to give. That way a case can choose its
        // address without building another page.
        harness.SetConst(
            "ParserScript",
            new ClassValue(MakeScript(
                {{"PS_CATALOG_ITEMS", {"find=>\"<item>.*?</item>\""}},
                 {"PS_NEXT_CATALOG_PAGE_ITEM", {"find=>\"NO_PAGE_ITEM\""}},
                 {"PS_CATALOG_PAGE_NUMBER", {"replace=>\"NO_PAGE_ITEM\",\"$PAGE$\""}},
                 {"PS_NEXT_CATALOG_PAGE_URL", {std::string("replace=>\"NO_PAGE_ITEM\",\"") + c.address + "\""}},
                 {"PS_NEXT_CATALOG_PAGE_PARAMS", {}}})));
        harness.SetRunText("CatalogPageNumber", c.stored);
        std::unique_ptr<CommandResultData> previous = PageResult("<p>NO_PAGE_ITEM</p>");
        LogCapture log;
        ASSERT_TRUE(harness.Run(previous.get()));
        EXPECT_EQ(c.url, harness.runValues.GetValueData(0, "NextCatalogPageUrl")->GetValue()->GetString());
        EXPECT_EQ(c.number, harness.runValues.GetValueData(0, "CatalogPageNumber")->GetValue()->GetString());
        // Compared with the flag, not just expected, so the message must also be absent when the
        // address has its placeholder.
        EXPECT_EQ(c.logged, log.Contains("must have placeholder")) << c.address;
        EXPECT_EQ(CommandTypeID(COMMAND_TYPE_INITIAL, 1), harness.command->GetResult()->GetNextCommandId());
    }
}

TEST(CatalogPagerPlaceholder, MissingPagerProcedureIsNoNextPage)
{
    CommandHarness harness(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "http://127.0.0.1:9/");
    // The page does hold two entries, so it is the missing procedure and not an empty pager that
    // ends the search.
    harness.SetConst("ParserScript", new ClassValue(PagerScript(false)));
    std::unique_ptr<CommandResultData> previous = PageResult("<entry>n=1 u=/p1</entry><entry>n=2 u=/p2</entry>");
    LogCapture log;
    ASSERT_TRUE(harness.Run(previous.get()));
    EXPECT_TRUE(log.Contains("Can't find procedure PS_CATALOG_PAGE_NUMBER in RenderScript"));
    // A missing pager procedure is logged and the command still ends well, whereas
    // CatalogPageInput shows that a missing item procedure fails it.
    EXPECT_EQ(ResultData::RESULT_OK, harness.command->GetResult()->GetResult());
    EXPECT_TRUE(harness.command->GetResult()->GetNextCommandId().IsEmpty());
}

TEST(CatalogPageInput, MissingOrEmptyPageAndMissingProceduresFailTheCommand)
{
    struct Case
    {
        const char* page; // null: no variable
        std::vector<std::pair<std::string, std::vector<std::string>>> script;
        // Compared whole with the command's error, so the text must match the message letter for
        // letter.
        const char* error;
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> items = {
        {"PS_CATALOG_ITEMS", {"find=>\"<item>.*?</item>\""}}};
    // The cases go down the command's checks in order: the variable exists, it has text, the item
    // procedure exists. In the last one an item is found, and only then is PS_DETAIL_URL asked
    // for.
    const Case cases[] = {
        {nullptr, items, "The variable 'CatalogPageText' is not init!"},
        {"", items, "The variable 'CatalogPageText' is emply!"},
        {"<item>a</item>", {{"PS_OTHER", {}}}, "Can't find procedure PS_CATALOG_ITEMS in RenderScript"},
        {"<item>a</item>", items, "Can't find procedure PS_DETAIL_URL in RenderScript"},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        CommandHarness harness(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "http://127.0.0.1:9/");
        harness.SetConst("ParserScript", new ClassValue(MakeScript(c.script)));
        // A null page gives a result without output values, so that the variable is absent rather
        // than empty.
        std::unique_ptr<CommandResultData> previous =
            c.page ? PageResult(c.page) : std::make_unique<CommandResultData>();
        EXPECT_FALSE(harness.Run(previous.get())) << c.error;
        EXPECT_EQ(c.error, harness.command->GetResult()->GetCommandError());
    }
}

TEST(CatalogUrls, EncodeUrlAndPercent)
{
    wxString out;
    // Entities are decoded in a single pass: the doubly encoded one at the end loses one level and
    // stays an entity.
    EncodeUrl("/cars?a=1&amp;b=2&amp;amp;", out);
    EXPECT_EQ("/cars?a=1&b=2&amp;", out);
    EXPECT_DOUBLE_EQ(50.0, ToPercent(1, 2));
    // A zero or negative whole gives 0 instead of a division.
    EXPECT_DOUBLE_EQ(0.0, ToPercent(5, 0));
    EXPECT_DOUBLE_EQ(0.0, ToPercent(5, -3));
}

} // namespace
