/*
 * Orders two items by passing their ids to CompareIds; both must be non-null.
 */
#include "data/ItemDataBase.h"

#include "data/ArraySortedSizeT.h"

namespace Dravnel::Core
{

int CompareItemDataBase(const ItemDataBase* first, const ItemDataBase* second)
{
    return CompareIds(first->GetId(), second->GetId());
}

} // namespace Dravnel::Core
