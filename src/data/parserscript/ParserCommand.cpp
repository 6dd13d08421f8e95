#include "data/parserscript/ParserCommand.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{
const wxString kAsciiBlanks = " \t\n\v\f\r";
}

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

wxString ParserCommand::Trimmed(const wxString& item)
{
    const size_t first = item.find_first_not_of(kAsciiBlanks);
    if (first == wxString::npos)
        return wxString();
    const size_t last = item.find_last_not_of(kAsciiBlanks);
    return item.substr(first, last - first + 1);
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
