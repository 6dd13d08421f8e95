/*
 * Looks each item up by its lowered form, so only a key stored in lower case can match.
 */
#include "data/parserscript/SwitchCommand.h"

namespace Dravnel::Core
{

wxArrayString SwitchCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        const wxString key = item.Lower();
        const SwitchItem* found = m_cases.Find(key);
        // A value equal to the lowered key leaves the item's own capitals: "Diesel" with the case
        // "diesel" to "diesel" stays "Diesel".
        result.Add(found && found->value != key ? found->value : item);
    }
    return result;
}

std::unique_ptr<ParserCommand> SwitchCommand::Clone() const
{
    auto clone = std::make_unique<SwitchCommand>();
    CopyPatternTo(*clone);
    clone->m_cases = m_cases;
    return clone;
}

} // namespace Dravnel::Core
