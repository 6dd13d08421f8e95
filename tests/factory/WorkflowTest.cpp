/*
 * Drives Workflow with fake commands whose behaviour each test scripts, and checks the steps,
 * repeats, stops, errors and values that follow. A test adds command data to the shared search
 * definition, calls Link, makes a workflow with NewWorkflow and runs it with RunToEnd or
 * ExecuteCommands. Created then returns the fake commands made for a type, with their run counts.
 * Tests that loop over cases reuse one fixture, so each round has to clear the definition and
 * release its workflow before the next. The last tests look at the values shared between runs.
 */
#include "factory/workflows/Workflow.h"

#include "EngineFixture.h"
#include "data/BannedProxy.h"
#include "support/LogCapture.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>
#include <new>

namespace Dravnel::Test
{
namespace
{

// A behaviour reports twice: through the result it sets on the command and through its return
// value. The two helpers keep both in agreement.
bool Succeed(FakeCommand& command)
{
    command.SetResultOk();
    return true;
}

// The text is expected to reach the result of the workflow unchanged, so tests compare against it.
bool Fail(FakeCommand& command)
{
    command.SetResultError("site answered 500");
    return false;
}

// Deriving from EngineFixture as well lets the tests use its helpers and members directly.
class WorkflowRun : public testing::Test, public EngineFixture
{
};

// A workflow that has not been created counts as finished and has no result. Create moves it to
// the first step, and a second Create is refused.
TEST_F(WorkflowRun, IsPreparedOnce)
{
    Workflow workflow;
    EXPECT_EQ(WorkflowExecutionContext::STEP_END, workflow.GetStep());
    EXPECT_TRUE(workflow.IsFinished());
    EXPECT_EQ(nullptr, workflow.GetResult());
    EXPECT_TRUE(workflow.Create(WorkflowInputData(&engineContext, sites.searchWorkflow, criteria->Clone())));
    EXPECT_EQ(WorkflowExecutionContext::STEP_BEGIN, workflow.GetStep());
    // The criteria of a refused Create stay with the caller, so the test keeps this clone in a
    // unique_ptr, while the accepted one is handed over.
    std::unique_ptr<SearchCriteria> refused(criteria->Clone());
    EXPECT_FALSE(workflow.Create(WorkflowInputData(&engineContext, sites.searchWorkflow, refused.get())));
}

// The two commands list each other, but Succeed asks for no particular next command, so the run
// ends after the second instead of going round.
TEST_F(WorkflowRun, TwoCommandsTakeFiveSteps)
{
    AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA}, Succeed);
    AddCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML}, Succeed);
    Link();
    auto workflow = NewWorkflow();
    EXPECT_EQ(5, RunToEnd(*workflow));
    ASSERT_NE(nullptr, workflow->GetResult());
    EXPECT_EQ(ResultData::RESULT_OK, workflow->GetResult()->GetResult());
    // The id 7 is that of the fixture's criteria; it also appears in the "Criteria id:7" messages
    // further down.
    EXPECT_EQ(7u, workflow->GetResult()->GetSearchCriteria()->GetId());
    EXPECT_EQ(1, Created(COMMAND_TYPE_DOWNLOAD_HTML)[0]->runs);
    EXPECT_EQ(1, Created(COMMAND_TYPE_EXTRACT_CATALOG_DATA)[0]->runs);
}

TEST_F(WorkflowRun, AFailingCommandIsRepeatedAsItsSettingsSay)
{
    struct Case
    {
        bool repeated;
        int repeatNumbers;
        int runs;
    };
    // The number counts repeats after the first try: 3 gives 1 + 3 = 4 runs. With repeating
    // switched off, or with 0 repeats, the command runs just once.
    for (const Case& entry : {Case{true, 3, 4}, Case{false, 3, 1}, Case{true, 0, 1}})
    {
        SCOPED_TRACE(testing::Message() << entry.repeated << " " << entry.repeatNumbers);
        sites.searchWorkflow->GetCommands().Clear();
        CommandData* data = AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {}, Fail, entry.repeated, entry.repeatNumbers);
        std::unique_ptr<CommandData> owned(data);
        Link();
        auto workflow = NewWorkflow();
        RunToEnd(*workflow);
        // Commands of earlier rounds stay in the list, so the last one is the one made in this
        // round.
        EXPECT_EQ(entry.runs, Created(COMMAND_TYPE_DOWNLOAD_HTML).back()->runs);
        EXPECT_EQ(ResultData::RESULT_ERROR, workflow->GetResult()->GetResult());
        EXPECT_EQ("site answered 500", workflow->GetResult()->GetCommandError());
        // The order matters: the workflow goes first, then the definition drops its pointer, and
        // only then does `owned` free the data at the end of the round.
        workflow.reset();
        sites.searchWorkflow->GetCommands().Clear();
    }
}

