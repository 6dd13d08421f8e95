/*
 * Keeps one lazily created holder, shared by its callers until deleted.
 */
#include "commands/CommandsDataBaseProvider.h"

namespace Dravnel::Core
{

CommandsDataBaseProvider* CommandsDataBaseProvider::m_instance = nullptr;

CommandsDataBaseProvider* CommandsDataBaseProvider::GetInstance()
{
    if (!m_instance)
        m_instance = new CommandsDataBaseProvider();
    return m_instance;
}

CommandsDataBaseProvider::~CommandsDataBaseProvider()
{
    // Clearing the pointer keeps GetInstance from returning a deleted holder.
    if (m_instance == this)
        m_instance = nullptr;
}

} // namespace Dravnel::Core
