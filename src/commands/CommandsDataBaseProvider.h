#pragma once

#include "commands/CommandServiceHolder.h"

namespace Dravnel::Core
{

class DataBaseProvider;

/// The holder through which the commands reach the database provider.
class CommandsDataBaseProvider : public CommandServiceHolder<CommandsDataBaseProvider, const DataBaseProvider>
{
public:
    void SetDataBaseProvider(const DataBaseProvider* value) { m_service = value; }
    /// Null until set.
    const DataBaseProvider* GetDataBaseProvider() const { return m_service; }

private:
    friend class CommandServiceHolder<CommandsDataBaseProvider, const DataBaseProvider>;
    CommandsDataBaseProvider() = default;
};

} // namespace Dravnel::Core
