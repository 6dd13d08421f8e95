#include "data/ocr/OCRScriptHandler.h"

#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

const wxString header = "<OCR \"1.0\">";
const wxString openStart = "<\"";
const wxString closeStart = "</\"";
const wxString tagEnd = "\">";

// Scripts write numbers in C notation whatever the user's locale is.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

enum class NumberRead
{
    None,   // no number at the start, or out of the range of a double
    Prefix, // a number followed by other characters
    Whole
};

NumberRead ReadDouble(const wxString& text, double& value)
{
    const std::string bytes = text.utf8_string();
    char* end = nullptr;
    errno = 0;
    const double read = strtod_l(bytes.c_str(), &end, CLocale());
    if (end == bytes.c_str() || errno == ERANGE)
        return NumberRead::None;
    value = read;
    return *end == '\0' ? NumberRead::Whole : NumberRead::Prefix;
}

// A whole decimal integer of 32 bits; leading blanks and a sign are allowed.
bool ReadInt(const wxString& text, int& value)
{
    long read = 0;
    if (!text.ToLong(&read, 10) || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

void ReadTreshold(OCRBlock& block, const wxString& value, const wxString& name)
{
    double treshold = 0;
    const NumberRead read = ReadDouble(value, treshold);
    if (read != NumberRead::Whole)
        wxLogError("Treshold:'%s' for block:'%s' is invalid.", value, name);
    if (read != NumberRead::None)
        block.SetTreshold(treshold);
}

// left,top,right,bottom; values after the fourth are ignored.
void ReadArea(OCRBlock& block, const wxString& value, const wxString& name)
{
    const wxArrayString pieces = wxStringTokenize(value, ",", wxTOKEN_RET_EMPTY_ALL);
    int edges[4] = {0, 0, 0, 0};
    size_t count = 0;
    for (; count < pieces.GetCount() && count < 4; ++count)
        if (!ReadInt(pieces[count], edges[count]))
        {
            wxLogError("Area:'%s' for block:'%s' is invalid.", value, name);
            break;
        }
    if (count < 4)
    {
        wxLogError("Area:'%s' for block:'%s' is invalid.", value, name);
        block.SetArea(wxRect(0, 0, 0, 0));
        return;
    }
    // Differences of extreme values wrap instead of overflowing.
    const auto width = static_cast<int>(static_cast<long long>(edges[2]) - edges[0]);
    const auto height = static_cast<int>(static_cast<long long>(edges[3]) - edges[1]);
    block.SetArea(wxRect(edges[0], edges[1], width, height));
}

} // namespace

OCRScript* OCRScriptHandler::GetScript(const wxString& text)
{
    if (!text.StartsWith(header))
    {
        wxLogError("Invalid OCR script: '%s'", text);
        return nullptr;
    }
    auto script = std::make_unique<OCRScript>();
    size_t position = header.length();
    for (;;)
    {
        const size_t open = text.find(openStart, position);
        if (open == wxString::npos)
            return script.release();
        // The tag end is searched after the opening-tag start, so that `<">` cannot
        // give a name of negative length.
        const size_t nameStart = open + openStart.length();
        const size_t nameEnd = text.find(tagEnd, nameStart);
        if (nameEnd == wxString::npos)
        {
            wxLogError("Invalid OCR script: '%s' cannot find block name", text);
            return nullptr;
        }
        const wxString name = text.substr(nameStart, nameEnd - nameStart);
        const size_t close = text.find(closeStart + name + tagEnd, nameEnd);
        if (close == wxString::npos)
        {
            wxLogError("Invalid OCR script: '%s' cannot find close tage for block name", text);
            return nullptr;
        }
        const size_t bodyStart = nameEnd + tagEnd.length();
        std::unique_ptr<OCRBlock> block = GetBlock(text.substr(bodyStart, close - bodyStart), name);
        if (block)
            script->AddBlock(name, std::move(block));
        position = close;
    }
}

std::unique_ptr<OCRBlock> OCRScriptHandler::GetBlock(const wxString& body, const wxString& name)
{
    auto block = std::make_unique<OCRBlock>();
    const wxArrayString lines = wxStringTokenize(body, "\r\n", wxTOKEN_STRTOK);
    for (const wxString& line : lines)
    {
        wxString value;
        if (line.StartsWith("area=>", &value))
            ReadArea(*block, value, name);
        else if (line.StartsWith("mask=>", &value))
            block->SetMaskName(value);
        else if (line.StartsWith("charset=>", &value))
            block->SetCharSet(value);
        else if (line.StartsWith("treshold=>", &value))
            ReadTreshold(*block, value, name);
    }
    if (block->GetMaskName().empty())
    {
        wxLogError("OCR script contains error block:'%s' does not contain maskname.", name);
        return nullptr;
    }
    if (block->GetCharSet().empty())
    {
        wxLogError("OCR script contains error block:'%s' does not contain charset.", name);
        return nullptr;
    }
    return block;
}

} // namespace Dravnel::Core
