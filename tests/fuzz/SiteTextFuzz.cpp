// Drives the readers of the site-definition text with arbitrary bytes. The first byte
// chooses the reader; the rest is the text. Every reader must reject what it cannot read
// without reading outside the text, leaking or tripping the sanitizers.
#include "core/handlers/DependentChangesHandler.h"
#include "core/handlers/Handlers.h"
#include "core/handlers/ValidateExpressionHandler.h"
#include "data/ArraySizeT.h"
#include "data/DependentChanges.h"
#include "data/ValidateExpression.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <wx/log.h>

using namespace Dravnel::Core;

namespace
{

/// Formats every message, as the program's log would, and drops it.
class SilentLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_length = message.length();
    }

private:
    size_t m_length = 0;
};

const char* const kElements[] = {"site", "ers",  "ocrMasks", "ns",    "pgs", "pg", "pst",  "wfs",
                                 "wf",   "cmds", "cmd",      "cmset", "cmt", "vs", "wpxs", "wpx"};

/// Typed values one after the other, as the named-value lists hold them.
void ReadTypedValues(const std::string& text, bool upperCase)
{
    Handlers reader;
    const char* position = text.c_str();
    while (*position)
    {
        int length = 0;
        std::unique_ptr<ClassValue> value(reader.GetValue(position, length, upperCase));
        if (length <= 0)
            break;
        position += length;
    }
}

/// Elements and fields of every kind in turn, the way the element readers walk a text.
void ReadElementsAndFields(const std::string& text)
{
    Handlers reader;
    const char* position = text.c_str();
    for (unsigned turn = 0; *position; ++turn)
    {
        int length = 0;
        const char* content = Handlers::GetTextFromTAGStepByStep(kElements[turn % 16], &position, length);
        if (content)
        {
            const std::string inner(content, length);
            ArraySizeT ids;
            Handlers::StrToArraySize_t(inner.c_str(), inner.size(), ids);
            const char* field = inner.c_str();
            while (*field)
                reader.ReadText(&field);
            continue;
        }
        if (const char* after = Handlers::GetTextFromTAGStepByStep("<p>", 3, position))
            position = after;
        const char* before = position;
        switch (turn % 6)
        {
        case 0:
            Handlers::ReadUnsigned(&position);
            break;
        case 1:
            Handlers::ReadNumber(&position);
            break;
        case 2:
            Handlers::ReadFlag(&position);
            break;
        case 3:
            Handlers::ReadNarrowText(&position);
            break;
        case 4:
            Handlers::ReadDecimal(&position, 1.0);
            break;
        default:
            position = Handlers::StepOver(position, 5);
            break;
        }
        if (position == before)
            break;
    }
}

void ReadValidateExpression(const std::string& text)
{
    std::unique_ptr<ValidateExpression> expression(
        ValidateExpressionHandler::GetValidateExpression(wxString::FromUTF8(text.c_str(), text.size())));
}

/// The rule text is a field inside a definition: given exactly its bytes, no terminator,
/// so that reading one byte too far is caught.
void ReadDependentChanges(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    std::memcpy(bytes.get(), data, size);
    std::unique_ptr<DependentChanges> changes(
        DependentChangesHandler::GetDependentChanges(bytes.get(), static_cast<int>(size)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    delete wxLog::SetActiveTarget(new SilentLog());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (selector % 4)
    {
    case 0:
        ReadTypedValues(text, selector & 4);
        break;
    case 1:
        ReadElementsAndFields(text);
        break;
    case 2:
        ReadValidateExpression(text);
        break;
    default:
        ReadDependentChanges(data + 1, size - 1);
        break;
    }
    return 0;
}
