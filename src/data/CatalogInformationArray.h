#pragma once

#include "data/CatalogItemsInformation.h"
#include "data/PointerArray.h"

namespace Dravnel::Core
{

/// Found-offer batches in the order added; never frees its elements.
class CatalogInformationArray : public PointerArray<CatalogItemsInformation>
{
};

} // namespace Dravnel::Core
