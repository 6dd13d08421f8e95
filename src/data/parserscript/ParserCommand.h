#pragma once

#include "data/parserscript/OffsetRegEx.h"
#include "data/parserscript/SharedRegEx.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One command of a parser-script procedure: maps a list of texts to a new list.
///
/// A command is built once by the script reader and only read afterwards; Execute may
/// run on many threads at once and keeps every match position in the call.
class ParserCommand
{
public:
    ParserCommand() = default;
    virtual ~ParserCommand();
    ParserCommand(const ParserCommand&) = delete;
    ParserCommand& operator=(const ParserCommand&) = delete;

    virtual wxArrayString Execute(const wxArrayString& items) const = 0;
    /// A new command of the same kind and settings; its pattern is compiled anew.
    virtual std::unique_ptr<ParserCommand> Clone() const = 0;

    /// Compiles the pattern (advanced syntax, case ignored). A pattern that does not
    /// compile is logged and leaves the command without an expression: it then matches
    /// nothing.
    void SetPatern(const wxString& pattern);
    /// The compiled pattern's text; empty when none was set or it did not compile.
    const wxString& GetPatern() const { return m_pattern; }

    /// The most characters that the searches of one command may scan in one text, counted
    /// as the sum of the remaining lengths searched. Every search may scan all of the
    /// remaining text, so a pattern matching very often in a huge page can cost time
    /// quadratic in the page; past this bound the command logs an error and keeps what it
    /// found so far.
    static constexpr size_t kMaxSearchedChars = size_t(1) << 30;

protected:
    /// Appends the piece [start, start + length) of the item without ASCII white space at
    /// both ends (other spaces, no-break, stay), copied once: a piece may be most of a page.
    static void AddTrimmed(wxArrayString& list, const wxString& item, size_t start, size_t length);
    /// Appends the text without ASCII white space at both ends, taking it over (it is left
    /// empty).
    static void AddTrimmed(wxArrayString& list, wxString& taken);

    bool HasRegex() const { return m_regex.IsValid(); }
    /// The compiled expression for one call; only when HasRegex.
    SharedRegEx::Lease AcquireRegex() const { return m_regex.Acquire(); }
    /// True when the expression matches anywhere in the text; false without expression.
    bool Contains(const wxString& text) const;
    /// Copies the pattern to a clone (compiling it anew) when this command has one.
    void CopyPatternTo(ParserCommand& clone) const;

    /// Walks the matches from left to right without overlap; each search treats the
    /// remaining text as a text of its own. onMatch(from, start, length) is called for
    /// every non-empty match, with positions in item: from is where the search began, the
    /// match is [start, start + length). Returns the position of the text left after the
    /// last non-empty match; *emptyMatch tells whether the walk ended on a match of length
    /// zero. The rest is searched in place, so the walk is linear in the item's length.
    template <typename OnMatch> size_t WalkMatches(const wxString& item, bool* emptyMatch, OnMatch onMatch) const;

    /// The pattern compiled for searches that start inside a text; only when HasRegex.
    const OffsetRegEx& GetOffsetRegex() const { return m_offsetRegex; }

private:
    void LogSearchLimit(size_t textLength) const;

    const std::uint32_t m_regexFlags = wxRE_ADVANCED | wxRE_ICASE;
    SharedRegEx m_regex;
    /// The same pattern for the walks of find and split.
    OffsetRegEx m_offsetRegex;
    wxString m_pattern;
};

/// The commands of a procedure in script order, owned.
using ArrayParserCommand = std::vector<std::unique_ptr<ParserCommand>>;

template <typename OnMatch>
size_t ParserCommand::WalkMatches(const wxString& item, bool* emptyMatch, OnMatch onMatch) const
{
    *emptyMatch = false;
    if (!HasRegex())
        return 0;
    OffsetRegEx::Search search(m_offsetRegex, item);
    size_t offset = 0;
    size_t searched = 0;
    while (offset < item.length())
    {
        searched += item.length() - offset;
        if (searched > kMaxSearchedChars)
        {
            LogSearchLimit(item.length());
            break;
        }
        size_t start = 0;
        size_t length = 0;
        if (!search.Find(offset, &start, &length))
            break;
        if (length == 0)
        {
            *emptyMatch = true;
            break;
        }
        onMatch(offset, offset + start, length);
        offset += start + length;
    }
    return offset;
}

} // namespace Dravnel::Core
