/*
 * Creates the single holder on first request and hands out the same one until it is deleted.
 */
#include "commands/CommandsCounterHashProvider.h"

namespace Dravnel::Core
{

CommandsCounterHashProvider* CommandsCounterHashProvider::m_instance = nullptr;

CommandsCounterHashProvider* CommandsCounterHashProvider::GetInstance()
{
    if (!m_instance)
        m_instance = new CommandsCounterHashProvider();
    return m_instance;
}

CommandsCounterHashProvider::~CommandsCounterHashProvider()
{
    // Deleting any other instance leaves the current one registered.
    if (m_instance == this)
        m_instance = nullptr;
}

} // namespace Dravnel::Core
