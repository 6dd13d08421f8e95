#pragma once

#include "commands/CommandServiceHolder.h"

namespace Dravnel::Core
{

class ExistMessageHash;

/// The holder through which the commands reach the duplicate index of offers.
class CommandsHashProvider : public CommandServiceHolder<CommandsHashProvider, ExistMessageHash>
{
public:
    void SetHash(ExistMessageHash* value) { m_service = value; }
    /// Null until set.
    ExistMessageHash* GetHash() const { return m_service; }

private:
    friend class CommandServiceHolder<CommandsHashProvider, ExistMessageHash>;
    CommandsHashProvider() = default;
};

} // namespace Dravnel::Core
