/*
 * Drives the protected operations of AbstractCommand directly, without running a workflow.
 * FakeCommand makes them public, and the fixture supplies a command definition, stores of shared
 * values and a receiver for progress reports. The checks sit in one table that runs in order on a
 * single fixture, so changes to the definition, the stores and the receiver's counts carry over to
 * later cases. Every case makes its own command with NewCommand, and may first fill a
 * CommandResultData to stand for the command before it.
 */
#include "factory/commands/AbstractCommand.h"

#include "EngineFixture.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Dravnel::Test
{
namespace
{

/// Records the progress figures and batches raised through the relay.
struct Receiver
{
    void OnSpeed(SpeedStatistic figure) { figures.push_back(figure); }
    // Counts the batch before deleting its offers; `offers` is a running total over the batches
    // received.
    void OnItems(CatalogItemsInformation batch)
    {
        offers += batch.GetCount();
        batch.DeleteOffers();
    }
    void OnItem(CatalogItemInformation) {}

    std::vector<SpeedStatistic> figures;
    size_t offers = 0;
};

// Sorted because a hash map gives its entries in no fixed order, so a case can compare with a
// plain alphabetical list.
std::vector<std::string> Names(const ValueDataStringHashMap& values)
{
    std::vector<std::string> names;
    for (const auto& entry : values)
        names.push_back(entry.first.ToStdString());
    std::sort(names.begin(), names.end());
    return names;
}

ValueData* Variable(const wxString& text)
{
    auto* value = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
    value->SetValue(new ClassValue(text));
    return value;
}

ValueData* Constant(int number)
{
    auto* value = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
    value->SetValue(new ClassValue(number));
    value->SetStable(true);
    return value;
}

/// One command of type 200 number 3 with previous (200, 1) and next (300, 5), (300, 7),
/// (400, 9), the definition's constant C = 1 and variable X = "definition".
class CommandFramework : public testing::Test
{
public:
    CommandFramework() : context(engine.engineContext, &runValues, nullptr)
    {
        data.reset(MakeCommandData(COMMAND_TYPE_DOWNLOAD_HTML, 3, {}));
        data->GetPreviousCommandIds().Add(CommandTypeID(COMMAND_TYPE_DOWNLOAD_HTML, 1));
        // The order of adding matters: 5 goes in before 7, and a later case expects both the
        // lookup by type and the default follower to give (300, 5).
        for (const auto& [type, number] :
             {std::pair(COMMAND_TYPE_DOWNLOAD_FILE, 5), std::pair(COMMAND_TYPE_DOWNLOAD_FILE, 7),
              std::pair(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 9)})
            data->GetNextCommandIds().Add(CommandTypeID(type, number));
        data->GetValuesHashMap()["C"] = Constant(1);
        ValueData* variable = Variable("definition");
        variable->SetStable(true);
        data->GetValuesHashMap()["X"] = variable;
        engine.statistic.Init(&receiver, &Receiver::OnSpeed);
        engine.statistic.Init(&receiver, &Receiver::OnItems, &Receiver::OnItem);
    }

    // No behaviour is passed, as the cases call single operations and never execute the command.
    // Cases that pass `previous` declare it before the command, so it outlives the command.
    std::unique_ptr<FakeCommand> NewCommand(CommandResultData* previous = nullptr)
    {
        auto command = std::make_unique<FakeCommand>(data.get(), nullptr);
        command->Create(CommandInputData(engine.criteria.get(), &context, data.get(), previous));
        return command;
    }

    // The context is built from `engine` and `runValues`, so both must stay declared above it:
    // members are constructed in declaration order.
    EngineFixture engine;
    SharedData runValues;
    WorkflowContext context;
    std::unique_ptr<CommandData> data;
    Receiver receiver;
};

struct CommandCase
{
    const char* name;
    std::function<void(CommandFramework&)> check;
};

TEST_F(CommandFramework, OperationsOfTheBase)
{
    const std::vector<CommandCase> cases = {
        {"transitions by name pattern and exact name",
         [](CommandFramework& f)
         {
             CommandResultData previous;
             for (const char* name : {"A_0", "A_12", "B_0", "A"})
                 previous.GetOutputValues()[name] = Variable(name);
             auto command = f.NewCommand(&previous);
             // The %d has to meet a number, of one digit or more: A_0 and A_12 pass, while B_0 has
             // another prefix and A has no number.
             command->TransitionVars(false, "A_%d");
             EXPECT_EQ((std::vector<std::string>{"A_0", "A_12"}), Names(command->GetResult()->GetOutputValues()));
             command->ClearResult();
             // With false the plain name A transfers nothing although a variable A exists; the
             // exact name needs true. The outputs were cleared first, or A_0 and A_12 would still
             // be there.
             command->TransitionVars(false, "A");
             EXPECT_TRUE(command->GetResult()->GetOutputValues().empty());
             command->TransitionVars(true, "A");
             command->TransitionConst("C");
             command->TransitionData(ValueData::VALUE_WORKFLOW, true, wxArrayString(1, "A"));
             const ValueDataStringHashMap& outputs = command->GetResult()->GetOutputValues();
             EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names(outputs));
             EXPECT_EQ(ValueData::VALUE_CONSTANT, outputs.Find("C")->GetType());
             // Copies, not the command's own values.
             EXPECT_NE(command->GetVariableValue("A"), outputs.Find("A")->GetValue());
         }},
        {"collect results of one success and two failures",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             command->EnsureThreadResults(3);
             // Slot 0 gets an output but no explicit success and still counts as one, because a
             // new slot starts without an error.
             command->SetThreadOutputValue(0, "kept", new ClassValue(1));
             command->SetThreadOutputValue(1, "dropped", new ClassValue(2));
             command->SetThreadResultError(1, "first failed");
             command->SetThreadResultError(2, 3, "page not found");
             // One good worker of three is enough for true. `dropped` is left out of the merged
             // outputs because worker 1 failed after setting it.
             EXPECT_TRUE(command->CollectResults());
             EXPECT_EQ(std::vector<std::string>{"kept"}, Names(command->GetResult()->GetOutputValues()));
             ArrayResultData& workers = command->GetResult()->GetThreadResults();
             // Collecting sets each worker's status back to OK and takes worker 0's values away,
             // but the error text and the message type can still be read.
             for (ResultData* worker : workers)
                 EXPECT_EQ(ResultData::RESULT_OK, worker->GetResult());
             EXPECT_TRUE(workers[0]->GetOutputValues().empty());
             EXPECT_EQ("first failed", workers[1]->GetCommandError());
             EXPECT_EQ(3, workers[2]->GetUserMessageType());
         }},
        {"collect results when all failed, and with none",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             // No workers means no failures, which counts as success.
             EXPECT_TRUE(command->CollectResults());
             command->EnsureThreadResults(3);
             for (size_t i = 0; i < 3; ++i)
                 command->SetThreadResultError(i, "failed");
             // Three failures out of three give false. The same call resets the statuses, so the
             // next one finds no errors and answers true.
             EXPECT_FALSE(command->CollectResults());
             EXPECT_TRUE(command->CollectResults()) << "the failures were reset";
         }},
        {"an error drops the outputs and keeps the next command",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             command->SetResultOk(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 7));
             command->SetOutputValue("page", new ClassValue(wxString("text")));
             // The capture starts after the successful result is set, so the last comparison
             // covers what SetResultError logs: its message, once.
             LogCapture log;
             command->SetResultError("page is gone");
             CommandResultData* result = command->GetResult();
             EXPECT_TRUE(result->GetOutputValues().empty());
             EXPECT_EQ(ResultData::RESULT_ERROR, result->GetResult());
             EXPECT_EQ("page is gone", result->GetCommandError());
             EXPECT_EQ(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 7), result->GetNextCommandId());
             EXPECT_EQ(std::vector<wxString>{"page is gone"}, log.Texts());
         }},
        {"followers and predecessors by type",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             // Two followers have type 300, numbers 5 and 7, and the first one added is returned.
             // A type with no follower gives -1.
             EXPECT_EQ(5, command->GetNextCommandNumber(COMMAND_TYPE_DOWNLOAD_FILE));
             EXPECT_EQ(-1, command->GetNextCommandNumber(COMMAND_TYPE_EXTRACT_PAGE_DATA));
             EXPECT_TRUE(command->HasNextCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA));
             EXPECT_FALSE(command->HasPreviousCommand(COMMAND_TYPE_INITIAL));
             EXPECT_FALSE(command->IsLastCommand());
             // Type 200 is not among the followers, so the id comes from the predecessors: (200,
             // 1).
             command->SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, false);
             EXPECT_EQ(CommandTypeID(COMMAND_TYPE_DOWNLOAD_HTML, 1), command->GetResult()->GetNextCommandId());
             // A type that is neither follower nor predecessor empties the next id; the (200, 1)
             // of the call before must not remain.
             command->SetResultOk(COMMAND_TYPE_INITIAL, false);
             EXPECT_TRUE(command->GetResult()->GetNextCommandId().IsEmpty());
             command->SetResultOk();
             EXPECT_EQ(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 5), command->GetResult()->GetNextCommandId());
         }},
        {"progress reports, none once stopped",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             // A negative byte count is still reported, but as 0, so the two calls give two
             // figures.
             command->UpdateProgressSpeed(-5);
             command->UpdateProgressMessages(4);
             ASSERT_EQ(2u, f.receiver.figures.size());
             EXPECT_EQ(0u, f.receiver.figures[0].bytes);
             EXPECT_EQ(4u, f.receiver.figures[1].items);
             command->GetResult()->GetOutputData().Add(MakeOffer(1));
             // Hands the offer in the result to OnItems. The total of 1 relies on no earlier case
             // having reported offers.
             command->UpdateFilterScreen(0);
             EXPECT_EQ(1u, f.receiver.offers);
             // After Stop the three reporting calls do nothing, so the counts stay at 2 figures
             // and 1 offer.
             command->Stop();
             command->UpdateProgressSpeed(7);
             command->UpdateProgressMessages(1);
             command->UpdateFilterScreen(0);
             EXPECT_EQ(2u, f.receiver.figures.size());
             EXPECT_EQ(1u, f.receiver.offers);
         }},
        {"a missing constant is logged and added nowhere",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             LogCapture log;
             EXPECT_EQ(nullptr, command->GetConstValue("Z"));
             // The number is put into the pattern first, giving DownloadFileUrl_3, and that is the
             // name logged. HasVariable asks for the same name without logging, so two texts are
             // expected in all.
             EXPECT_EQ(nullptr, command->GetVariableValue(3, "DownloadFileUrl_%d"));
             EXPECT_FALSE(command->HasVariable(3, "DownloadFileUrl_%d"));
             // The failed lookup of Z must not insert an entry, as operator[] on a map would.
             EXPECT_EQ((std::vector<std::string>{"C"}), Names(*command->GetConstants()));
             EXPECT_EQ((std::vector<wxString>{"Cannot find constant Z",
                                              "Cannot find variable: 'DownloadFileUrl_3' in command"}),
                       log.Texts());
         }},
        {"the previous result's variable wins over the definition's",
         [](CommandFramework& f)
         {
             auto alone = f.NewCommand();
             EXPECT_EQ("definition", alone->GetVariableValue("X")->GetText());
             EXPECT_EQ((std::vector<std::string>{"C"}), Names(*alone->GetConstants()));
             EXPECT_TRUE(alone->GetResult()->GetOutputData().IsEmpty());
             CommandResultData previous;
             previous.GetOutputValues()["X"] = Variable("previous");
             previous.GetOutputData().Add(MakeOffer(4));
             auto command = f.NewCommand(&previous);
             EXPECT_EQ("previous", command->GetVariableValue("X")->GetText());
             // The previous result's offer is already in the new command's result before it runs.
             EXPECT_EQ(1u, command->GetResult()->GetOutputData().GetCount());
             EXPECT_EQ(1, f.data->GetValuesHashMap().Find("C")->GetValue()->GetInt()) << "definition untouched";
         }},
        {"an empty entry is reported once when the values are cleared",
         [](CommandFramework& f)
         {
             auto command = f.NewCommand();
             (*command->GetConstants())["N"] = nullptr;
             LogCapture log;
             // A second Create on the same command clears the values loaded by the first, and
             // meets the null entry N there. It has to get past that entry and leave one warning.
             command->Create(CommandInputData(f.engine.criteria.get(), &f.context, f.data.get(), nullptr));
             EXPECT_EQ(std::vector<wxString>{"ClearConstAndVariable variable 'N' is null."}, log.Texts(wxLOG_Warning));
         }},
        {"shared values are read from the run's and the engine's stores",
         [](CommandFramework& f)
         {
             // Both indexes are set before the command is made and match the slots filled below: 2
             // in the run's store, 1 in the engine's.
             f.data->SetWorkflowIndex(2);
             f.data->SetWebSiteIndex(1);
             f.runValues.SetValueData(2, "NextCatalogPageUrl", Variable("run"));
             f.engine.siteValues.SetValueData(1, "BannedProxies", Variable("site"));
             auto command = f.NewCommand();
             EXPECT_EQ("run", command->GlobalCmdValue("NextCatalogPageUrl")->GetText());
             EXPECT_EQ("site", command->GlobalWorkflowValue("BannedProxies")->GetText());
             // Each lookup stays in its own store and does not fall back to the other, so swapping
             // the names gives null.
             EXPECT_EQ(nullptr, command->GlobalCmdValue("BannedProxies"));
             EXPECT_EQ(nullptr, command->GlobalWorkflowValue("NextCatalogPageUrl"));
         }},
    };
    // A failed ASSERT inside a check leaves that lambda only, so the remaining cases still run;
    // the trace adds the case's name to the failure message.
    for (const CommandCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        entry.check(*this);
    }
}

} // namespace
} // namespace Dravnel::Test
