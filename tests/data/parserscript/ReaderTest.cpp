/*
 * Feeds script texts to the parser and checks what comes back: the script object, its procedures,
 * the logged lines and the lengths the piece readers report. Faulty scripts are read from fixture
 * files, one test per file, and compared with an expected log beside each. Accepted scripts stand
 * mostly inline and are also run, so a case passes only when the parsed commands turn its input
 * into the expected items. Log checks rely on the capture being created before the parser is
 * called.
 */
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"
#include "data/parserscript/Procedure.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

// The macro must expand to a string literal, because it is joined to the literal after it.
const wxString kFixtures = DRAVNEL_TEST_DATA_DIR "/parserscript";

std::string ReadBytes(const wxString& path)
{
    // Binary mode keeps line ends as stored, and the worked example searches its script for
    // "\r\n". A file that cannot be opened gives an empty string.
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Expected log lines: one message a line, "\a", "\n" and "\\" written as escapes.
std::vector<wxString> ReadExpectedLog(const wxString& path)
{
    // A final newline adds no extra entry, and an empty file gives an empty list, meaning no
    // message is expected.
    std::vector<wxString> lines;
    std::istringstream in(ReadBytes(path));
    std::string line;
    while (std::getline(in, line))
    {
        std::string text;
        for (size_t i = 0; i < line.size(); ++i)
        {
            // A backslash that ends the line has nothing to escape and is kept as it is.
            if (line[i] == '\\' && i + 1 < line.size())
            {
                // Advancing i here consumes the escaped character, so in the three characters \\a
                // the second backslash cannot start another escape: the result is a backslash
                // followed by a plain "a".
                const char escaped = line[++i];
                text += escaped == 'a' ? '\a' : escaped == 'n' ? '\n' : escaped;
            }
            else
                text += line[i];
        }
        lines.push_back(wxString::FromUTF8(text));
    }
    return lines;
}

// Listed before wx is initialised (test instantiation), so without wx.
std::vector<std::string> MalformedCases()
{
    std::vector<std::string> names;
    // Iterating throws if the directory does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(DRAVNEL_TEST_DATA_DIR "/parserscript/malformed"))
    {
        if (entry.path().extension() == ".ps")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting gives the tests the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Lets EXPECT_EQ compare size, order and content of a result in one step.
std::vector<wxString> ToVector(const wxArrayString& items) { return std::vector<wxString>(items.begin(), items.end()); }

} // namespace

// The parameter is a fixture's file name without extension.
class MalformedScript : public testing::TestWithParam<std::string>
{
};

// Each file under malformed/ is a faulty script served as bytes; the .log next to it holds
// the error lines it must produce, innermost first.
TEST_P(MalformedScript, IsRejectedWithItsMessageChain)
{
    const wxString base = kFixtures + "/malformed/" + GetParam();
    const std::string script = ReadBytes(base + ".ps");
    LogCapture log;
    std::unique_ptr<ParserScript> parsed(ParserScriptHandler::GetParserScript(script.c_str()));
    EXPECT_EQ(nullptr, parsed);
    // The whole list is compared, so a missing, additional or reordered message fails the test.
    EXPECT_EQ(ReadExpectedLog(base + ".log"), log.Texts());
}

// The file stem becomes the test's name, so googletest requires it to consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, MalformedScript, testing::ValuesIn(MalformedCases()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// Lost fixtures would merely shrink the parameterized suite; this lower limit turns the loss into
// a failure.
TEST(ParserScriptReader, FixturesArePresent) { EXPECT_GE(MalformedCases().size(), 30u); }

TEST(ParserScriptReader, WorkedExampleReadsAndRuns)
{
    const std::string text = ReadBytes(kFixtures + "/example.ps");
    LogCapture log;
    std::unique_ptr<ParserScript> script(ParserScriptHandler::GetParserScript(text.c_str()));
    ASSERT_NE(nullptr, script);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ("2.0", script->GetVersion());
    const Procedure* address = script->GetProcedure("PS_GET_ADDRESS");
    ASSERT_NE(nullptr, address);
    EXPECT_EQ(2u, address->GetCommandCount());
    // The procedure returns its own source text, tags included. The expected part is cut from the
    // script, from the opening tag up to the line break before </PS>, so the fixture needs CRLF
    // there and this procedure last.
    EXPECT_EQ(wxString::FromUTF8(text.substr(text.find("<\"PS_GET"), text.find("\r\n</PS>") - text.find("<\"PS_GET"))),
              address->GetString());

    const wxString page = "<html><body><div class=\"name\">Golf</div>\n"
                          "<DIV CLASS=\"addr\"><b>Berlin</b>,\n <i>Mitte</i> </div><div class=\"addr\">x</div></body>";
    // The upper-case DIV is found too, tags and the outer blank are gone, but the line break
    // inside the address stays.
    EXPECT_EQ(std::vector<wxString>({"Berlin,\n Mitte", "x"}), ToVector(address->Execute(page)));
    // No match gives an empty list, not the unchanged input.
    EXPECT_TRUE(ToVector(address->Execute("<p>no address</p>")).empty());
}

TEST(ParserScriptReader, AcceptedForms)
{
    // Item numbers count from 0: on "a,b,c,d,e,f" the list 1,3,5 keeps b, d and f, and on "a,b,c"
    // odd keeps b while even keeps a and c. For a condition whose pattern is absent, as "sold" is
    // in "new", number 1 returns "new" itself and number 0 returns the last argument, "no".
    const struct
    {
        const char* what;
        const char* script;
        // Looked up as written in the script: doubled quotes in a name stay doubled, whereas in an
        // argument they stand for one quote.
        const char* procedure;
        const char* input;
        // UTF-8, converted before the comparison, in the order the procedure returns them.
        std::vector<const char*> expected;
    } cases[] = {
        {"blanks before the tag, no blank before the version, anything after the closing tag",
         " \r\n\t<PS\"any version\"><\"P\">find=>\"b+\"</\"P\"></PS>garbage\x01\"",
         "P",
         "abbb",
         {"bbb"}},
        {"a procedure without commands", "<PS \"1\"><\"E\"></\"E\"></PS>", "E", "x y", {"x y"}},
        {"end byte after the last command, then blanks",
         "<PS \"1\"><\"P\">find=>\"b+\"\a \n</\"P\">\n</PS>",
         "P",
         "abb",
         {"bb"}},
        {"blanks between commands",
         "<PS \"1\"><\"P\">split=>\",\"\a\n\t filter=>odd</\"P\"></PS>",
         "P",
         "a,b,c",
         {"b"}},
        {"doubled quotes in an argument and in a name",
         "<PS \"1\"><\"A\"\"B\">find=>\"x\"\"y\"</\"A\"\"B\"></PS>",
         "A\"\"B",
         "ax\"yb",
         {"x\"y"}},
        {"index list with blanks",
         "<PS \"1\"><\"P\">split=>\",\"\afilter=>1, 3 ,5</\"P\"></PS>",
         "P",
         "a,b,c,d,e,f",
         {"b", "d", "f"}},
        {"filter word even", "<PS \"1\"><\"P\">split=>\",\"\afilter=> even \a</\"P\"></PS>", "P", "a,b,c", {"a", "c"}},
        {"condition number 1 leaves the input",
         "<PS \"1\"><\"P\">condition=>\"sold\",\"yes\",1,\"no\"</\"P\"></PS>",
         "P",
         "new",
         {"new"}},
        {"condition with two commas reads the number 0",
         "<PS \"1\"><\"P\">condition=>\"sold\",\"yes\",,\"no\"</\"P\"></PS>",
         "P",
         "new",
         {"no"}},
        {"combine skipping empty items",
         "<PS \"1\"><\"P\">split=>\",\"\acombine=>\"; \",1\a</\"P\"></PS>",
         "P",
         "a,,b",
         {"a; b"}},
        {"combine keeping empty items",
         "<PS \"1\"><\"P\">split=>\",\"\acombine=>\"; \",0</\"P\"></PS>",
         "P",
         "a,,b",
         {"a; ; b"}},
        {"switch without cases", "<PS \"1\"><\"P\">switch=>\a</\"P\"></PS>", "P", "Vw", {"Vw"}},
        {"switch with blanks around dash and comma",
         "<PS \"1\"><\"P\">switch=>\"bmw\" - \"BMW\" , \"vw\"-\"Volkswagen\"</\"P\"></PS>",
         "P",
         "VW",
         {"Volkswagen"}},
        {"UTF-8 pattern, case ignored",
         "<PS \"1\"><\"P\">find=>\"\xd0\xbf\xd1\x80\xd0\xbe\xd0\xb4\xd0\xb0\xd0\xbd\"</\"P\"></PS>",
         "P",
         "\xd0\x9f\xd0\xa0\xd0\x9e\xd0\x94\xd0\x90\xd0\x9d!",
         {"\xd0\x9f\xd0\xa0\xd0\x9e\xd0\x94\xd0\x90\xd0\x9d"}},
        {"an argument that is not UTF-8 is empty",
         "<PS \"1\"><\"P\">replace=>\"x\",\"\xff\"</\"P\"></PS>",
         "P",
         "axb",
         {"ab"}},
        {"the first of two procedures with one name",
         "<PS \"1\"><\"P\">find=>\"a\"</\"P\"><\"P\">find=>\"b\"</\"P\"></PS>",
         "P",
         "ab",
         {"a"}},
    };
    for (const auto& c : cases)
    {
        // Names the case in each failure message, since all share the same assertions.
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::unique_ptr<ParserScript> script(ParserScriptHandler::GetParserScript(c.script));
        ASSERT_NE(nullptr, script);
        // Accepted forms must also be silent, so a tolerated oddity may not log a warning.
        EXPECT_TRUE(log.Texts().empty());
        const Procedure* procedure = script->GetProcedure(wxString::FromUTF8(c.procedure));
        ASSERT_NE(nullptr, procedure);
        std::vector<wxString> expected;
        for (const char* item : c.expected)
            expected.push_back(wxString::FromUTF8(item));
        EXPECT_EQ(expected, ToVector(procedure->Execute(wxString::FromUTF8(c.input))));
    }
}

TEST(ParserScriptReader, PatternThatDoesNotCompileKeepsTheScript)
{
    LogCapture log;
    std::unique_ptr<ParserScript> script(ParserScriptHandler::GetParserScript(
        "<PS \"1\"><\"BAD\">find=>\"a(\"</\"BAD\"><\"GOOD\">find=>\"b+\"</\"GOOD\"></PS>"));
    ASSERT_NE(nullptr, script);
    EXPECT_TRUE(log.Contains("Invalid regex patern for Command."));
    // A command without a usable pattern yields nothing instead of passing its input on; the other
    // procedure is unaffected.
    EXPECT_TRUE(ToVector(script->GetProcedure("BAD")->Execute("abb")).empty());
    EXPECT_EQ(std::vector<wxString>{"bb"}, ToVector(script->GetProcedure("GOOD")->Execute("abb")));
}

TEST(ParserScriptReader, ProcedureLookupIsExactAndVersionIsKept)
{
    std::unique_ptr<ParserScript> script(
        ParserScriptHandler::GetParserScript("<PS \"3.\"\"1\"><\"PS_GET_ADDRESS\"></\"PS_GET_ADDRESS\"></PS>"));
    ASSERT_NE(nullptr, script);
    // The version keeps its doubled quotes, like a procedure name.
    EXPECT_EQ("3.\"\"1", script->GetVersion());
    EXPECT_EQ(nullptr, script->GetProcedure("ps_get_address"));
    ASSERT_NE(nullptr, script->GetProcedure("PS_GET_ADDRESS"));
    EXPECT_TRUE(script->GetProcedure("PS_GET_ADDRESS")->IsEmpty());
}

TEST(ParserScriptReader, LengthsReportedByThePieceReaders)
{
    unsigned long start = 0;
    unsigned long length = 0;
    // The result is the offset of "x", past the blanks after the closing quote. The text starts at
    // 3, after the opening quote, and its length 4 counts both characters of the doubled quote.
    EXPECT_EQ(10u, ParserScriptHandler::SearchTextInQuote("  \"a\"\"b\"  x", &start, &length));
    EXPECT_EQ(3u, start);
    EXPECT_EQ(4u, length);

    const char* procedure = "\n <\"P\">find=>\"a\"\a</\"P\">rest";
    // Preset to a wrong value to prove it is overwritten. The length runs from the start of the
    // text, leading blanks included, to just past the closing tag: 23 here.
    unsigned long procedureLength = 99;
    ASSERT_NE(nullptr, ParserScriptHandler::GetProcedure(procedure, &procedureLength));
    EXPECT_EQ(std::string(procedure).find("rest"), procedureLength);

    const char* command = "replace=>\"a\" , \"b\" \a";
    unsigned long commandLength = 0;
    ASSERT_NE(nullptr, ParserScriptHandler::GetCommand(command, &commandLength));
    // The length, 19, covers the blank after the last argument but stops at the end byte, which is
    // left for the caller to step over.
    EXPECT_EQ('\a', command[commandLength]);

    // On failure the readers return null and leave the caller's length alone, so 7 must survive
    // both calls.
    unsigned long unchanged = 7;
    EXPECT_EQ(nullptr, ParserScriptHandler::GetCommand("</\"P\">", &unchanged));
    EXPECT_EQ(7u, unchanged);
    EXPECT_EQ(nullptr, ParserScriptHandler::GetProcedure("x", &unchanged));
    EXPECT_EQ(7u, unchanged);
}

// A text that ends inside any construct must be refused without reading past its end.
TEST(ParserScriptReader, EveryTruncationOfAScriptIsRefused)
{
    // Holds each command form, nine in all, so that the cuts fall inside every kind of argument
    // list.
    const std::string full = "<PS \"1\"><\"P\">find=>\"a\"\areplace=>\"a\",\"b\"\asplit=>\",\"\afilter=>1,2\a"
                             "filter=>odd\afilter=>\"x\"\acondition=>\"a\",\"t\",1,\"f\"\acombine=>\";\",1\a"
                             "switch=>\"a\"-\"b\",\"c\"-\"d\"</\"P\"></PS>";
    LogCapture log;
    std::unique_ptr<ParserScript> whole(ParserScriptHandler::GetParserScript(full.c_str()));
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(9u, whole->GetProcedure("P")->GetCommandCount());
    // Starts with the empty text; the longest part tried is two characters short of the whole.
    for (size_t cut = 0; cut + 1 < full.size(); ++cut)
    {
        // A string of its own puts the terminator right at the cut; a pointer into the full text
        // would let the parser run on into the rest.
        const std::string part = full.substr(0, cut);
        std::unique_ptr<ParserScript> script(ParserScriptHandler::GetParserScript(part.c_str()));
        EXPECT_EQ(nullptr, script) << cut;
    }
    EXPECT_EQ(nullptr, ParserScriptHandler::GetParserScript(nullptr));
}
