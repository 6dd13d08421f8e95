/*
 * Selects items by one criterion only: parity comes first, then listed positions, and the pattern
 * is consulted only when neither is set.
 */
#include "data/parserscript/FilterCommand.h"

namespace Dravnel::Core
{

wxArrayString FilterCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    if (items.empty())
        return result;
    if (m_even || m_odd)
    {
        // Positions count from zero, and even wins when both flags are set: four items give 0 and
        // 2, or 1 and 3 for odd alone.
        for (size_t position = m_even ? 0 : 1; position < items.size(); position += 2)
            result.Add(items[position]);
        return result;
    }
    if (!m_indexes.IsEmpty())
    {
        for (size_t index : m_indexes)
        {
            // Positions past the end are skipped; list order and repeats carry over.
            if (index < items.size())
                result.Add(items[index]);
        }
        return result;
    }
    for (const wxString& item : items)
    {
        if (Contains(item))
            result.Add(item);
    }
    return result;
}

std::unique_ptr<ParserCommand> FilterCommand::Clone() const
{
    auto clone = std::make_unique<FilterCommand>();
    CopyPatternTo(*clone);
    clone->SetOdd(m_odd);
    clone->SetEven(m_even);
    clone->SetIndexs(m_indexes);
    return clone;
}

} // namespace Dravnel::Core
