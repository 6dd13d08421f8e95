// Drives the readers of the site-definition text with arbitrary bytes. The first byte
// chooses the reader; the rest is the text. Every reader must reject what it cannot read
// without reading outside the text, leaking or tripping the sanitizers.
#include "FuzzSupport.h"
#include "core/handlers/DependentChangesHandler.h"
#include "core/handlers/Handlers.h"
#include "core/handlers/ValidateExpressionHandler.h"
#include "data/ArraySizeT.h"
#include "data/DependentChanges.h"
#include "data/Proxies.h"
#include "data/ProxyData.h"
#include "data/ValidateExpression.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Dravnel::Core;

namespace
{

const char* const kElements[] = {"site", "ers",  "ocrMasks", "ns",    "pgs", "pg", "pst",  "wfs",
                                 "wf",   "cmds", "cmd",      "cmset", "cmt", "vs", "wpxs", "wpx"};

/// Typed values one after the other, as the named-value lists hold them.
void ReadTypedValues(const Dravnel::Test::FuzzInput& input)
{
    const std::string& text = input.text;
    const bool upperCase = input.selector & 4;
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
void ReadElementsAndFields(const Dravnel::Test::FuzzInput& input)
{
    const std::string& text = input.text;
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

void ReadValidateExpression(const Dravnel::Test::FuzzInput& input)
{
    const std::string& text = input.text;
    std::unique_ptr<ValidateExpression> expression(
        ValidateExpressionHandler::GetValidateExpression(wxString::FromUTF8(text.c_str(), text.size())));
}

/// The rule text is a field inside a definition: given exactly its bytes, no terminator,
/// so that reading one byte too far is caught.
void ReadDependentChanges(const Dravnel::Test::FuzzInput& input)
{
    const char* data = input.text.data();
    const size_t size = input.text.size();
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    std::memcpy(bytes.get(), data, size);
    std::unique_ptr<DependentChanges> changes(
        DependentChangesHandler::GetDependentChanges(bytes.get(), static_cast<int>(size)));
}

/// The demo global site, read before each input by the same reader, so that the
/// classifieds readers find shared values and pages.
const std::string& GlobalText()
{
    static const std::string text = []
    {
        std::ifstream in(DRAVNEL_SITEDEF_DIR "/global.site", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }();
    return text;
}

/// The input as a site definition, as additional data of the site it gave, and as a
/// proxy list.
void ReadSite(const Dravnel::Test::FuzzInput& input)
{
    const std::string& text = input.text;
    Handlers reader;
    const std::unique_ptr<WebSite> global(reader.GetWebSite(GlobalText().c_str(), 0));
    std::unique_ptr<WebSite> site(reader.GetWebSite(text.c_str(), 1));
    if (site)
        reader.FillWorkflowsForWebSite(site.get(), text.c_str(), 1);
    Proxies proxies;
    reader.FillProxies(text.c_str(), &proxies);
    for (size_t i = 0; i < proxies.GetCount(); ++i)
        delete proxies[i];
    // The input's site goes before the global site whose pages list its pages.
    site.reset();
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{
        nullptr, {ReadTypedValues, ReadElementsAndFields, ReadValidateExpression, ReadDependentChanges, ReadSite}};
    return target;
}
