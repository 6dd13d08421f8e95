#include "data/parserscript/ReplaceCommand.h"

#include <utility>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Appends the replacement of one match as wxRegEx::Replace writes it: a backslash and a
/// decimal number stand for that group, "\\0" and "&" for the whole match, a backslash
/// before any other character for that character; a group that took no part adds nothing.
/// Positions of the groups count from `from` in text.
void AppendReplacement(const wxString& replacement, const wxString& text, size_t from,
                       const OffsetRegEx::Search& search, wxString& out)
{
    for (size_t i = 0; i < replacement.length(); ++i)
    {
        const wxUniChar c = replacement[i];
        size_t group = wxString::npos;
        if (c == '&')
            group = 0;
        else if (c == '\\')
        {
            if (++i == replacement.length())
                break;
            if (replacement[i] >= '0' && replacement[i] <= '9')
            {
                group = 0;
                for (; i < replacement.length() && replacement[i] >= '0' && replacement[i] <= '9'; ++i)
                    group = group * 10 + static_cast<size_t>(replacement[i].GetValue() - '0');
                --i;
            }
        }
        if (group == wxString::npos)
        {
            out += replacement[i];
            continue;
        }
        size_t start = 0;
        size_t length = 0;
        if (search.GetGroup(group, &start, &length))
            out.append(text, from + start, length);
    }
}

} // namespace

wxArrayString ReplaceCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        wxString text = item;
        if (!text.empty() && !ReplaceAll(&text))
        {
            wxLogError("We have potential crash when execute ReplaceAll('%s','%s') for ex %s", item, m_newValue,
                       GetPatern());
            text.clear();
        }
        AddTrimmed(result, text);
    }
    return result;
}

// Every match is replaced as wxRegEx::Replace would do it: each search after a
// replacement sees the rest of the text as a text of its own in which "^" does not match
// at the start. The rest is searched in place rather than through wxRegEx, whose engine
// checks the whole rest of the text again for every match: a text with many matches (a
// page of a hundred thousand tags) took time growing with its square. A search here stops
// at its match, so the walk reads the text about once. A match of length zero cannot be
// replaced without end (wxRegEx would repeat it forever): the text is then given up, as
// before.
bool ReplaceCommand::ReplaceAll(wxString* text) const
{
    if (!HasRegex())
        return true;
    const wxString& source = *text;
    OffsetRegEx::Search search(GetOffsetRegex(), source);
    wxString result;
    size_t offset = 0;
    bool replaced = false;
    // As with wxRegEx, the empty rest after a match at the end is searched too.
    while (offset <= source.length())
    {
        size_t start = 0;
        size_t length = 0;
        if (!search.Find(offset, &start, &length, replaced))
            break;
        if (length == 0)
            return false;
        if (!replaced)
            result.reserve(source.length());
        result.append(source, offset, start);
        AppendReplacement(m_newValue, source, offset, search, result);
        offset += start + length;
        replaced = true;
    }
    if (!replaced)
        return true;
    result.append(source, offset, wxString::npos);
    *text = std::move(result);
    return true;
}

std::unique_ptr<ParserCommand> ReplaceCommand::Clone() const
{
    auto clone = std::make_unique<ReplaceCommand>();
    CopyPatternTo(*clone);
    clone->SetNewValue(m_newValue);
    return clone;
}

} // namespace Dravnel::Core
