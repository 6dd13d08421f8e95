#include "data/parserscript/ParserCommand.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"
#include "data/parserscript/Procedure.h"
#include "data/parserscript/SwitchItemsArray.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

using Items = std::vector<std::string>;

wxArrayString ToArray(const Items& items)
{
    wxArrayString array;
    for (const std::string& item : items)
        array.Add(wxString::FromUTF8(item));
    return array;
}

Items ToItems(const wxArrayString& array)
{
    Items items;
    for (const wxString& item : array)
        items.push_back(item.utf8_string());
    return items;
}

/// A command read from its script form (keyword and arguments, end byte added).
std::unique_ptr<ParserCommand> ReadCommand(const std::string& text)
{
    const std::string terminated = text + "<";
    unsigned long length = 0;
    return ParserScriptHandler::GetCommand(terminated.c_str(), &length);
}

struct CommandCase
{
    const char* command;
    Items input;
    Items expected;
    const char* error = nullptr; ///< an error line the run must log, if any
};

void RunCommandCases(const std::vector<CommandCase>& cases)
{
    for (const CommandCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.command) + " over " + testing::PrintToString(c.input));
        std::unique_ptr<ParserCommand> command = ReadCommand(c.command);
        ASSERT_NE(nullptr, command);
        LogCapture log;
        EXPECT_EQ(c.expected, ToItems(command->Execute(ToArray(c.input))));
        if (c.error)
            EXPECT_EQ(std::vector<wxString>{wxString::FromUTF8(c.error)}, log.Texts());
        else
            EXPECT_TRUE(log.Texts().empty());
    }
}

} // namespace

TEST(ParserCommands, FindSplitAndReplace)
{
    RunCommandCases({
        {R"~(find=>"a+b")~", {"xaab yab", "q"}, {"aab", "ab"}},
        {R"~(find=>"\s*b\s*")~", {"a  b  c"}, {"b"}},
        {R"~(find=>"z*")~", {" abc "}, {" abc "}},
        {R"~(find=>"b*")~", {"bb x "}, {"bb", " x "}},
        {R"~(find=>"^a")~", {"aaa"}, {"a", "a", "a"}},
        {R"~(find=>"a")~", {"", "a"}, {"", "a"}},
        {R"~(split=>",")~", {" a , b ,c,"}, {"a", "b", "c"}},
        {R"~(split=>",")~", {",a"}, {"", "a"}},
        {R"~(split=>",")~", {"a, "}, {"a", ""}},
        {R"~(split=>",")~", {"  abc ", ""}, {"abc", ""}},
        {R"~(split=>"x*")~", {" a "}, {"a"}},
        {R"~(replace=>"\s+"," ")~", {"  a   b  "}, {"a b"}},
        {R"~(replace=>"(\w+)-(\w+)","\2 \1")~", {"left-right"}, {"right left"}},
        {R"~(replace=>"b","[&\0\x]")~", {"abcb"}, {"a[bbx]c[bbx]"}},
        {R"~(replace=>"(a)|(b)","<\1>")~", {"b"}, {"<>"}},
        {R"~(replace=>"^a","-")~", {"aaa"}, {"-aa"}},
        // After the first replacement "^" no longer matches where the search starts.
        {R"~(replace=>"^a|b","-")~", {"abab"}, {"--a-"}},
        {R"~(replace=>"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)","\10\\\1\&")~", {"abcdefghij"}, {"j\\a&"}},
        {R"~(replace=>"q","-")~", {" abc ", ""}, {"abc", ""}},
        {R"~(replace=>"x*","-")~",
         {"abc"},
         {""},
         "We have potential crash when execute ReplaceAll('abc','-') for ex x*"},
        {R"~(replace=>"b*","-")~",
         {"bbx"},
         {""},
         "We have potential crash when execute ReplaceAll('bbx','-') for ex b*"},
    });
}

TEST(ParserCommands, FilterConditionCombineAndSwitch)
{
    const char* cars = R"~(switch=>"bmw"-"BMW","vw"-"Volkswagen","Audi"-"A","opel"-"opel")~";
    RunCommandCases({
        {"filter=>even", {"a", "b", "c"}, {"a", "c"}},
        {"filter=>odd", {"a", "b", "c"}, {"b"}},
        {"filter=>2,0,2,5", {"a", "b", "c"}, {"c", "a", "c"}},
        {"filter=>0", {}, {}},
        {R"~(filter=>"SOLD")~", {"car sold", "new", ""}, {"car sold"}},
        {R"~(filter=>"x*")~", {"a", ""}, {"a", ""}},
        {R"~(condition=>"sold","1",0,"0")~", {"Car SOLD", "new", ""}, {"1", "0", "0"}},
        {R"~(condition=>"sold","1",1,"0")~", {"Car SOLD", "new"}, {"1", "new"}},
        {R"~(combine=>"; ",1)~", {"a", "", "b"}, {"a; b"}},
        {R"~(combine=>"; ",0)~", {"a", "", "b"}, {"a; ; b"}},
        {R"~(combine=>"; ",1)~", {"", ""}, {""}},
        {R"~(combine=>"; ",1)~", {" x "}, {" x "}},
        {R"~(combine=>"; ",1)~", {}, {}},
        {cars, {"Vw", "BMW", "Audi", "audi", "OPEL", ""}, {"Volkswagen", "BMW", "Audi", "audi", "OPEL", ""}},
    });
}

