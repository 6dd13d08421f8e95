#pragma once

#include "data/DependentChangesItem.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// The dependent changes of one page, in site-definition order; owns them.
class DependentChangesItems
{
public:
    /// Appends the item, taking ownership.
    void Add(DependentChangesItem* item) { m_items.emplace_back(item); }
    size_t GetCount() const { return m_items.size(); }
    DependentChangesItem* operator[](size_t position) const { return m_items[position].get(); }
    /// The first item whose trigger matches the chosen value ids, or null; later matching
    /// items are not applied.
    DependentChangesItem* FindTriggered(const ArraySizeT& chosenIds) const
    {
        for (const auto& item : m_items)
            if (!item->GetHookValues() || item->GetHookValues()->IsTriggered(chosenIds))
                return item.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<DependentChangesItem>> m_items;
};

} // namespace Dravnel::Core
