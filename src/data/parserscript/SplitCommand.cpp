#include "data/parserscript/SplitCommand.h"

namespace Dravnel::Core
{

wxArrayString SplitCommand::Execute(const wxArrayString& items) const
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
        const wxString rest = WalkMatches(item, &emptyMatch,
                                          [&result](const wxString& text, size_t start, size_t)
                                          { result.Add(Trimmed(text.substr(0, start))); });
        // A separator at the end leaves nothing behind it: no empty last piece.
        if (!rest.empty())
            result.Add(Trimmed(rest));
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
