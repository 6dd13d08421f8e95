#include "core/views/IItemsViewControler.h"

namespace Dravnel::Core
{

bool IItemsViewControler::RestoreItems(ArraySizeT&, ArraySizeT&) { return true; }

CatalogItem* IItemsViewControler::ReadCatalog(size_t) { return nullptr; }

wxDateTime IItemsViewControler::GetLastSearch() const { return wxDateTime(); }

void IItemsViewControler::SetSortedField(CatalogItems::SORT_BY sortField, bool ascending)
{
    m_sortField = sortField;
    m_ascending = ascending;
}

void IItemsViewControler::SetReading(bool reading)
{
    if (reading)
        m_wasReading = true;
    m_reading = reading;
}

} // namespace Dravnel::Core
