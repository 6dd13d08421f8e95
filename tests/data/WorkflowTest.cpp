/*
 * Checks how a workflow orders and links its commands, how values are cloned, what network
 * settings start with, and who keeps the commands one workflow takes from another. Commands are
 * heap objects handed to a workflow's list and read back by position. Linking is a step of its
 * own: the previous and next ids are filled by an explicit call once the commands are in the list.
 */
#include "contracts/CommandTypeID.h"
#include "contracts/ResultData.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/ValueData.h"
#include "data/WorkflowData.h"
#include "factory/WorkFlowFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Dravnel::Core;

namespace
{

// The name is derived from the number, so number 2 gives "command 2", which a later test uses to
// recognise the command. The compatible types are what linking goes by.
CommandData* MakeCommand(CommandType type, int number, std::initializer_list<CommandType> compatible)
{
    auto* command = new CommandData(type, number, wxString::Format("command %d", number), nullptr);
    for (CommandType other : compatible)
        command->GetCompatabilityTypes().Add(other);
    return command;
}

// Copying into a vector lets one EXPECT_EQ compare length, order and content, with an empty list
// equal to `{}`.
std::vector<CommandTypeID> Ids(const CommandTypeIds& ids)
{
    std::vector<CommandTypeID> result;
    for (size_t i = 0; i < ids.GetCount(); ++i)
        result.push_back(ids[i]);
    return result;
}

using IdList = std::vector<CommandTypeID>;

} // namespace

TEST(Workflow, CommandsAddedOutOfOrderAreHeldAndLinkedByNumber)
{
    WorkflowData workflow(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                          Priority::PRIORITY_TYPE_NORMAL, nullptr);
    CommandsData& commands = workflow.GetCommands();
    // Added as 3, 4, 1, 2, so the position check below passes only if the list sorts by number:
    // index 0 must hold command 1.
    commands.Add(MakeCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 3, {COMMAND_TYPE_DOWNLOAD_HTML}));
    commands.Add(MakeCommand(COMMAND_TYPE_EXTRACT_PAGE_DATA, 4, {}));
    commands.Add(MakeCommand(COMMAND_TYPE_INITIAL, 1, {COMMAND_TYPE_DOWNLOAD_HTML}));
    commands.Add(MakeCommand(COMMAND_TYPE_DOWNLOAD_HTML, 2, {COMMAND_TYPE_INITIAL, COMMAND_TYPE_EXTRACT_CATALOG_DATA}));
    ASSERT_EQ(4u, commands.GetCount());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int>(i + 1), commands[i]->GetNumber());

    // Comes after the last Add, when each command's neighbours are present.
    commands.FillPrevAndNextCommandIDs();

    const CommandTypeID initial(COMMAND_TYPE_INITIAL, 1), html(COMMAND_TYPE_DOWNLOAD_HTML, 2),
        catalog(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 3);
    // Commands 1 and 2 name each other's type, as do 2 and 3, so both pairs are linked in both
    // directions. Commands 3 and 4 are neighbours too, but neither names the other, so the chain
    // ends at 3 and command 4 stays alone.
    const struct
    {
        IdList previous, next;
    } expected[] = {{{}, {html}}, {{initial}, {catalog}}, {{html}, {}}, {{}, {}}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i].previous, Ids(commands[i]->GetPreviousCommandIds())) << "command " << i + 1;
        EXPECT_EQ(expected[i].next, Ids(commands[i]->GetNextCommandIds())) << "command " << i + 1;
    }
    EXPECT_EQ(html, commands[0]->GetNextCommandIds().Find(COMMAND_TYPE_DOWNLOAD_HTML));

    EXPECT_EQ(commands[2], commands.FindByTypeId(catalog));
    // Type and number must both match: there is a command 4, but it extracts page data.
    EXPECT_EQ(nullptr, commands.FindByTypeId(CommandTypeID(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 4)));
    EXPECT_EQ(nullptr, commands.FindByTypeId(CommandTypeID(COMMAND_TYPE_INITIAL, 7)));
}

TEST(Workflow, CommandTypeIdsFindGivesTheEmptyPairWhenMissing)
{
    CommandTypeIds ids;
    EXPECT_TRUE(ids.Find(COMMAND_TYPE_INITIAL).IsEmpty());
    ids.Add(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 5));
    ids.Add(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 6));
    // Two ids share this type; the one added first, number 5, is found.
    EXPECT_EQ(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 5), ids.Find(COMMAND_TYPE_DOWNLOAD_FILE));
    EXPECT_EQ(CommandTypeID::GetEmpty(), ids.Find(COMMAND_TYPE_DOWNLOAD_HTML));
    // A pair with no type but a number still differs from the empty pair.
    EXPECT_FALSE(CommandTypeID(COMMAND_TYPE_NONE, 1).IsEmpty());
}