// A repeat sees the inputs of the first try: the values and offers of the previous result
// go back to it when a try fails.
TEST_F(WorkflowRun, ARepeatSeesTheInputsOfTheFirstTryAndGoesOn)
{
    AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA},
               [](FakeCommand& command)
               {
                   // These three offers are what every later `offersSeen` entry counts.
                   for (size_t id = 1; id <= 3; ++id)
                       command.GetResult()->GetOutputData().Add(MakeOffer(id));
                   command.SetOutputValue("PageContent_0", new ClassValue(wxString("page")));
                   return Succeed(command);
               });
    std::vector<wxString> pagesSeen;
    AddCommand(
        COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML, COMMAND_TYPE_EXTRACT_PAGE_DATA},
        [&pagesSeen](FakeCommand& command)
        {
            const ClassValue* page = command.GetVariableValue("PageContent_0");
            pagesSeen.push_back(page ? page->GetText() : wxString("none"));
            // `runs` already includes the current run, so runs 1 and 2 fail and run 3 succeeds,
            // well within the 5 repeats allowed.
            if (command.runs < 3)
                return Fail(command);
            command.SetOutputValue("Parsed", new ClassValue(1));
            return Succeed(command);
        },
        true, 5);
    // This command succeeds only if "Parsed" has reached it, which ties the good end of the run to
    // the output of the third try.
    AddCommand(COMMAND_TYPE_EXTRACT_PAGE_DATA, 3, {COMMAND_TYPE_EXTRACT_CATALOG_DATA},
               [](FakeCommand& command) { return command.HasVariable("Parsed") && Succeed(command); });
    Link();
    auto workflow = NewWorkflow();
    RunToEnd(*workflow);
    EXPECT_EQ(ResultData::RESULT_OK, workflow->GetResult()->GetResult());
    FakeCommand* catalog = Created(COMMAND_TYPE_EXTRACT_CATALOG_DATA)[0];
    // One entry per run: had a failed try lost or doubled the offers, the second or third number
    // would differ from 3.
    EXPECT_EQ((std::vector<size_t>{3, 3, 3}), catalog->offersSeen);
    EXPECT_EQ((std::vector<wxString>{"page", "page", "page"}), pagesSeen);
    FakeCommand* detail = Created(COMMAND_TYPE_EXTRACT_PAGE_DATA)[0];
    EXPECT_EQ(1, detail->runs);
    // The catalog command adds no offers of its own, so the three seen here were passed on from
    // the download.
    EXPECT_EQ(std::vector<size_t>{3}, detail->offersSeen);
}

// A stop before the next command keeps what is known so far: a success stays a success, and a
// failure that still has repeats left becomes the final result.
TEST_F(WorkflowRun, StopEndsTheRunWithTheWaitingFailureOnly)
{
    struct Case
    {
        const char* name;
        FakeCommand::Behaviour behaviour;
        ResultData::ResultType result;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"between steps", Succeed, ResultData::RESULT_OK, ""},
        {"while a failure waits for its repeat", Fail, ResultData::RESULT_ERROR, "site answered 500"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        sites.searchWorkflow->GetCommands().Clear();
        std::unique_ptr<CommandData> first(
            AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA}, entry.behaviour, true, 3));
        std::unique_ptr<CommandData> second(
            AddCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML}, Succeed));
        Link();
        auto workflow = NewWorkflow();
        // After three steps the download has run and the catalog command has not been made yet,
        // which the check for an empty list below confirms.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(workflow->ExecuteCommands());
        EXPECT_TRUE(workflow->Stop());
        EXPECT_FALSE(workflow->ExecuteCommands());
        EXPECT_EQ(entry.result, workflow->GetResult()->GetResult());
        EXPECT_EQ(entry.error, workflow->GetResult()->GetCommandError());
        EXPECT_TRUE(Created(COMMAND_TYPE_EXTRACT_CATALOG_DATA).empty());
        EXPECT_TRUE(Created(COMMAND_TYPE_DOWNLOAD_HTML).back()->IsStopped());
        workflow.reset();
        // The list still points to commands of the finished round. Emptying it keeps the next
        // round's checks to its own commands.
        created.clear();
        sites.searchWorkflow->GetCommands().Clear();
    }
}