TEST(ParserCommands, PatternThatDoesNotCompileMatchesNothing)
{
    LogCapture log;
    RunCommandCases({
        {R"~(find=>"(")~", {"abc", ""}, {""}},
        {R"~(split=>"(")~", {" a,b "}, {"a,b"}},
        {R"~(replace=>"(","x")~", {" a(b "}, {"a(b"}},
        {R"~(filter=>"(")~", {"a", "("}, {}},
        {R"~(condition=>"(","t",0,"f")~", {"("}, {"f"}},
        {R"~(condition=>"(","t",1,"f")~", {"("}, {"("}},
    });
    EXPECT_TRUE(log.Contains("Invalid regex patern for Command."));
}

// The dialect is the toolkit's, run by PCRE2: "." and bracket expressions take line breaks,
// "^" and "$" hold only at the ends of the text, case is ignored. The later rows pin where
// PCRE2 answers otherwise than the Tcl-style engine the scripts were once written for.
TEST(ParserCommands, RegularExpressionDialect)
{
    LogCapture log;
    RunCommandCases({
        {R"~(find=>"a.b")~", {"xa\nb"}, {"a\nb"}},
        {R"~(find=>"a[^x]b")~", {"a\r\nb a\nb"}, {"a\nb"}},
        {R"~(find=>"^b")~", {"a\nb"}, {}},
        {R"~(find=>"a$")~", {"a\nb"}, {}},
        {R"~(find=>"b$")~", {"ab"}, {"b"}},
        {R"~(find=>"SOLD")~", {"car sold"}, {"sold"}},
        {"find=>\"\xd0\xbf\xd1\x80\xd0\xbe\xd0\xb4\xd0\xb0\xd0\xbd\"",
         {"\xd0\x9f\xd0\xa0\xd0\x9e\xd0\x94\xd0\x90\xd0\x9d"},
         {"\xd0\x9f\xd0\xa0\xd0\x9e\xd0\x94\xd0\x90\xd0\x9d"}},
        {R"~(find=>"\d{2,}")~", {"a1 b234"}, {"234"}},
        {R"~(find=>"[[:digit:]]+")~", {"a1 b234"}, {"1", "234"}},
        {R"~(find=>"\mfoo")~", {"afoo foo"}, {"foo"}},
        {R"~(find=>"foo\M")~", {"foox foo"}, {"foo"}},
        {R"~(find=>"\yfoo")~", {"afoo foo"}, {"foo"}},
        {R"~(find=>"(?:ab)+")~", {"xababx"}, {"abab"}},
        {R"~(find=>"x(?=y)")~", {"xz xy"}, {"x"}},
        // Differences: "$" also holds before a final line feed (Tcl: only at the very end).
        {R"~(find=>"b$")~", {"ab\n"}, {"b"}},
        // Alternation takes the first alternative that matches (Tcl: the longest match).
        {R"~(find=>"a|ab")~", {"abc"}, {"a"}},
        // Each quantifier keeps its own greediness (Tcl: the first one decides for the whole).
        {R"~(find=>"a.*?b.*")~", {"aXbYbZ"}, {"aXbYbZ"}},
        // \w and the POSIX classes are ASCII only (Tcl: every Unicode letter).
        {"find=>\"\\w+\"", {"\xd0\x9f\xd0\xa0\xd0\x9e x"}, {"x"}},
        {"find=>\"[[:alpha:]]+\"", {"\xd0\x9f\xd0\xa0\xd0\x9e x"}, {"x"}},
        // \b is a word boundary (Tcl: a backspace character).
        {R"~(find=>"\bfoo")~", {"afoo foo"}, {"foo"}},
        // Look-behind exists (Tcl: a syntax error).
        {R"~(find=>"(?<=a)b")~", {"cb ab"}, {"b"}},
    });
    // Collating elements are refused (Tcl accepts them).
    std::unique_ptr<ParserCommand> collating = ReadCommand(R"~(find=>"[[.hyphen.]]")~");
    EXPECT_TRUE(collating->GetPatern().empty());
}

TEST(ParserProcedure, PipelineDropsEmptyItemsOnlyAtTheEnd)
{
    unsigned long length = 0;
    std::unique_ptr<Procedure> splitThenFilter =
        ParserScriptHandler::GetProcedure("<\"P\">split=>\",\"\afilter=>0,1</\"P\">", &length);
    ASSERT_NE(nullptr, splitThenFilter);
    // The split's empty first piece still counts for the filter's positions.
    EXPECT_EQ(Items{"a"}, ToItems(splitThenFilter->Execute(",a,b")));

    std::unique_ptr<Procedure> empty = ParserScriptHandler::GetProcedure("<\"E\"></\"E\">", &length);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(Items{" t "}, ToItems(empty->Execute(" t ")));
    EXPECT_EQ(Items{}, ToItems(empty->Execute("")));

    std::unique_ptr<Procedure> nothing = ParserScriptHandler::GetProcedure("<\"N\">find=>\"q\"</\"N\">", &length);
    ASSERT_NE(nullptr, nothing);
    EXPECT_EQ(Items{}, ToItems(nothing->Execute("")));
    EXPECT_EQ(Items{}, ToItems(nothing->Execute("abc")));
    // The input list is not changed in place.
    const wxArrayString input = ToArray({"q1", "x"});
    EXPECT_EQ(Items{"q"}, ToItems(nothing->Execute(input)));
    EXPECT_EQ((Items{"q1", "x"}), ToItems(input));
}

TEST(ParserScript, ExecuteRunsEveryProcedureInOrder)
{
    std::unique_ptr<ParserScript> script(ParserScriptHandler::GetParserScript(
        "<PS \"1\"><\"A\">find=>\"\\d+\"</\"A\"><\"B\">find=>\"[a-z]+\"</\"B\"></PS>"));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ((Items{"12", "3", "ab"}), ToItems(script->Execute("12 ab 3")));
    LogCapture log;
    EXPECT_TRUE(script->Execute("").IsEmpty());
    EXPECT_EQ(std::vector<wxString>{"Text is empty for RenderScript::Execute."}, log.Texts());
}

TEST(ParserScript, CloneWorksAfterTheOriginalIsGone)
{
    const char* text = "<PS \"7\"><\"ALL\">split=>\";\"\afilter=>odd\afind=>\"[a-z]+ ?\\d*\"\areplace=>\"(\\w+) "
                       "(\\d+)\",\"\\2-\\1\"\acondition=>\"^\\d\",\"num\",1,\"\"\aswitch=>\"num\"-\"N\",\"x\"-\"y\""
                       "\acombine=>\"|\",1</\"ALL\"><\"BAD\">find=>\"(\"</\"BAD\"></PS>";
    const wxString input = "skip;ab 12;skip;X;skip;cd";
    LogCapture log;
    std::unique_ptr<ParserScript> original(ParserScriptHandler::GetParserScript(text));
    ASSERT_NE(nullptr, original);
    const Items expected = ToItems(original->GetProcedure("ALL")->Execute(input));
    EXPECT_EQ(Items{"N|y|cd"}, expected);

    std::unique_ptr<ParserScript> clone(original->Clone());
    original.reset();
    EXPECT_EQ("7", clone->GetVersion());
    EXPECT_EQ(expected, ToItems(clone->GetProcedure("ALL")->Execute(input)));
    EXPECT_TRUE(clone->GetProcedure("ALL")->GetString().empty());
    EXPECT_TRUE(clone->GetProcedure("BAD")->Execute("((").IsEmpty());
}

TEST(SwitchItemsArray, EqualKeysAreFoundByPositionAndKeptByCopies)
{
    SwitchItemsArray cases;
    cases.Add("b", "first");
    cases.Add("b", "second"); // goes before the equal key the search met
    cases.Add("a", "x");
    cases.Add("c", "y");
    EXPECT_EQ("second", cases.Item(1).value);
    EXPECT_EQ("first", cases.GetValue("b"));
    EXPECT_EQ("B", cases.GetValue("B"));
    const SwitchItemsArray copy(cases);
    EXPECT_EQ("first", copy.GetValue("b"));
    EXPECT_LT(StringCasesCmp("Z", "a"), 0);
}

// Each search copies the rest of the text, so a pattern that matches at every character
// of a long page would take hours; the command gives up past its bound instead.
TEST(ParserCommands, RegressionQuadraticSearchOfAHugePageIsBounded)
{
    std::unique_ptr<ParserCommand> everyCharacter = ReadCommand(R"~(find=>".")~");
    const size_t length = 60000;
    LogCapture log;
    const wxArrayString found = everyCharacter->Execute(ToArray({std::string(length, 'x')}));
    EXPECT_LT(found.size(), length);
    EXPECT_GT(found.size(), 10000u);
    EXPECT_TRUE(log.Contains("stopped: more than"));
}

// Every replacement used to have the engine check the whole rest of the text again: a
// page nested 100 000 tags deep took minutes. The tags now go in one reading of the text.
TEST(ParserCommands, RegressionReplacingTheTagsOfADeeplyNestedPage)
{
    std::unique_ptr<ParserCommand> tags = ReadCommand(R"~(replace=>"<[^>]*>","")~");
    std::string page;
    for (int i = 0; i < 100000; ++i)
        page += "<div class=\"level\">";
    page += "text";
    for (int i = 0; i < 100000; ++i)
        page += "</div>";
    LogCapture log;
    EXPECT_EQ(std::vector<std::string>{"text"}, ToItems(tags->Execute(ToArray({page}))));
    EXPECT_TRUE(log.Texts().empty());
}