TEST(Workflow, StableValuesAreSharedAndOthersCopied)
{
    Dravnel::Test::LogCapture log;
    ValueData stable(nullptr, ValueData::VALUE_CONSTANT);
    stable.SetValue(new ClassValue(wxString("read from the definition")));
    stable.SetStable(true);
    // Cloning a stable value returns the object itself, so the result must not be given an owner:
    // a unique_ptr as used below would delete a local variable.
    EXPECT_EQ(&stable, stable.Clone());
    EXPECT_EQ(std::vector<wxString>{"We do need call clone for stable variable;"}, log.Texts());

    // Cleared so that the last check covers only the two clones that follow.
    log.Clear();
    ValueData made(nullptr, ValueData::VALUE_WORKFLOW);
    made.SetValue(new ClassValue(42));
    std::unique_ptr<ValueData> copy(made.Clone());
    ASSERT_NE(&made, copy.get());
    ASSERT_NE(nullptr, copy->GetValue());
    // The held value is copied as well: two separate objects, each holding 42, so neither owner
    // can free the other's.
    EXPECT_NE(made.GetValue(), copy->GetValue());
    EXPECT_EQ(42, copy->GetValue()->GetInt());
    EXPECT_EQ(ValueData::VALUE_WORKFLOW, copy->GetType());
    EXPECT_FALSE(copy->IsStable());

    ValueData empty(nullptr, ValueData::VALUE_VARIABLE);
    std::unique_ptr<ValueData> emptyCopy(empty.Clone());
    EXPECT_EQ(nullptr, emptyCopy->GetValue());
    EXPECT_TRUE(log.Texts().empty());
}

TEST(Workflow, DefaultNetworkSettings)
{
    // Pins the values in force before any setter is called; a changed default has to be changed
    // here too.
    const NetworkSettings settings;
    EXPECT_EQ("POST", settings.GetHttpMethod());
    EXPECT_EQ("HTTP/1.1", settings.GetHttpVersion());
    EXPECT_EQ(10, settings.GetTimeout());
    EXPECT_FALSE(settings.GetKeepAlive());
    EXPECT_EQ(nullptr, settings.GetFormater());
}

TEST(Workflow, BorrowedCommandsOutliveTheBorrower)
{
    // Declared outside the block so that it is still alive when the child is destroyed.
    WorkflowData parent(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                        Priority::PRIORITY_TYPE_NORMAL, nullptr);
    parent.GetCommands().Add(MakeCommand(COMMAND_TYPE_INITIAL, 1, {}));
    parent.GetCommands().Add(MakeCommand(COMMAND_TYPE_DOWNLOAD_HTML, 2, {}));
    {
        WorkflowData other(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                           Priority::PRIORITY_TYPE_NORMAL, nullptr);
        WorkflowData child(WorkflowData::WORKFLOW_TYPE_REFRESH_ITEM, WorkflowData::WORKFLOW_ACTION_REFRESH_ITEM,
                           Priority::PRIORITY_TYPE_NORMAL, new NetworkSettings());
        // The child's own command stays with it and is deleted with it.
        child.GetCommands().Add(MakeCommand(COMMAND_TYPE_EXTRACT_PAGE_DATA, 3, {}));
        EXPECT_EQ(&child, child.CopyDataFromParent(&other));
        // The second copy replaces what the child held: the count is the parent's 2, not 3 with
        // the child's own command.
        EXPECT_EQ(&child, child.CopyDataFromParent(&parent));
        ASSERT_EQ(2u, child.GetCommands().GetCount());
        // The same pointers, not clones, so the borrowed flag has to keep the child from deleting
        // them.
        EXPECT_EQ(parent.GetCommands()[0], child.GetCommands()[0]);
        EXPECT_TRUE(child.IsCommandsBorrowed());
        // The type is not among the data taken over.
        EXPECT_EQ(WorkflowData::WORKFLOW_TYPE_REFRESH_ITEM, child.GetType());
    }
    ASSERT_EQ(2u, parent.GetCommands().GetCount());
    // Reading the name touches the command itself, after the child that borrowed it is gone.
    EXPECT_EQ("command 2", parent.GetCommands()[1]->GetName());
}

TEST(Workflow, FactoryIsOneInstanceWithDefaultsByType)
{
    WorkFlowFactory* factory = WorkFlowFactory::GetInstance();
    EXPECT_EQ(factory, WorkFlowFactory::GetInstance());
    // A type without defaults gives null, which callers have to expect.
    EXPECT_EQ(nullptr, factory->GetCommandDefaultValues(COMMAND_TYPE_NONE));
    EXPECT_NE(nullptr, factory->GetCommandDefaultValues(COMMAND_TYPE_EXTRACT_CATALOG_DATA));
    delete factory;

    ResultData result(ResultData::RESULT_ERROR);
    result.GetOutputValues()["page"] = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
    result.SetCommandError("failed");
    EXPECT_EQ(ResultData::RESULT_ERROR, result.GetResult());
}
