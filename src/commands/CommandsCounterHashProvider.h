#pragma once

#include "commands/CommandServiceHolder.h"

namespace Dravnel::Core
{

class CounterHash;

/// The holder through which the commands reach the offer counters.
class CommandsCounterHashProvider : public CommandServiceHolder<CommandsCounterHashProvider, CounterHash>
{
public:
    void SetHash(CounterHash* value) { m_service = value; }
    /// Null until set.
    CounterHash* GetHash() const { return m_service; }

private:
    friend class CommandServiceHolder<CommandsCounterHashProvider, CounterHash>;
    CommandsCounterHashProvider() = default;
};

} // namespace Dravnel::Core
