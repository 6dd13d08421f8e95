/*
 * Checks that an options map in XML is read into a tree of groups, items and merges, and that the
 * tree can be turned back into XML nodes. The valid and invalid fixtures are listed from their
 * folders; each is read through Read and compared with a text file beside it, which holds either a
 * dump of the tree or the expected log. Reading needs a filled settings store, because a merge
 * resolves its field there by pointer, so SetUp fills the one shared store before each test and
 * TearDown deletes it.
 */
#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/MapItem.h"
#include "configuration/MapMerge.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Configuration;
using Dravnel::Test::LogCapture;

namespace
{

// Put in front of the xrc paths of the fixture maps: the writer test expects
// "/res/rc/general.xrc".
const wxString resourcesDir = "/res";

// The lines come without their line ends, and a newline at the end of the file adds no empty line.
// A file that cannot be opened gives no lines.
std::vector<wxString> ReadLines(const wxString& path)
{
    std::vector<wxString> lines;
    std::ifstream in(path.utf8_string());
    for (std::string line; std::getline(in, line);)
        lines.push_back(wxString::FromUTF8(line));
    return lines;
}

// Names without folder and extension, so that a test can add ".xml", ".tree" or ".log" to the same
// name. This runs while the suites are being set up, before any SetUp, so it must not need the
// settings store.
std::vector<std::string> FixtureNames(const wxString& folder)
{
    std::vector<std::string> names;
    wxDir dir(wxString(DRAVNEL_TEST_DATA_DIR) + "/mapping/" + folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.xml"); more; more = dir.GetNext(&name))
        names.push_back(wxFileName(name).GetName().utf8_string());
    return names;
}

// The store's own name of a field, found by pointer, to show which field a merge resolved to.
wxString FieldName(FieldInfo* field)
{
    // Fields are told apart by address, so two fields with equal values are not mixed up.
    for (const auto& [className, info] : Settings::GetInstance()->GetHash())
        for (const auto& [fieldName, candidate] : info->GetHash())
            if (candidate == field)
                return className + "/" + fieldName;
    // A field that is not in the store shows up in the dump as "?" and so fails the comparison.
    return "?";
}

// Walks the tree depth first, in the order of each group's array. A nested group and an item are
// indented two spaces more than their group, a merge four: below the root that is two, two and
// four. The ".tree" files hold exactly this text, so a change of format here changes all of them.
void Dump(MapGroup* group, const wxString& indent, std::vector<wxString>& lines)
{
    lines.push_back(wxString::Format("%sgroup \"%s\" image %d", indent, group->GetName(), group->GetImage()));
    for (MapPart* part : group->GetArray())
    {
        if (!part->IsItem())
        {
            Dump(part->GetGroup(), indent + "  ", lines);
            continue;
        }
        MapItem* item = part->GetItem();
        lines.push_back(wxString::Format("%s  item \"%s\" title \"%s\" xrc \"%s\" image %d", indent, item->GetName(),
                                         item->GetTitle(), item->GetXrc(), item->GetImage()));
        for (MapMerge* merge : item->GetMapMergeArray())
            lines.push_back(wxString::Format("%s    merge \"%s\" ctrl \"%s\" field %s", indent,
                                             merge->GetFullFieldName(), merge->GetCtrlName(),
                                             FieldName(merge->GetField())));
    }
}

class OptionsMap : public testing::Test
{
protected:
    void SetUp() override
    {
        // The store starts empty after the last test's TearDown; the defaults supply the fields
        // that the maps bind.
        SettingsFile::CompleteFromDefault(Settings::GetInstance());
        auto* test = new ConfigurationClassInfo();
        // A full field name joins class and field with a dot, as in "Model.DataFilesPath". This
        // field has a dot of its own, so its full name "Test.dotted.name" has two.
        test->AddField("dotted.name", new FieldInfo(wxVariant(1L)));
        Settings::GetInstance()->AddClass("Test", test);
    }
    // A test's map is a local of the test body and is gone by now, so no merge outlives the fields
    // it points to.
    void TearDown() override { delete Settings::GetInstance(); }

    // Gives null both for a file that does not load as XML and for a map that is rejected. The
    // document is destroyed on return, so the map must not point into its nodes.
    static std::unique_ptr<MapGroup> Read(const wxString& path, const wxString& resources = resourcesDir)
    {
        wxXmlDocument document;
        if (!document.Load(path, "UTF-8"))
            return nullptr;
        return std::unique_ptr<MapGroup>(
            MapGroupHendler::CreateMapGroup(document.GetRoot(), Settings::GetInstance(), resources));
    }
    static wxString Fixture(const wxString& folder, const std::string& name)
    {
        return wxString(DRAVNEL_TEST_DATA_DIR) + "/mapping/" + folder + "/" + wxString::FromUTF8(name);
    }
};

// A type of its own for each folder, because a parameterized suite is instantiated by its fixture
// class.
class ValidOptionsMap : public OptionsMap, public testing::WithParamInterface<std::string>
{
};

class InvalidOptionsMap : public OptionsMap, public testing::WithParamInterface<std::string>
{
};

} // namespace

// Every file of tests/data/mapping/valid reads without an error into the tree of its ".tree" file.
TEST_P(ValidOptionsMap, ReadsIntoTheExpectedTree)
{
    // Capturing starts after SetUp, so messages from filling the store do not count.
    LogCapture log;
    std::unique_ptr<MapGroup> group = Read(Fixture("valid", GetParam() + ".xml"));
    ASSERT_TRUE(group);
    std::vector<wxString> lines;
    Dump(group.get(), "", lines);
    EXPECT_EQ(ReadLines(Fixture("valid", GetParam() + ".tree")), lines);
    EXPECT_TRUE(log.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ValidOptionsMap, testing::ValuesIn(FixtureNames("valid")));

// Every file of tests/data/mapping/invalid voids the whole map, logging the lines of its
// ".log" file from the innermost element outwards.
TEST_P(InvalidOptionsMap, IsRejectedWithTheMessageChain)
{
    LogCapture log;
    EXPECT_FALSE(Read(Fixture("invalid", GetParam() + ".xml")));
    // The whole log is compared, so a missing, additional or reordered message fails the test.
    EXPECT_EQ(ReadLines(Fixture("invalid", GetParam() + ".log")), log.Texts());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InvalidOptionsMap, testing::ValuesIn(FixtureNames("invalid")));

TEST_F(OptionsMap, NoRootElementGivesNoMapAndNoMessage)
{
    LogCapture log;
    // A null root is refused silently, unlike a faulty element, which logs its chain of messages.
    EXPECT_EQ(nullptr, MapGroupHendler::CreateMapGroup(nullptr, Settings::GetInstance(), resourcesDir));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(OptionsMap, OneFieldBoundTwiceIsOneFieldOfTheStore)
{
    std::unique_ptr<MapGroup> group = Read(Fixture("valid", "nested.xml"));
    ASSERT_TRUE(group);
    MapGroup* level1 = group->GetArray()[1]->GetGroup();
    // The indices follow the shape of nested.xml: two more groups below the first part of level1,
    // then the item. A change to that fixture must be followed here.
    MapItem* deep = level1->GetArray()[0]->GetGroup()->GetArray()[0]->GetGroup()->GetArray()[0]->GetItem();
    MapItem* language = level1->GetArray()[1]->GetItem();
    ASSERT_TRUE(deep && language);
    FieldInfo* currency = Settings::GetInstance()->GetField("MeasureUI", "Currency");
    // Equal pointers show that both merges refer to the store's own field and not to copies, so a
    // value set through one is seen by the other.
    EXPECT_EQ(currency, deep->GetMapMergeArray()[0]->GetField());
    EXPECT_EQ(currency, language->GetMapMergeArray()[0]->GetField());
}

TEST_F(OptionsMap, WriterGivesTheElementsAsHeld)
{
    std::unique_ptr<MapGroup> group = Read(Fixture("valid", "nested.xml"));
    ASSERT_TRUE(group);
    // The root owns its children, so the plain node pointers below are valid only while it lives.
    std::unique_ptr<wxXmlNode> root(MapGroupHendler::CreateNode(group.get()));
    EXPECT_EQ("group", root->GetName());
    EXPECT_EQ("Options", root->GetAttribute("name"));
    EXPECT_FALSE(root->HasAttribute("image"));

    wxXmlNode* item = root->GetChildren();
    ASSERT_TRUE(item);
    EXPECT_EQ("item", item->GetName());
    EXPECT_EQ("General settings", item->GetAttribute("title"));
    // The path is written as the item holds it, with the resources folder already in front.
    EXPECT_EQ("/res/rc/general.xrc", item->GetAttribute("xrc"));
    EXPECT_FALSE(item->HasAttribute("image"));
    wxXmlNode* merge = item->GetChildren();
    ASSERT_TRUE(merge && merge->GetChildren() && merge->GetChildren()->GetNext());
    EXPECT_EQ("field", merge->GetChildren()->GetName());
    EXPECT_EQ("Model.DataFilesPath", merge->GetChildren()->GetAttribute("name"));
    EXPECT_EQ("ctrl", merge->GetChildren()->GetNext()->GetName());
    EXPECT_EQ("DataFilesPath", merge->GetChildren()->GetNext()->GetAttribute("name"));
    // A merge has exactly two children, the field first and the control second.
    EXPECT_EQ(nullptr, merge->GetChildren()->GetNext()->GetNext());

    ASSERT_TRUE(item->GetNext());
    EXPECT_EQ("group", item->GetNext()->GetName());
    EXPECT_EQ("Level 1", item->GetNext()->GetAttribute("name"));
}

// The program's own map binds only fields the built-in default settings hold.
TEST_F(OptionsMap, ProgramMapReadsAgainstTheBuiltInDefaults)
{
    LogCapture log;
    std::unique_ptr<MapGroup> group = Read(wxString(DRAVNEL_RC_DIR) + "/mapping.xml", DRAVNEL_SOURCE_DIR);
    ASSERT_TRUE(group);
    EXPECT_TRUE(log.Texts().empty());
    std::vector<wxString> pages;
    for (MapPart* part : group->GetArray())
    {
        // The program's map is flat: each part directly below the root is an item.
        ASSERT_TRUE(part->IsItem());
        MapItem* item = part->GetItem();
        pages.push_back(item->GetName());
        // The image number of a page is its position, counted from 0: "General" has 0 and
        // "Account", the fifth, has 4. Inserting a page therefore shifts the numbers after it as
        // well as the list below.
        EXPECT_EQ(static_cast<int>(pages.size()) - 1, item->GetImage());
        EXPECT_TRUE(item->GetXrc().StartsWith(wxString(DRAVNEL_RC_DIR) + "/")) << item->GetXrc();
        EXPECT_FALSE(item->GetMapMergeArray().empty());
    }
    EXPECT_EQ((std::vector<wxString>{"General", "Search", "Language", "CallNotifications", "Account"}), pages);
}
