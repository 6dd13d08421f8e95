/*
 * Checks the default values that WorkFlowFactory holds for each command type, the making of
 * commands through registered creators, and whether the demo sites agree with those defaults.
 * Snapshot flattens the defaults into a plain map, so that the tables of two factory instances can
 * be compared. The factory is a single instance reached through GetInstance; two of the tests
 * delete it when they are done, and the next GetInstance call has to build it anew.
 */
#include "factory/WorkFlowFactory.h"

#include "EngineFixture.h"
#include "core/handlers/Handlers.h"
#include "data/WebSite.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <wx/regex.h>

namespace Dravnel::Test
{
namespace
{

// Snapshot covers these types only, and it dereferences the defaults of each, so a type without a
// default table must not be listed here.
const CommandType TYPES[] = {COMMAND_TYPE_INITIAL, COMMAND_TYPE_DOWNLOAD_HTML, COMMAND_TYPE_DOWNLOAD_FILE,
                             COMMAND_TYPE_EXTRACT_CATALOG_DATA, COMMAND_TYPE_EXTRACT_PAGE_DATA};

/// Every default as (type, name) -> (scope, value type, text of the value).
using Table = std::map<std::pair<int, std::string>, std::tuple<int, int, std::string>>;

// An object is recorded just as the word "object", so comparing two snapshots does not look inside
// it. The table holds numbers and copied strings, no pointers, and therefore stays valid after its
// factory is deleted.
Table Snapshot(const WorkFlowFactory& factory)
{
    Table table;
    for (CommandType type : TYPES)
        for (const auto& [name, value] : *factory.GetCommandDefaultValues(type))
        {
            const ClassValue* content = value->GetValue();
            table[{type, name.ToStdString()}] = {value->GetType(), content->GetType(),
                                                 content->GetObject() ? "object" : content->GetString().ToStdString()};
        }
    return table;
}

TEST(CommandFactory, DefaultValuesPerType)
{
    WorkFlowFactory* factory = WorkFlowFactory::GetInstance();
    EXPECT_EQ(nullptr, factory->GetCommandDefaultValues(COMMAND_TYPE_NONE));
    EXPECT_EQ(nullptr, factory->GetCommandDefaultValues(static_cast<CommandType>(999)));
    const std::map<CommandType, size_t> counts = {{COMMAND_TYPE_INITIAL, 8},
                                                  {COMMAND_TYPE_DOWNLOAD_HTML, 10},
                                                  {COMMAND_TYPE_DOWNLOAD_FILE, 8},
                                                  {COMMAND_TYPE_EXTRACT_CATALOG_DATA, 16},
                                                  {COMMAND_TYPE_EXTRACT_PAGE_DATA, 12}};
    for (const auto& [type, count] : counts)
        EXPECT_EQ(count, factory->GetCommandDefaultValues(type)->size()) << type;

    const Table first = Snapshot(*factory);
    // The keys use the numeric command type, such as 400 for COMMAND_TYPE_EXTRACT_CATALOG_DATA. A
    // missing entry makes at() throw, which fails the test.
    EXPECT_EQ(std::make_tuple(3, 12, std::string("object")), first.at({1, "BannedProxies"}));
    EXPECT_EQ(std::make_tuple(0, 1, std::string("20")), first.at({1, "ExpiredSessionTimeInMin"}));
    EXPECT_EQ(std::make_tuple(2, 4, std::string("")), first.at({400, "CatalogPageNumber"}));
    EXPECT_EQ(std::make_tuple(0, 1, std::string("51")), first.at({500, "MaxErrorsItemsParsing"}));
    EXPECT_EQ(std::make_tuple(0, 9, std::string("")), first.at({300, "ParserScript"}));
    const ClassValue* ids =
        factory->GetCommandDefaultValues(COMMAND_TYPE_EXTRACT_CATALOG_DATA)->Find("ContentParamsUIDs")->GetValue();
    // The default is an empty list, not a missing one, so the pointer is checked before the count.
    ASSERT_NE(nullptr, ids->GetIds());
    EXPECT_EQ(0u, ids->GetIds()->GetCount());

    // After the delete, GetInstance must return a newly built factory with the same defaults, not
    // the old pointer.
    delete factory;
    WorkFlowFactory* again = WorkFlowFactory::GetInstance();
    EXPECT_EQ(first, Snapshot(*again));
    delete again;
}

TEST(CommandFactory, MakesCommandsThroughRegisteredCreators)
{
    EngineFixture engine;
    // Only the file download gets a creator here. The page data type is a known one with defaults,
    // yet GetCommand is expected to return null for it, just as for the unlisted type 2.
    engine.SetBehaviour(COMMAND_TYPE_DOWNLOAD_FILE, nullptr);
    WorkFlowFactory* factory = WorkFlowFactory::GetInstance();
    std::unique_ptr<CommandData> file(MakeCommandData(COMMAND_TYPE_DOWNLOAD_FILE, 1, {}));
    std::unique_ptr<CommandData> unknown(MakeCommandData(static_cast<CommandType>(2), 2, {}));
    std::unique_ptr<CommandData> detail(MakeCommandData(COMMAND_TYPE_EXTRACT_PAGE_DATA, 3, {}));
    std::unique_ptr<ICommand> command(factory->GetCommand(file.get()));
    ASSERT_NE(nullptr, dynamic_cast<FakeCommand*>(command.get()));
    EXPECT_EQ(file.get(), command->GetCommandData());
    // The pointers are compared: the command refers to the factory's own table and does not hold a
    // copy.
    EXPECT_EQ(factory->GetCommandDefaultValues(COMMAND_TYPE_DOWNLOAD_FILE), command->GetDefaultValues());
    EXPECT_EQ(nullptr, factory->GetCommand(unknown.get()));
    EXPECT_EQ(nullptr, factory->GetCommand(detail.get()));
    std::unique_ptr<IWorkflow> workflow(factory->CreateWorkflow());
    EXPECT_NE(nullptr, dynamic_cast<Workflow*>(workflow.get()));
}

// Binary mode keeps the bytes of the file unchanged. A file that cannot be opened gives an empty
// string.
std::string Demo(const std::string& name)
{
    std::ifstream in(std::string(DRAVNEL_TEST_DATA_DIR "/sitedef/demo/") + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The site reader types each command value after the default of its name; only names that
// have no default may be reported as missing.
TEST(CommandFactory, TheDemoSitesMissOnlyNamesWithoutDefaults)
{
    WorkFlowFactory* factory = WorkFlowFactory::GetInstance();
    LogCapture log;
    Handlers reader;
    std::unique_ptr<WebSite> global(reader.GetWebSite(Demo("global.site").c_str(), 0));
    std::unique_ptr<WebSite> classifieds(reader.GetWebSite(Demo("classifieds.site").c_str(), 2));
    ASSERT_NE(nullptr, global);
    ASSERT_NE(nullptr, classifieds);
    // Group 1 is the value name and group 2 the numeric command type. A line that names
    // 'CatalogPageNumber' for command 400 would fail the test, because that default exists.
    wxRegEx missing("^Cannot find default value '([^']*)' in WorkFlowFactory for command ([0-9]+)$");
    for (const wxString& line : log.Texts())
    {
        // The reader may log other things as well; only reports of missing defaults are judged
        // here.
        if (!missing.Matches(line))
            continue;
        long type = 0;
        missing.GetMatch(line, 2).ToLong(&type);
        const ValueDataStringHashMap* defaults = factory->GetCommandDefaultValues(static_cast<CommandType>(type));
        // A report is also justified when the command type has no default table at all.
        EXPECT_TRUE(!defaults || !defaults->Find(missing.GetMatch(line, 1))) << line;
    }
    EXPECT_FALSE(log.Contains("It was try to change type but it is failed."));
    classifieds.reset();
    delete factory;
}

} // namespace
} // namespace Dravnel::Test
