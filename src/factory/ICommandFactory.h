#pragma once

namespace Dravnel::Core
{

class CommandData;
class ICommand;

/// Makes the command object of a command definition.
class ICommandFactory
{
public:
    /// A new command for the definition's type, owned by the caller, or null.
    virtual ICommand* GetCommand(CommandData* commandData) = 0;
    virtual ~ICommandFactory() = default;
};

} // namespace Dravnel::Core
