#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class CatalogItem;

/// Offers travelling between subsystems. Owns nothing: each holder decides whether it
/// deletes the offers.
class ArrayCatalogs : public PointerArray<CatalogItem>
{
};

} // namespace Dravnel::Core
