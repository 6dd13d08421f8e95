/*
 * Reads parser-script text by recursive descent: GetParserScript walks the outer tag,
 * ReadProcedure each named block, ReadCommand picks an argument reader by keyword, and every
 * quoted value goes through SearchTextInQuote. Each level gets a pointer to its own start and
 * reports back a byte count, which the level above adds to its cursor. A null result means a
 * fault, already logged, except from ReadCommand, where it can also mean that no command stands
 * there. The `floor` pointer carried downwards serves the log excerpts alone and never steers the
 * parsing.
 */
#include "data/parserscript/ParserScriptHandler.h"

#include "data/ArraySizeT.h"
#include "data/parserscript/CombineCommand.h"
#include "data/parserscript/ConditionCommand.h"
#include "data/parserscript/FilterCommand.h"
#include "data/parserscript/FindCommand.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ReplaceCommand.h"
#include "data/parserscript/SplitCommand.h"
#include "data/parserscript/SwitchCommand.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

// The position in this table is the command's number in ReadCommand's switch, so a new keyword
// needs a matching case there. Each length must equal the keyword's byte count, as it is both the
// comparison length and the step to the arguments. The empty entry has to stay last: comparing
// zero bytes succeeds on any text, so entries after it would not be reached.
const ParserScriptHandler::CommandName ParserScriptHandler::m_commandNames[8] = {
    {"find=>", 6},       {"replace=>", 9}, {"split=>", 7},  {"filter=>", 8},
    {"condition=>", 11}, {"combine=>", 9}, {"switch=>", 8}, {"", 0}};

