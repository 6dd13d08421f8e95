#pragma once

#include <cstddef>

namespace Dravnel::Core
{

/// An object's id and its position in its list.
struct IdRelationIndex
{
    size_t id;
    size_t index;
};

/// Ascending by id, for any two ids however far apart.
int CompareIdsIndexs(const IdRelationIndex& first, const IdRelationIndex& second);

} // namespace Dravnel::Core
