#pragma once

namespace Dravnel::Core
{

class ParserScript;

/// Reader of extraction-script text.
class ParserScriptHandler
{
public:
    /// A new script owned by the caller, or null (reason logged) when the text is not a
    /// valid script.
    static ParserScript* GetParserScript(const char* text);
};

} // namespace Dravnel::Core