namespace
{

// Only ASCII bytes count as blanks, digits and letters, whatever the locale says.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The byte 0x07 separates two commands and '<' begins the closing tag. The argument readers stop
// on this byte without consuming it, so ReadProcedure can tell which of the two it was.
bool IsEnd(char c) { return c == '\a' || c == '<'; }

// Stops at the terminating zero, which is not a blank, so it cannot run past the text.
const char* SkipBlanks(const char* text)
{
    while (IsBlank(*text))
        ++text;
    return text;
}

/// Up to n bytes from text for a message. Excerpts may cut a UTF-8 sequence; whatever
/// decoding works is good enough for a log line.
wxString Excerpt(const char* text, unsigned long n)
{
    return wxString(ParserScriptHandler::GetPartOfText(text, n).get(), wxConvWhateverWorks);
}

/// An excerpt that starts `back` bytes before `at`, never before `floor` (the first byte
/// the reader was given), so that a short text is never read before its start.
wxString ExcerptBefore(const char* floor, const char* at, unsigned long back, unsigned long n)
{
    // The end of the excerpt stays put when its start is clipped. With back 10, n 15 and only 4
    // bytes before `at`, shift is 4 and the excerpt holds 15 - 6 = 9 bytes: 4 before and 5 from
    // `at` on. n must be at least back, or the unsigned subtraction could wrap.
    const unsigned long shift = std::min<unsigned long>(back, at - floor);
    return Excerpt(at - shift, n - (back - shift));
}

/// The byte a message names. The terminating zero is shown as nothing, so that a log
/// line never holds a NUL character. A byte beyond ASCII is no character on its own (it
/// may start a UTF-8 sequence) and wx would take it in the locale's encoding, failing an
/// assertion where that encoding cannot decode it: it is written as "\xHH" instead.
wxString ByteText(char c)
{
    // Plain char may be signed; without this cast a byte such as 0xC3 would turn negative and miss
    // the 0x80 test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0)
        return wxString();
    if (byte >= 0x80)
        return wxString::Format("\\x%02X", static_cast<unsigned>(byte));
    return wxString(wxUniChar(static_cast<wxUint32>(byte)));
}

/// Command arguments are UTF-8 with doubled double quotes; invalid UTF-8 gives "".
wxString DecodeArgument(const char* text, unsigned long length)
{
    wxString value = wxString::FromUTF8(text, length);
    // SearchTextInQuote leaves doubled quotes as written, so they are folded here, after decoding:
    // a""b becomes a"b.
    value.Replace("\"\"", "\"");
    return value;
}

/// Version, names and source texts: the current locale's encoding, doubled quotes kept.
wxString DecodeLocale(const char* text, unsigned long length) { return wxString(text, wxConvLibc, length); }

// Offsets count from the pointer that was passed to ReadQuoted, not from the start of the script.
// Readers that handle several values therefore keep the base pointer of each one.
struct Quoted
{
    unsigned long start = 0;
    unsigned long length = 0;
    unsigned long next = 0; ///< offset after the closing quote and its blanks
};

// An offset of 0 can serve as the failure mark because a value takes at least its two quotes, so a
// successful read returns 2 or more.
bool ReadQuoted(const char* text, Quoted* value)
{
    value->next = ParserScriptHandler::SearchTextInQuote(text, &value->start, &value->length);
    return value->next != 0;
}

// `text` must be the same pointer that ReadQuoted was given for this value.
wxString Argument(const char* text, const Quoted& value) { return DecodeArgument(text + value.start, value.length); }

/// Decimal digits at text; *number saturates instead of wrapping. Returns the digit count.
unsigned long ReadNumber(const char* text, size_t* number)
{
    // With no digit at text the result is 0 and *number is 0, so a caller that must have a number
    // has to check for a digit first, as ReadFilter does.
    unsigned long count = 0;
    *number = 0;
    for (; IsDigit(text[count]); ++count)
    {
        const size_t digit = size_t(text[count] - '0');
        // The test below runs before the multiplication, so the product cannot overflow. Once the
        // number is at max it stays there, since max exceeds (max - digit) / 10 for every digit.
        const size_t max = std::numeric_limits<size_t>::max();
        *number = *number > (max - digit) / 10 ? max : *number * 10 + digit;
    }
    return count;
}

/// find=> and split=>: a quoted pattern, then an end byte.
template <typename Command>
std::unique_ptr<ParserCommand> ReadPatternCommand(const char* arguments, unsigned long* length, const char* name)
{
    Quoted pattern;
    if (!ReadQuoted(arguments, &pattern))
    {
        wxLogError("Invalid %s command, see previous message.", name);
        return nullptr;
    }
    // pattern.next already lies behind the blanks that follow the closing quote. For `"a+" <`
    // start is 1, length 2 and next 5, the offset of '<'.
    if (!IsEnd(arguments[pattern.next]))
    {
        wxLogError("Invalid %s command, we found invalid end of command, expected '\a' or '<', we have:'%s'!", name,
                   Excerpt(arguments, pattern.next + 10));
        return nullptr;
    }
    auto command = std::make_unique<Command>();
    command->SetPatern(Argument(arguments, pattern));
    *length = pattern.next;
    return command;
}

// Expects two quoted values joined by a comma. The second is read from its own base `rest`, so its
// offsets must be moved back to `arguments` for *length. For `"a","b"<` pattern.next is 3, rest
// starts at 4, newValue.next is 3, and *length becomes 7, where '<' stands.
std::unique_ptr<ParserCommand> ReadReplace(const char* arguments, unsigned long* length)
{
    Quoted pattern;
    if (!ReadQuoted(arguments, &pattern))
    {
        wxLogError("Invalid Replace command, see previous message.");
        return nullptr;
    }
    if (arguments[pattern.next] != ',')
    {
        // The excerpt goes back by the value's length to show the text before the fault. It cannot
        // start before `arguments`, because next counts both quotes as well as the value.
        wxLogError("Invalid Replace command, expected symbol ',', we have:'%s'!",
                   Excerpt(arguments + pattern.next - pattern.length, 10));
        return nullptr;
    }
    const char* rest = arguments + pattern.next + 1;
    Quoted newValue;
    if (!ReadQuoted(rest, &newValue))
    {
        wxLogError("Invalid Replace command, see previous message.");
        return nullptr;
    }
    if (!IsEnd(rest[newValue.next]))
    {
        wxLogError("Invalid Replace command, we found invalid end of command, expected '\a' or '<', we have:'%s'!",
                   Excerpt(rest, newValue.next + 10));
        return nullptr;
    }
    auto command = std::make_unique<ReplaceCommand>();
    command->SetPatern(Argument(arguments, pattern));
    command->SetNewValue(Argument(rest, newValue));
    *length = (rest - arguments) + newValue.next;
    return command;
}

// Precondition: a digit stands at `at`; the loop restores this before every further round. For `3,
// 1 <` it adds 3, steps over the comma and blank to offset 3, adds 1, skips the blank and stops at
// offset 5. Indexes are added in the order written, duplicates included, and a number too large
// for size_t arrives as its maximum.
std::unique_ptr<ParserCommand> ReadIndexFilter(const char* arguments, const char* floor, unsigned long at,
                                               unsigned long* length)
{
    ArraySizeT indexes;
    for (;;)
    {
        size_t index = 0;
        at += ReadNumber(arguments + at, &index);
        indexes.Add(index);
        at = SkipBlanks(arguments + at) - arguments;
        if (arguments[at] == ',')
        {
            at = SkipBlanks(arguments + at + 1) - arguments;
            // A comma promises another index. If none follows, as in `1,<`, control falls through
            // to the error below, even though '<' alone would have been a valid end.
            if (IsDigit(arguments[at]))
                continue;
        }
        else if (IsEnd(arguments[at]))
            break;
        wxLogError("Invalid Filter command, we found unexpected symbol '%s' in text: '%s', expected ',' or '\a' or '<'",
                   ByteText(arguments[at]), ExcerptBefore(floor, arguments + at, 10, 15));
        return nullptr;
    }
    auto command = std::make_unique<FilterCommand>();
    command->SetIndexs(indexes);
    *length = at;
    return command;
}

// Takes the whole run of letters as one word, so `oddly` is rejected rather than read as `odd`
// with a remainder. The comparison is case-sensitive.
std::unique_ptr<ParserCommand> ReadWordFilter(const char* arguments, unsigned long at, unsigned long* length)
{
    const unsigned long wordStart = at;
    while (IsLetter(arguments[at]))
        ++at;
    const wxString word(arguments + wordStart, wxConvLibc, at - wordStart);
    if (word != "odd" && word != "even")
    {
        wxLogError("Invalid Filter command, we found unknown word '%s', expected 'odd' or 'even'!", word);
        return nullptr;
    }
    at = SkipBlanks(arguments + at) - arguments;
    if (!IsEnd(arguments[at]))
    {
        wxLogError("Invalid Filter command, we found invalid end of command, expected '\a' or '<', we have:'%s'!",
                   Excerpt(arguments, at + 5));
        return nullptr;
    }
    auto command = std::make_unique<FilterCommand>();
    // The word was checked above, so exactly one of the two flags is set to true.
    command->SetOdd(word == "odd");
    command->SetEven(word == "even");
    *length = at;
    return command;
}

// The first non-blank byte selects the form: a digit starts an index list, a letter starts odd or
// even, and anything else must be a quoted pattern.
std::unique_ptr<ParserCommand> ReadFilter(const char* arguments, const char* floor, unsigned long* length)
{
    const unsigned long at = SkipBlanks(arguments) - arguments;
    if (IsDigit(arguments[at]))
        return ReadIndexFilter(arguments, floor, at, length);
    if (IsLetter(arguments[at]))
        return ReadWordFilter(arguments, at, length);
    Quoted pattern;
    // Reads from `arguments` and not from `at`: the quote reader skips the blanks itself, and
    // pattern.next then counts from `arguments`, as *length requires.
    if (!ReadQuoted(arguments, &pattern))
    {
        wxLogError("Invalid Filter command, see previous message.");
        return nullptr;
    }
    if (!IsEnd(arguments[pattern.next]))
    {
        wxLogError("Invalid Filter command, we found invalid end of command, expected '\a' or '<', we have:'%s'!",
                   Excerpt(arguments, pattern.next + 5));
        return nullptr;
    }
    auto command = std::make_unique<FilterCommand>();
    command->SetPatern(Argument(arguments, pattern));
    *length = pattern.next;
    return command;
}

/// Steps over one separator byte, which is not checked, but never over the text's end.
unsigned long SkipSeparator(const char* text) { return *text ? 1 : 0; }

// Reads pattern, true value, number and false value, with one base pointer per quoted value. For
// `"a","b",1,"c"<` trueText is at 4, the number at 8 and falseText at 10; falseValue.next is 3, so
// *length is 13. The command is created only after the end byte has been checked.
std::unique_ptr<ParserCommand> ReadCondition(const char* arguments, unsigned long* length)
{
    Quoted pattern;
    if (!ReadQuoted(arguments, &pattern))
    {
        wxLogError("Invalid Condition command, see previous message.");
        return nullptr;
    }
    if (arguments[pattern.next] != ',')
    {
        wxLogError("Invalid Condition command, expected symbol ',', we have:'%s'!",
                   Excerpt(arguments + pattern.next - pattern.length, 10));
        return nullptr;
    }
    const char* trueText = arguments + pattern.next + 1;
    Quoted trueValue;
    if (!ReadQuoted(trueText, &trueValue))
    {
        wxLogError("Invalid Condition command, see previous message.");
        return nullptr;
    }
    const char* cursor = trueText + trueValue.next;
    // The quote reader skips blanks after the value, so the cursor may already be at the
    // terminating zero. SkipSeparator then stays put, and the missing false value is reported by
    // ReadQuoted instead of reading beyond the text.
    cursor += SkipSeparator(cursor);
    size_t number = 0;
    cursor += ReadNumber(cursor, &number);
    cursor += SkipSeparator(cursor);
    const char* falseText = cursor;
    Quoted falseValue;
    if (!ReadQuoted(falseText, &falseValue))
    {
        wxLogError("Invalid Condition command, see previous message.");
        return nullptr;
    }
    if (!IsEnd(falseText[falseValue.next]))
    {
        wxLogError("Invalid Condition command, we found invalid end of command, expected '\a' or '<', we have:'%s'!",
                   Excerpt(falseText, falseValue.next + 10));
        return nullptr;
    }
    auto command = std::make_unique<ConditionCommand>();
    command->SetPatern(Argument(arguments, pattern));
    command->SetTrueResultValue(Argument(trueText, trueValue));
    command->SetFalseResultValue(Argument(falseText, falseValue));
    // Any non-zero number counts as true, a saturated one included; a number without digits reads
    // as 0 and counts as false.
    command->SetLeaveInputValue(number != 0);
    *length = (falseText - arguments) + falseValue.next;
    return command;
}

// For `";",1<` delimiter.next is 3, the number is read at 4 and the end byte is found at 5. Blanks
// are accepted before the comma, where the quote reader skips them, but not between the comma and
// the end byte.
std::unique_ptr<ParserCommand> ReadCombine(const char* arguments, const char* floor, unsigned long* length)
{
    Quoted delimiter;
    if (!ReadQuoted(arguments, &delimiter))
    {
        wxLogError("Invalid Combine command, see previous message.");
        return nullptr;
    }
    if (arguments[delimiter.next] != ',')
    {
        wxLogError("Invalid Combine, expected symbol ',', we have:'%s'!",
                   Excerpt(arguments + delimiter.next - delimiter.length, 10));
        return nullptr;
    }
    unsigned long at = delimiter.next + 1;
    size_t number = 0;
    // Digits may be absent: `";",<` leaves number at 0 and the flag below false.
    at += ReadNumber(arguments + at, &number);
    if (!IsEnd(arguments[at]))
    {
        wxLogError("Invalid Combine command, we found invalid end of command, expected '\a' or '<', we have:'%s'!",
                   ExcerptBefore(floor, arguments + at, 5, 10));
        return nullptr;
    }
    auto command = std::make_unique<CombineCommand>();
    command->SetDelimiter(Argument(arguments, delimiter));
    command->SetMissEmptyItems(number != 0);
    *length = at;
    return command;
}

// Reads key-value pairs joined by '-' and separated by commas. For `"a"-"1","b"-"2"<` the first
// pair ends at 7, the second begins at 8, and *length is 15. Cases are added while reading, so a
// later fault discards the partly filled command along with its unique_ptr.
std::unique_ptr<ParserCommand> ReadSwitch(const char* arguments, unsigned long* length)
{
    auto command = std::make_unique<SwitchCommand>();
    unsigned long at = 0;
    // An end byte directly after the keyword is valid and gives a command without cases. The test
    // is made only here, so after a comma another pair is required.
    if (IsEnd(arguments[at]))
    {
        *length = at;
        return command;
    }
    for (;;)
    {
        Quoted key;
        if (!ReadQuoted(arguments + at, &key))
        {
            wxLogError("Invalid Switch command, see previous message.");
            return nullptr;
        }
        // `at` moves on before the pair is stored, while the key's offsets still count from here.
        const unsigned long keyAt = at;
        at += key.next;
        if (arguments[at] != '-')
        {
            wxLogError("Invalid Switch command, expected symbol '-', we have:'%s'!",
                       Excerpt(arguments + at - key.length, 10));
            return nullptr;
        }
        const unsigned long valueAt = at + 1;
        Quoted value;
        if (!ReadQuoted(arguments + valueAt, &value))
        {
            wxLogError("Invalid Switch command, see previous message.");
            return nullptr;
        }
        at = valueAt + value.next;
        command->AddCase(Argument(arguments + keyAt, key), Argument(arguments + valueAt, value));
        if (arguments[at] == ',')
        {
            ++at;
            continue;
        }
        if (IsEnd(arguments[at]))
            break;
        wxLogError("Invalid Switch command, expected symbol ',', we have:'%s'!",
                   Excerpt(arguments + at - value.length, 10));
        return nullptr;
    }
    *length = at;
    return command;
}

// The caller skips blanks first, as the keyword must begin exactly at `text`; it is matched
// case-sensitively. *length is written only on success and covers keyword and arguments, so
// text[*length] is the end byte.
std::unique_ptr<ParserCommand> ReadCommand(const char* text, const char* floor, unsigned long* length)
{
    for (const auto& name : ParserScriptHandler::m_commandNames)
    {
        if (std::strncmp(text, name.keyword, name.length) != 0)
            continue;
        const char* arguments = text + name.length;
        unsigned long argumentsLength = 0;
        std::unique_ptr<ParserCommand> command;
        // The distance from the table's start is the entry's index, which is why `name` must be a
        // reference and not a copy.
        switch (&name - ParserScriptHandler::m_commandNames)
        {
        case 0:
            command = ReadPatternCommand<FindCommand>(arguments, &argumentsLength, "Find");
            break;
        case 1:
            command = ReadReplace(arguments, &argumentsLength);
            break;
        case 2:
            command = ReadPatternCommand<SplitCommand>(arguments, &argumentsLength, "Split");
            break;
        case 3:
            command = ReadFilter(arguments, floor, &argumentsLength);
            break;
        case 4:
            command = ReadCondition(arguments, &argumentsLength);
            break;
        case 5:
            command = ReadCombine(arguments, floor, &argumentsLength);
            break;
        case 6:
            command = ReadSwitch(arguments, &argumentsLength);
            break;
        default:
            return nullptr; // the empty keyword: no command begins here
        }
        if (command)
            *length = name.length + argumentsLength;
        return command;
    }
    return nullptr;
}

// Reads the opening tag, commands separated by 0x07, and the closing tag. A procedure without
// commands is valid: for `<"p"></"p">` the cursor is at 5 after the opening tag, the closing tag
// adds 6, and *length is 11. Blanks before the opening tag are included in *length.
std::unique_ptr<Procedure> ReadProcedure(const char* text, const char* floor, unsigned long* length)
{
    const char* open = SkipBlanks(text);
    if (*open != '<')
    {
        wxLogError("Invalid Procedure, we found invalid symbol: '%s', expected '<', we have following text:'%s'!",
                   ByteText(*open), Excerpt(open, 10));
        return nullptr;
    }
    Quoted name;
    // SearchTextInQuote has already logged the reason.
    if (!ReadQuoted(open + 1, &name))
        return nullptr;
    // The undecoded bytes are kept because the closing tag is compared byte by byte, with doubled
    // quotes as written and independent of the locale.
    const char* rawName = open + 1 + name.start;
    const wxString procedureName = DecodeLocale(rawName, name.length);
    const char* cursor = open + 1 + name.next;
    if (*cursor != '>')
    {
        wxLogError("Invalid Procedure:'%s', we found invalid symbol: '%s', expected '>', we have following text:'%s'!",
                   procedureName, ByteText(*cursor), Excerpt(open + 1, name.next + 10));
        return nullptr;
    }
    ++cursor;
    auto procedure = std::make_unique<Procedure>(procedureName);
    for (;;)
    {
        cursor = SkipBlanks(cursor);
        unsigned long commandLength = 0;
        std::unique_ptr<ParserCommand> command = ReadCommand(cursor, floor, &commandLength);
        // Null ends the list both when no keyword stands here and when a command's arguments are
        // faulty. In the second case the cursor still points at the keyword, so the closing tag
        // check below fails and rejects the procedure. A 0x07 after the last command is accepted,
        // since the next round simply finds no keyword.
        if (!command)
            break;
        procedure->AddCommand(std::move(command));
        cursor += commandLength;
        if (*cursor != '\a')
            break;
        ++cursor;
    }
    const std::string closeTag = "</\"" + std::string(rawName, name.length) + "\">";
    // strncmp stops at the terminating zero, so a text shorter than the tag is not read past its
    // end. The tag must match exactly, without blanks inside.
    if (std::strncmp(cursor, closeTag.c_str(), closeTag.size()) != 0)
    {
        wxLogError("Invalid Procedure:'%s', we found invalid close tag: '%s', expected '%s'!", procedureName,
                   Excerpt(cursor, closeTag.size()), DecodeLocale(closeTag.c_str(), closeTag.size()));
        return nullptr;
    }
    cursor += closeTag.size();
    // Starts at '<', so the stored source text leaves out the blanks before the procedure.
    procedure->SetString(DecodeLocale(open, cursor - open));
    *length = cursor - text;
    return procedure;
}

} // namespace

