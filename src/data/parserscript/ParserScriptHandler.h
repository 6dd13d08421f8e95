#pragma once

#include <memory>

namespace Dravnel::Core
{

class ParserCommand;
class ParserScript;
class Procedure;

/// Reader of parser-script text (bytes: ASCII outside quoted values, UTF-8 inside).
///
/// Strict and positional: any fault anywhere rejects the whole script; every failing
/// level logs one error line, innermost first. Keeps no state: texts may be read on any
/// thread, also at the same time. Never writes script text.
class ParserScriptHandler
{
public:
    ParserScriptHandler() = delete;

    /// Reads a whole script from a zero-terminated text, which may go on after the
    /// script's closing tag. A new script owned by the caller, or null (reason logged).
    static ParserScript* GetParserScript(const char* text);

    /// Reads one procedure, blanks first. On success *length is the number of bytes from
    /// text through the procedure's closing tag; on a fault it is left unchanged.
    static std::unique_ptr<Procedure> GetProcedure(const char* text, unsigned long* length);

    /// Reads the command whose keyword stands at text; *length is then the offset of the
    /// command's end byte (0x07 or "<"). Null when no keyword stands there (*length
    /// unchanged) or when the arguments are faulty (logged).
    static std::unique_ptr<ParserCommand> GetCommand(const char* text, unsigned long* length);

    /// Argument readers: read what follows the keyword; *length is the offset of the end
    /// byte from arguments.
    static std::unique_ptr<ParserCommand> GetFindCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetReplaceCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetSplitCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetFilterCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetConditionCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetCombineCommand(const char* arguments, unsigned long* length);
    static std::unique_ptr<ParserCommand> GetSwitchCommand(const char* arguments, unsigned long* length);

    /// The quote reader. On success *start is the offset of the value's first byte,
    /// *length the bytes between the quotes (doubled quotes counted as written), and the
    /// result the offset after the closing quote and its trailing blanks (never 0). 0 on
    /// a fault (logged).
    static unsigned long SearchTextInQuote(const char* text, unsigned long* start, unsigned long* length);

    /// A zero-terminated copy of up to n bytes of text, stopping at its terminating zero.
    static std::unique_ptr<char[]> GetPartOfText(const char* text, unsigned long n);

    struct CommandName
    {
        const char* keyword;
        unsigned long length;
    };
    /// The keywords in the order they are tried; the last, empty one matches any text and
    /// means that no command begins there.
    static const CommandName m_commandNames[8];
};

} // namespace Dravnel::Core
