/*
 * Keeps the handlers in a map by command name. Adding a name again replaces its entry, and an
 * unknown name gives null.
 */
#include "CommandTable.h"

namespace Dravnel::ContentService
{

void CommandTable::Add(const std::string& command, CommandHandler handler, bool compressed)
{
    m_entries[command] = Entry{std::move(handler), compressed};
}

const CommandTable::Entry* CommandTable::Find(const std::string& command) const
{
    const auto found = m_entries.find(command);
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace Dravnel::ContentService
