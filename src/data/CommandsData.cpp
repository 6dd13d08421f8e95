/*
 * Keeps a workflow's commands sorted by number and links them through (type, number) pairs. Add
 * finds the place by binary search, and the lookup and the linking both rely on the resulting
 * order. Linking belongs after the last Add, since it sees just the commands present at that
 * moment.
 */
#include "data/CommandsData.h"

#include "data/CommandData.h"

#include <wx/debug.h>

namespace Dravnel::Core
{

int CompareCommandData(const CommandData* first, const CommandData* second)
{
    const int a = first->GetNumber(), b = second->GetNumber();
    return a < b ? -1 : (a > b ? 1 : 0);
}

void CommandsData::Add(CommandData* command)
{
    wxCHECK_RET(command, "CommandsData::Add: null command");
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        // Moving right on equality puts a newcomer behind its equals: adding 20 to 10, 20, 20 ends
        // with low = 3, so equal numbers keep their order of arrival.
        if (CompareCommandData(m_items[middle], command) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    m_items.insert(m_items.begin() + low, command);
}

void CommandsData::FillPrevAndNextCommandIDs()
{
    const size_t count = m_items.size();
    for (size_t current = 0; current < count; ++current)
    {
        CommandData* command = m_items[current];
        if (!command)
            continue;
        const CommandTypes& compatible = command->GetCompatabilityTypes();
        size_t position = 0;
        for (; position < count; ++position)
        {
            const CommandData* entry = m_items[position];
            if (!entry)
                continue;
            if (entry->GetNumber() >= command->GetNumber())
                break;
            if (compatible.Exists(entry->GetType()))
                command->GetPreviousCommandIds().Add(CommandTypeID(entry->GetType(), entry->GetNumber()));
        }
        // With distinct numbers the loop above stops at the command itself, and the increment
        // steps over it. In 10, 20, 30 the command 20 stops at position 1, so the search for next
        // commands starts at 30.
        for (++position; position < count; ++position)
        {
            const CommandData* entry = m_items[position];
            if (entry && compatible.Exists(entry->GetType()))
                command->GetNextCommandIds().Add(CommandTypeID(entry->GetType(), entry->GetNumber()));
        }
    }
}

CommandData* CommandsData::FindByTypeId(const CommandTypeID& id) const
{
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const int number = m_items[middle]->GetNumber();
        if (number < id.GetNumber())
            low = middle + 1;
        else if (number > id.GetNumber())
            high = middle;
        else
            return m_items[middle]->GetType() == id.GetType() ? m_items[middle] : nullptr;
    }
    return nullptr;
}

} // namespace Dravnel::Core