// Going back reuses the command object: one download command is made and it runs twice. The
// catalog command tells its two runs apart by `runs`; asking for the download each time would keep
// the chain going round.
TEST_F(WorkflowRun, AChainThatComesBackRunsTheSameCommandAgain)
{
    AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA}, Succeed);
    AddCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML},
               [](FakeCommand& command)
               {
                   // Back to the download for a second catalog page once, then done.
                   if (command.runs == 1)
                       command.SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, false);
                   else
                       command.SetResultOk();
                   return true;
               });
    Link();
    auto workflow = NewWorkflow();
    RunToEnd(*workflow);
    EXPECT_EQ(ResultData::RESULT_OK, workflow->GetResult()->GetResult());
    ASSERT_EQ(1u, Created(COMMAND_TYPE_DOWNLOAD_HTML).size());
    EXPECT_EQ(2, Created(COMMAND_TYPE_DOWNLOAD_HTML)[0]->runs);
    EXPECT_EQ(2, Created(COMMAND_TYPE_EXTRACT_CATALOG_DATA)[0]->runs);
}

TEST_F(WorkflowRun, ANextCommandThatIsNotThereEndsTheRunWell)
{
    AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {},
               [](FakeCommand& command)
               {
                   // The definition holds no command of this type with id 40. Asking for it counts
                   // as the end of the chain, not as an error.
                   command.SetResultOk(CommandTypeID(COMMAND_TYPE_EXTRACT_PAGE_DATA, 40));
                   return true;
               });
    Link();
    auto workflow = NewWorkflow();
    RunToEnd(*workflow);
    EXPECT_EQ(ResultData::RESULT_OK, workflow->GetResult()->GetResult());
}

// A command the definition holds but the program has no maker for (a process that never
// registered its site commands) fails the run, instead of ending it as a search that found
// nothing.
TEST_F(WorkflowRun, ACommandThatCannotBeMadeFailsItsRun)
{
    struct Case
    {
        const char* name;
        CommandType unknown;
        int downloads;
        const char* error;
    };
    // The error names the criteria, the command id and the numeric type. In the second case the
    // download has already run once when the failure comes.
    const std::vector<Case> cases = {
        {"the first", COMMAND_TYPE_DOWNLOAD_HTML, 0,
         "Criteria id:7 cannot run its command 1: no command of type 200 is known."},
        {"a later one", COMMAND_TYPE_EXTRACT_CATALOG_DATA, 1,
         "Criteria id:7 cannot run its command 2: no command of type 400 is known."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        sites.searchWorkflow->GetCommands().Clear();
        std::unique_ptr<CommandData> first(
            AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {COMMAND_TYPE_EXTRACT_CATALOG_DATA}, Succeed));
        std::unique_ptr<CommandData> second(
            AddCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 2, {COMMAND_TYPE_DOWNLOAD_HTML}, Succeed));
        Link();
        // Registering null takes the maker away while the definition still holds the command,
        // which is the state under test.
        WorkFlowFactory::RegisterCommand(entry.unknown, nullptr);
        LogCapture log;
        auto workflow = NewWorkflow();
        RunToEnd(*workflow);
        EXPECT_EQ(ResultData::RESULT_ERROR, workflow->GetResult()->GetResult());
        EXPECT_EQ(entry.error, workflow->GetResult()->GetCommandError());
        // Comparing the whole list shows that the error is logged exactly once, with the same text
        // as in the result.
        EXPECT_EQ((std::vector<wxString>{entry.error}), log.Texts(wxLOG_Error));
        const std::vector<FakeCommand*> downloads = Created(COMMAND_TYPE_DOWNLOAD_HTML);
        // The first case makes no download command, so element 0 is the one from the second case.
        EXPECT_EQ(entry.downloads, downloads.empty() ? 0 : downloads[0]->runs);
        workflow.reset();
        sites.searchWorkflow->GetCommands().Clear();
    }
}

