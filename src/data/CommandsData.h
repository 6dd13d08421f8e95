#pragma once

#include "contracts/CommandTypeID.h"
#include "data/PointerArray.h"

namespace Dravnel::Core
{

class CommandData;

/// Ascending by command number.
int CompareCommandData(const CommandData* first, const CommandData* second);

using CommandsDataBase = PointerArray<CommandData>;

/// The command definitions of a workflow, kept sorted by number; owns nothing.
class CommandsData : public CommandsDataBase
{
public:
    /// Inserts after every command of a lower or equal number.
    void Add(CommandData* command);
    /// Gives every command its previous and next command ids from its compatibility types.
    /// Only appends: calling it twice duplicates every pair.
    void FillPrevAndNextCommandIDs();
    /// The command of the id's number when its type is the id's type, else null.
    CommandData* FindByTypeId(const CommandTypeID& id) const;
};

} // namespace Dravnel::Core
