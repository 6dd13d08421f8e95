#include "data/parserscript/ParserCommand.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

bool IsAsciiBlank(wxChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// The piece [start, end) of the text without ASCII white space at both ends.
void TrimRange(const wxString& text, size_t& start, size_t& end)
{
    const wxChar* chars = text.wc_str();
    while (start < end && IsAsciiBlank(chars[start]))
        ++start;
    while (end > start && IsAsciiBlank(chars[end - 1]))
        --end;
}

} // namespace

ParserCommand::~ParserCommand() = default;

void ParserCommand::SetPatern(const wxString& pattern)
{
    m_pattern.clear();
    if (!m_regex.Compile(pattern, m_regexFlags))
    {
        wxLogError("Invalid regex patern for Command.");
        return;
    }
    // The same library compiles the same pattern: this fails only where wxRegEx failed.
    m_offsetRegex.Compile(pattern);
    m_pattern = pattern;
}

void ParserCommand::AddTrimmed(wxArrayString& list, const wxString& item, size_t start, size_t length)
{
    size_t end = start + length;
    TrimRange(item, start, end);
    list.Add(wxString());
    list.Last().assign(item, start, end - start);
}

void ParserCommand::AddTrimmed(wxArrayString& list, wxString& taken)
{
    size_t start = 0;
    size_t end = taken.length();
    TrimRange(taken, start, end);
    taken.erase(end);
    taken.erase(0, start);
    list.Add(wxString());
    list.Last().swap(taken);
}

bool ParserCommand::Contains(const wxString& text) const
{
    if (!HasRegex())
        return false;
    // Through the bounded search, as every search of a page's text.
    OffsetRegEx::Search search(m_offsetRegex, text);
    size_t start = 0;
    size_t length = 0;
    return search.Find(0, &start, &length);
}

void ParserCommand::CopyPatternTo(ParserCommand& clone) const
{
    if (HasRegex())
        clone.SetPatern(m_pattern);
}

void ParserCommand::LogSearchLimit(size_t textLength) const
{
    wxLogError("Search for '%s' stopped: more than %zu characters scanned in a text of %zu characters.", m_pattern,
               kMaxSearchedChars, textLength);
}

} // namespace Dravnel::Core
