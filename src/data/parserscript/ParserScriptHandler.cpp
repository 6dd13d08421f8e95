#include "data/parserscript/ParserScriptHandler.h"

#include "data/parserscript/ParserScript.h"

#include <wx/log.h>

namespace Dravnel::Core
{

ParserScript* ParserScriptHandler::GetParserScript(const char* text)
{
    // The script language is not read yet: every text is refused.
    wxLogError("ParserScriptHandler::GetParserScript: cannot read script '%s'", wxString::FromUTF8(text ? text : ""));
    return nullptr;
}

} // namespace Dravnel::Core
