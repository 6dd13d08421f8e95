/*
 * Creates one shared holder at the first request and clears the pointer when that object is
 * destroyed, so a later request makes another.
 */
#include "commands/CommandsHashProvider.h"

namespace Dravnel::Core
{

CommandsHashProvider* CommandsHashProvider::m_instance = nullptr;

CommandsHashProvider* CommandsHashProvider::GetInstance()
{
    if (!m_instance)
        m_instance = new CommandsHashProvider();
    return m_instance;
}

CommandsHashProvider::~CommandsHashProvider()
{
    if (m_instance == this)
        m_instance = nullptr;
}

} // namespace Dravnel::Core
