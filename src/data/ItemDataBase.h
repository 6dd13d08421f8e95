#pragma once

#include <cstddef>

namespace Dravnel::Core
{

class CatalogItem;
class Contact;

/// Base of the items of the grouped lists (offers and contacts).
class ItemDataBase
{
public:
    explicit ItemDataBase(size_t id = 0) : m_id(id) {}
    virtual ~ItemDataBase() = default;

    /// The offer itself, or null for other items.
    virtual CatalogItem* GetCatalogItem() { return nullptr; }
    /// The contact itself, or null for other items.
    virtual Contact* GetContact() { return nullptr; }

    /// The item's identity; 0 for a new item.
    size_t GetId() const { return m_id; }
    void SetId(size_t id) { m_id = id; }

protected:
    size_t m_id;
};

/// Ascending by id.
int CompareItemDataBase(const ItemDataBase* first, const ItemDataBase* second);

} // namespace Dravnel::Core
