#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class FavoriteFolder;

/// Favourite folders, kept sorted by FavoriteFolder::CompareFavoriteFolder by whoever
/// inserts (FavoriteFolder::IndexOf gives the place). Owns nothing: the model's list
/// deletes its folders, copies share them.
class ArrayFavoriteFolders : public PointerArray<FavoriteFolder>
{
};

} // namespace Dravnel::Core
