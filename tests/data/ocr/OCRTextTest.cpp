// OCR scripts and mask texts read from tests/data/ocr: each input beside a ".expect" file
// that holds the parsed result and the logged errors in order.
#include "data/ocr/MainMasksHash.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"
#include "data/ocr/OCRScriptHandler.h"
#include "data/ocr/SimpleOCRMaskArray.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <wx/dir.h>
#include <wx/filename.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

// Gives the base names of the files directly in the folder; without wxDIR_DIRS the search does not
// descend. Sorting makes the test order independent of the order in which the directory lists its
// files.
std::vector<std::string> Cases(const wxString& folder, const wxString& extension)
{
    wxArrayString files;
    wxDir::GetAllFiles(DRAVNEL_TEST_DATA_DIR "/ocr/" + folder, &files, "*." + extension, wxDIR_FILES);
    std::vector<std::string> names;
    for (const wxString& file : files)
        names.push_back(wxFileName(file).GetName().utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

wxString ReadCase(const wxString& path) { return wxString::FromUTF8(ReadBytes(DRAVNEL_TEST_DATA_DIR "/ocr/" + path)); }

// Keeps a logged message on one line, so that each error takes exactly one line of the ".expect"
// file.
wxString Escaped(wxString text)
{
    text.Replace("\r", "\\r");
    text.Replace("\n", "\\n");
    return text;
}

wxString Errors(LogCapture& log)
{
    wxString text;
    for (const wxString& line : log.Texts())
        text += "error " + Escaped(line) + "\n";
    return text;
}

// The wording and field order are the format of the ".expect" files, so a change here means
// rewriting them. %g drops trailing zeros: 80.0 is written as 80.
wxString Dump(const OCRBlock& block, const wxString& name)
{
    const wxRect& area = block.GetArea();
    return wxString::Format("block %s area=%d,%d,%d,%d mask=%s charset=%s treshold=%g\n", name, area.x, area.y,
                            area.width, area.height, block.GetMaskName(), block.GetCharSet(), block.GetTreshold());
}

wxString Dump(const SimpleOCRMaskArray& masks)
{
    wxString text;
    for (const SimpleOCRMask* mask : masks)
    {
        text += wxString::Format("mask %c %dx%d\n", wxUniChar(static_cast<wxUint32>(mask->GetSymbol())),
                                 mask->GetWidth(), mask->GetHeight());
        // The base class version is named because the mask's own ToString writes the symbol on a
        // line before the rows. '\0' turns off wxSplit's escape character. The final line feed
        // yields an empty last piece, which the check below drops; the bars make blanks at the row
        // ends visible.
        for (const wxString& row : wxSplit(mask->Bit2DArray::ToString(), '\n', '\0'))
            if (!row.empty())
                text += "|" + row + "|\n";
    }
    return text;
}

// Owns the arrays of a mask map, as the site that holds one does.
struct MaskSets
{
    ~MaskSets()
    {
        for (auto& entry : sets)
            delete entry.second;
    }
    wxString Dump() const
    {
        // A hash map has no fixed iteration order, so the names are sorted to give the same text
        // on every run.
        std::vector<wxString> names;
        for (const auto& entry : sets)
            names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        wxString text;
        for (const wxString& name : names)
        {
            const SimpleOCRMaskArray& masks = *sets.find(name)->second;
            // The "::" is needed because this member hides the free Dump functions.
            text += wxString::Format("set %s %zu\n", name, masks.GetCount()) + ::Dump(masks);
        }
        return text;
    }
    MainMasksHash sets;
};

} // namespace

class OCRScriptText : public testing::TestWithParam<std::string>
{
};

TEST_P(OCRScriptText, ParsesAsExpected)
{
    // Set up before the parse so that the errors it logs are captured.
    LogCapture log;
    std::unique_ptr<OCRScript> script(OCRScriptHandler::GetScript(ReadCase("scripts/" + GetParam() + ".ocr")));
    wxString result;
    if (!script)
        result = "null\n";
    else
    {
        // The first name is read only if there is a first block, since indexing an empty name list
        // would be out of range.
        result = wxString::Format("blocks %zu\nfirst %s\n", script->GetBlocks().size(),
                                  script->GetFirstBlock() ? script->GetBlockNames()[0] : wxString("none"));
        // Names and blocks are parallel lists: index i in one belongs to index i in the other.
        for (size_t i = 0; i < script->GetBlocks().size(); ++i)
            result += Dump(*script->GetBlocks()[i], script->GetBlockNames()[i]);
    }
    result += Errors(log);
    EXPECT_EQ(ReadCase("scripts/" + GetParam() + ".expect").utf8_string(), result.utf8_string());
}

// The file's base name becomes the test name, so it may hold only letters, digits and underscores,
// as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Files, OCRScriptText, testing::ValuesIn(Cases("scripts", "ocr")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

class MaskText : public testing::TestWithParam<std::string>
{
};

TEST_P(MaskText, ParsesAsExpected)
{
    LogCapture log;
    MaskSets masks;
    masks.sets.Parse(ReadCase("masks/" + GetParam() + ".txt"));
    EXPECT_EQ(ReadCase("masks/" + GetParam() + ".expect").utf8_string(), (masks.Dump() + Errors(log)).utf8_string());
}

INSTANTIATE_TEST_SUITE_P(Files, MaskText, testing::ValuesIn(Cases("masks", "txt")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(MaskTextForms, CrLfReadsAsLf)
{
    // Drops the file's first line, which is not part of the masks text that SimpleOCRMaskArray
    // parses and writes back.
    const wxString lf = ReadCase("phone_masks.txt").AfterFirst('\n');
    wxString crlf(lf);
    crlf.Replace("\n", "\r\n");
    SimpleOCRMaskArray fromLf;
    SimpleOCRMaskArray fromCrLf;
    fromLf.Parse(lf);
    fromCrLf.Parse(crlf);
    // Fixes the count first, because two parses that both came out empty would also compare equal.
    ASSERT_EQ(14u, fromLf.GetCount());
    EXPECT_EQ(fromLf.ToString(), fromCrLf.ToString());
    // The written form is the masks part itself: blanks for background, "--------" between.
    EXPECT_EQ(lf, fromLf.ToString());
    EXPECT_EQ(wxString(), SimpleOCRMaskArray().ToString());
}

TEST(MaskTextForms, InitMaskKeepsTheCharsetsMasksInSetOrder)
{
    SimpleOCRMaskArray set;
    // Five masks, at indexes 0 to 4: 5, hyphen, 1, 5 and x. The digit charset keeps indexes 0, 2
    // and 3, which gives "515".
    set.Parse("5\n.\n--------\n-\n.\n--------\n1\n.\n--------\n5\n..\n--------\nx\n.\n");
    OCRBlock block;
    block.SetCharSet("0123456789");
    block.InitMask(set);
    wxString symbols;
    for (const SimpleOCRMask* mask : block.GetMask())
        symbols += wxUniChar(static_cast<wxUint32>(mask->GetSymbol()));
    EXPECT_EQ(wxString("515"), symbols);   // the hyphen and x dropped, both fives kept
    EXPECT_EQ(set[0], block.GetMask()[0]); // pointers into the set, not copies

    block.SetCharSet("x");
    // A second InitMask replaces the earlier selection: one mask is left, not four.
    block.InitMask(set);
    ASSERT_EQ(1u, block.GetMask().GetCount());
    EXPECT_EQ(set[4], block.GetMask()[0]);
}

TEST(MaskTextForms, ScriptBlockJoinsItsSet)
{
    LogCapture log;
    // Declared before the script so that it is destroyed after it: the block holds pointers to
    // masks that this object owns.
    MaskSets masks;
    masks.sets.Parse(ReadCase("phone_masks.txt"));
    std::unique_ptr<OCRScript> script(OCRScriptHandler::GetScript(
        "<OCR \"1.0\">\n<\"phone\">\nmask=>phone\ncharset=>0123456789-\ntreshold=>80\n</\"phone\">\n"));
    ASSERT_TRUE(script);
    OCRBlock* block = script->GetFirstBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block, script->GetBlock("phone"));
    // Block names are case-sensitive.
    EXPECT_EQ(nullptr, script->GetBlock("Phone"));
    block->InitMask(*masks.sets[block->GetMaskName()]);
    // The charset lets through the ten digits and the hyphen; the other masks of the set are left
    // out.
    EXPECT_EQ(11u, block->GetMask().GetCount());
    EXPECT_DOUBLE_EQ(80.0, block->GetTreshold());
    EXPECT_TRUE(log.Texts().empty());
}
