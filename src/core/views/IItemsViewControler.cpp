/*
 * Gives pages default behaviour and keeps the reading flags. The deferred calls here run their
 * immediate counterparts and report before returning, while a page that reads later wraps its
 * callback with PendingRead.
 */
#include "core/views/IItemsViewControler.h"

namespace Dravnel::Core
{

bool IItemsViewControler::RestoreItems(ArraySizeT&, ArraySizeT&) { return true; }

bool IItemsViewControler::ResortHeldItems() { return false; }

bool IItemsViewControler::ResortHeldItemsLater(std::function<void(bool)> shown)
{
    if (!ResortHeldItems())
        return false;
    if (shown)
        shown(true);
    return true;
}

CatalogItem* IItemsViewControler::ReadCatalog(size_t) { return nullptr; }

wxDateTime IItemsViewControler::GetLastSearch() const { return wxDateTime(); }

void IItemsViewControler::SetSortedField(CatalogItems::SORT_BY sortField, bool ascending)
{
    m_sortField = sortField;
    m_ascending = ascending;
}

void IItemsViewControler::ReadStoredItemsLater(std::function<void(bool)> shown)
{
    const bool read = ReadStoredItems();
    if (shown)
        shown(read);
}

std::function<void(bool)> IItemsViewControler::PendingRead(std::function<void(bool)> shown)
{
    m_readPending = true;
    const std::weak_ptr<char> lifetime = m_lifetime;
    // The raw this pointer is captured too, so the lifetime check has to come before any member is
    // touched.
    return [this, lifetime, shown](bool read)
    {
        if (lifetime.expired())
            return;
        m_readPending = false;
        // The pair leaves the reading flag off but was-reading set, so a pass in progress notices
        // the new rows.
        SetReading(true);
        SetReading(false);
        if (shown)
            shown(read);
    };
}

void IItemsViewControler::SetReading(bool reading)
{
    if (reading)
        m_wasReading = true;
    m_reading = reading;
}

} // namespace Dravnel::Core