// Null is treated as an empty text, which fails at the opening tag and is logged. The version is
// stored but not compared with anything. The script stays in a unique_ptr until the end, so each
// early return frees it together with the procedures added so far.
ParserScript* ParserScriptHandler::GetParserScript(const char* text)
{
    if (!text)
        text = "";
    const char* cursor = SkipBlanks(text);
    if (std::strncmp(cursor, "<PS", 3) != 0)
    {
        wxLogError("Invalid RenderScript, we found invalid open tag: '%s', expected '<PS \"2.0\">'!",
                   Excerpt(cursor, 8));
        return nullptr;
    }
    cursor += 3;
    Quoted version;
    if (!ReadQuoted(cursor, &version))
    {
        wxLogError("Invalid Scrip version, see previous message.");
        return nullptr;
    }
    if (cursor[version.next] != '>')
    {
        wxLogError("Invalid Script, we found invalid symbol: '%s', expected '>', we have following text:'%s'!",
                   ByteText(cursor[version.next]), Excerpt(cursor, version.next + 10));
        return nullptr;
    }
    auto script = std::make_unique<ParserScript>(DecodeLocale(cursor + version.start, version.length));
    cursor += version.next + 1;
    // The body runs before the test, so a script needs at least one procedure. The loop ends only
    // at a '<' not followed by a quote; any other text goes to ReadProcedure, which rejects it
    // with a message. cursor[1] is read only when cursor[0] is '<', so it is at worst the
    // terminating zero.
    do
    {
        cursor = SkipBlanks(cursor);
        unsigned long length = 0;
        // Passes the start of the whole script as floor, so that an excerpt may reach back before
        // the current command.
        std::unique_ptr<Procedure> procedure = ReadProcedure(cursor, text, &length);
        if (!procedure)
        {
            wxLogError("Invalid Script, see previous message");
            return nullptr;
        }
        script->AddProcedure(std::move(procedure));
        cursor = SkipBlanks(cursor + length);
    } while (!(cursor[0] == '<' && cursor[1] != '"'));
    // Only these five bytes are compared; what follows them is not looked at.
    if (std::strncmp(cursor, "</PS>", 5) != 0)
    {
        wxLogError("Invalid Script, we found invalid close tag: '%s', expected '%s'!", Excerpt(cursor, 5), "</PS>");
        return nullptr;
    }
    // Ownership passes to the caller, who has to delete the script.
    return script.release();
}

