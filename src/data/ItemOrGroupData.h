#pragma once

#include "data/GroupData.h"
#include "data/ItemDataBase.h"

namespace Dravnel::Core
{

/// One row of a grouped list: an item or a group header, owned by the row.
class ItemOrGroupData
{
public:
    explicit ItemOrGroupData(ItemDataBase* item) : m_item(item) {}
    explicit ItemOrGroupData(GroupData* group) : m_group(group) {}
    ~ItemOrGroupData();
    ItemOrGroupData(const ItemOrGroupData&) = delete;
    ItemOrGroupData& operator=(const ItemOrGroupData&) = delete;

    bool IsGroup() const { return m_group != nullptr; }
    ItemDataBase* GetItem() const { return m_item; }
    GroupData* GetGroup() const { return m_group; }
    /// Replaces the item without deleting the old one; null detaches it, so that deleting
    /// the row keeps the item alive.
    void SetItem(ItemDataBase* item) { m_item = item; }

private:
    ItemDataBase* m_item = nullptr;
    GroupData* m_group = nullptr;
};

} // namespace Dravnel::Core
