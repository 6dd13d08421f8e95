// Drives the parser-script reader with arbitrary bytes: scripts come with the site
// definitions from the content service. A script that reads is also copied and run over a
// small page, so that what the reader let through is what the commands can work with.
#include "FuzzSupport.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"

#include <cstdint>
#include <memory>

namespace
{

const char* const kPage = "<html><body><div class=\"name\">Golf 1.6</div><span>12 500 \xe2\x82\xac</span>\n"
                          "<a href=\"/offer?id=7&amp;p=2\">Seller</a><td>2011</td><td>135\xc2\xa0"
                          "000 km</td></body>";

/// With the selector's lowest bit set, a script that reads is also copied and run.
void ReadScript(const Dravnel::Test::FuzzInput& input)
{
    using Dravnel::Core::ParserScript;
    std::unique_ptr<ParserScript> script(Dravnel::Core::ParserScriptHandler::GetParserScript(input.text.c_str()));
    if (!script || !(input.selector & 1))
        return;
    const std::unique_ptr<ParserScript> copy(script->Clone());
    script.reset();
    copy->Execute(wxString::FromUTF8(kPage));
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{nullptr, {ReadScript}};
    return target;
}