std::unique_ptr<Procedure> ParserScriptHandler::GetProcedure(const char* text, unsigned long* length)
{
    // Here the text is its own floor, since nothing is known about the bytes before it. The null
    // check of GetParserScript does not apply, so `text` must not be null.
    return ReadProcedure(text, text, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetCommand(const char* text, unsigned long* length)
{
    return ReadCommand(text, text, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetFindCommand(const char* arguments, unsigned long* length)
{
    return ReadPatternCommand<FindCommand>(arguments, length, "Find");
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetReplaceCommand(const char* arguments, unsigned long* length)
{
    return ReadReplace(arguments, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetSplitCommand(const char* arguments, unsigned long* length)
{
    return ReadPatternCommand<SplitCommand>(arguments, length, "Split");
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetFilterCommand(const char* arguments, unsigned long* length)
{
    return ReadFilter(arguments, arguments, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetConditionCommand(const char* arguments, unsigned long* length)
{
    return ReadCondition(arguments, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetCombineCommand(const char* arguments, unsigned long* length)
{
    return ReadCombine(arguments, arguments, length);
}

std::unique_ptr<ParserCommand> ParserScriptHandler::GetSwitchCommand(const char* arguments, unsigned long* length)
{
    return ReadSwitch(arguments, length);
}

// Finds the first quote that is not doubled. For `"a""b",` the scan steps over the pair at 2 and 3
// and stops at 5, giving start 1, length 4 and result 6. An empty value `"",` gives length 0 and
// result 2. *start and *length are left unchanged on a fault.
unsigned long ParserScriptHandler::SearchTextInQuote(const char* text, unsigned long* start, unsigned long* length)
{
    const unsigned long open = SkipBlanks(text) - text;
    if (text[open] != '"')
    {
        wxLogError("Invalid value, we did not find start quote, we have:'%s'!", Excerpt(text, 10));
        return 0;
    }
    unsigned long at = open + 1;
    for (;;)
    {
        if (text[at] == '\0')
        {
            wxLogError("Invalid value, we did not find end quote, we have:'%s'!", wxString(text, wxConvWhateverWorks));
            return 0;
        }
        if (text[at] == '"')
        {
            // A quote followed by another is part of the value: the extra step here and the common
            // one below pass both, so the second is not taken for the closing quote. Reading at +
            // 1 is within the text because text[at] is not its terminating zero.
            if (text[at + 1] != '"')
                break;
            ++at;
        }
        ++at;
    }
    // The closing quote may not be the text's last byte: a value always has a follower.
    if (text[at + 1] == '\0')
    {
        wxLogError("Invalid value, we did not find end quote, we have:'%s'!", wxString(text, wxConvWhateverWorks));
        return 0;
    }
    *start = open + 1;
    *length = at - (open + 1);
    return SkipBlanks(text + at + 1) - text;
}

std::unique_ptr<char[]> ParserScriptHandler::GetPartOfText(const char* text, unsigned long n)
{
    // strnlen looks at no more than n bytes, so n may exceed the text's length. Null gives size 0
    // and thus an empty string, and the copy below is skipped so that memcpy gets no null pointer.
    const size_t size = text ? strnlen(text, n) : 0;
    auto part = std::make_unique<char[]>(size + 1);
    if (size)
        std::memcpy(part.get(), text, size);
    part[size] = '\0';
    return part;
}

} // namespace Dravnel::Core
