/*
 * Folds a list into a single text, appending the delimiter after each kept item and cutting the
 * surplus one at the end.
 */
#include "data/parserscript/CombineCommand.h"

namespace Dravnel::Core
{

wxArrayString CombineCommand::Execute(const wxArrayString& items) const
{
    if (items.size() < 2)
        return items;
    wxString joined;
    for (const wxString& item : items)
    {
        if (m_missEmptyItems && item.empty())
            continue;
        joined += item;
        joined += m_delimiter;
    }
    // With "a", "b" and ", " the text "a, b, " is cut at 6 - 2 = 4. When all items were skipped,
    // the guard prevents unsigned underflow and the result is one empty item.
    if (!joined.empty())
        joined.erase(joined.length() - m_delimiter.length());
    wxArrayString result;
    result.Add(joined);
    return result;
}

std::unique_ptr<ParserCommand> CombineCommand::Clone() const
{
    auto clone = std::make_unique<CombineCommand>();
    CopyPatternTo(*clone);
    clone->SetDelimiter(m_delimiter);
    clone->SetMissEmptyItems(m_missEmptyItems);
    return clone;
}

} // namespace Dravnel::Core
