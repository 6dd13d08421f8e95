/*
 * Cuts each item at the pattern's matches, with WalkMatches reporting the text before each match
 * and returning where the uncut tail begins.
 */
#include "data/parserscript/SplitCommand.h"

namespace Dravnel::Core
{

wxArrayString SplitCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        // The tail test below is never true for an empty item, so without this branch the item
        // could vanish from the result.
        if (item.empty())
        {
            result.Add(wxString());
            continue;
        }
        bool emptyMatch = false;
        const size_t rest = WalkMatches(item, &emptyMatch,
                                        [&result, &item](size_t from, size_t start, size_t)
                                        { AddTrimmed(result, item, from, start - from); });
        // A separator at the end leaves nothing behind it: no empty last piece.
        if (rest < item.length())
            AddTrimmed(result, item, rest, item.length() - rest);
    }
    return result;
}

std::unique_ptr<ParserCommand> SplitCommand::Clone() const
{
    auto clone = std::make_unique<SplitCommand>();
    CopyPatternTo(*clone);
    return clone;
}

} // namespace Dravnel::Core
