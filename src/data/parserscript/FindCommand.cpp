#include "data/parserscript/FindCommand.h"

namespace Dravnel::Core
{

wxArrayString FindCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        if (item.empty())
        {
            result.Add(wxString());
            continue;
        }
        bool emptyMatch = false;
        const size_t rest = WalkMatches(item, &emptyMatch,
                                        [&result, &item](size_t, size_t start, size_t length)
                                        { AddTrimmed(result, item, start, length); });
        // A pattern that matches the empty text yields the text it was searched in, as it is.
        if (emptyMatch)
        {
            result.Add(wxString());
            result.Last().assign(item, rest, wxString::npos);
        }
    }
    return result;
}

std::unique_ptr<ParserCommand> FindCommand::Clone() const
{
    auto clone = std::make_unique<FindCommand>();
    CopyPatternTo(*clone);
    return clone;
}

} // namespace Dravnel::Core