// An exception counts as a failed try and is repeated like one: with one repeat allowed there are
// 1 + 1 = 2 runs and two equal log lines, while the result carries the text once.
TEST_F(WorkflowRun, ACommandThatThrowsFailsItsRun)
{
    // The return type has to be spelled out, because a lambda that only throws would otherwise
    // return void.
    const std::vector<std::pair<FakeCommand::Behaviour, const char*>> throwers = {
        {[](FakeCommand&) -> bool { throw Poco::NotFoundException("PageContent_0"); }, "Not found: PageContent_0"},
        {[](FakeCommand&) -> bool { throw std::bad_alloc(); }, "std::bad_alloc"},
    };
    for (const auto& [behaviour, text] : throwers)
    {
        SCOPED_TRACE(text);
        sites.searchWorkflow->GetCommands().Clear();
        std::unique_ptr<CommandData> data(AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {}, behaviour, true, 1));
        Link();
        LogCapture log;
        auto workflow = NewWorkflow();
        RunToEnd(*workflow);
        const wxString expected = wxString("Command 200 failed with an exception: ") + text;
        EXPECT_EQ(ResultData::RESULT_ERROR, workflow->GetResult()->GetResult());
        EXPECT_EQ(expected, workflow->GetResult()->GetCommandError());
        EXPECT_EQ(2, Created(COMMAND_TYPE_DOWNLOAD_HTML).back()->runs);
        EXPECT_EQ((std::vector<wxString>{expected, expected}), log.Texts());
        workflow.reset();
        sites.searchWorkflow->GetCommands().Clear();
    }
}

TEST_F(WorkflowRun, DefaultConstantsJoinTheDefinitionOnce)
{
    CommandData* download = AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {}, Succeed);
    auto* own = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
    own->SetValue(new ClassValue(4));
    own->SetStable(true);
    download->GetValuesHashMap()["PageNumbers"] = own;
    Link();
    // Holds the constant found in the first round, so that the second can compare addresses and
    // detect a replaced object, even one with an equal value.
    const ValueData* added = nullptr;
    for (int run = 0; run < 2; ++run)
    {
        auto workflow = NewWorkflow();
        RunToEnd(*workflow);
        const ValueDataStringHashMap& values = download->GetValuesHashMap();
        // The count must still be 8 after the second run; a run that added its defaults again
        // would raise it or replace existing entries.
        EXPECT_EQ(8u, values.size()) << "the eight constants of type 200, one of them the definition's own";
        EXPECT_EQ(own, values.Find("PageNumbers")) << "a value of the definition stays";
        const ValueData* deep = values.Find("DeepLevelOfSubPages");
        ASSERT_NE(nullptr, deep);
        EXPECT_TRUE(deep->IsStable());
        EXPECT_EQ(1, deep->GetValue()->GetInt());
        if (added)
        {
            EXPECT_EQ(added, deep) << "the second run finds the first run's constant";
        }
        added = deep;
        // Each round makes a new command, while the definition and its values are shared by both.
        FakeCommand* command = Created(COMMAND_TYPE_DOWNLOAD_HTML).back();
        EXPECT_EQ(4, command->GetConstValue("PageNumbers")->GetInt());
        EXPECT_EQ("", command->GlobalCmdValue("NextCatalogPageUrl")->GetText());
    }
}

TEST_F(WorkflowRun, BannedProxiesOnlyForSitesWithProxyCountries)
{
    CommandData* initial = AddCommand(COMMAND_TYPE_INITIAL, 1, {}, Succeed);
    initial->SetWebSiteIndex(2);
    Link();
    // Making the workflow is enough to set up the site values, so it is dropped unused. The site
    // has no proxy countries yet, and nothing may be added.
    NewWorkflow();
    EXPECT_EQ(nullptr, siteValues.GetValueData(2, "BannedProxies"));
    sites.site.Site()->SetProxyCountryIDs("7,49");
    NewWorkflow();
    const ValueData* banned = siteValues.GetValueData(2, "BannedProxies");
    ASSERT_NE(nullptr, banned);
    EXPECT_NE(nullptr, dynamic_cast<BannedProxy*>(banned->GetValue()->GetObject()));
    NewWorkflow();
    // The same address after a third workflow shows that the list is reused and not built again.
    EXPECT_EQ(banned, siteValues.GetValueData(2, "BannedProxies")) << "kept for the engine's lifetime";
}

// A lookup beyond the end returns null without growing the storage. Setting a value at index 1
// does grow it, to 2 entries for the indexes 0 and 1, and a stored null reads the same as a
// missing value.
TEST(SharedValues, ALookupAddsNothing)
{
    SharedData values;
    EXPECT_EQ(nullptr, values.GetValueData(3, "SessionCredantial"));
    EXPECT_EQ(0u, values.GetCount());
    values.SetValueData(1, "NextCatalogPageUrl", nullptr);
    EXPECT_EQ(2u, values.GetCount());
    EXPECT_EQ(nullptr, values.GetValueData(1, "NextCatalogPageUrl"));
}

} // namespace
} // namespace Dravnel::Test
