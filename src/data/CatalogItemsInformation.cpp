/*
 * Copies, counts and frees a batch of offers, and accepts a null offer list throughout.
 */
#include "data/CatalogItemsInformation.h"

#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/SearchCriteria.h"

namespace Dravnel::Core
{

CatalogItemsInformation* CatalogItemsInformation::Clone() const
{
    // The freed count and the serial stay 0 in the copy, so its GetCount covers the cloned offers
    // alone.
    auto* copy = new CatalogItemsInformation(criteria ? criteria->Clone() : nullptr, nullptr);
    if (items)
    {
        copy->items = new ArrayCatalogs();
        for (const CatalogItem* item : *items)
            copy->items->Add(item->Clone());
    }
    return copy;
}

void CatalogItemsInformation::DeleteOffers()
{
    if (!items)
        return;
    for (CatalogItem* item : *items)
        delete item;
    delete items;
    // With the pointer null, a second call returns early.
    items = nullptr;
}

size_t CatalogItemsInformation::GetCount() const { return GetKeptCount() + freed; }

size_t CatalogItemsInformation::GetKeptCount() const { return items ? items->GetCount() : 0; }

} // namespace Dravnel::Core
