#include "data/ItemDataSortedArray.h"

#include "data/ArraySortedSizeT.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Dravnel::Core
{

namespace
{

bool Before(const ItemDataBase* first, const ItemDataBase* second) { return CompareItemDataBase(first, second) < 0; }

} // namespace

void ItemDataSortedArray::Sort() const
{
    if (m_sortedCount == m_items.size())
        return;
    // Stable sort and merge, so equal ids keep the order in which they were added (the
    // sorted part was added before the rest).
    const auto middle = m_items.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
    // Sorted as (id, position) pairs, each id read once: comparing through the item pointers
    // reads two items scattered over the heap at every step, which for a list of a million
    // offers read in price order costs more than the sort itself. Position breaks ties, as a
    // stable sort would.
    std::vector<std::pair<size_t, size_t>> keyed;
    keyed.reserve(m_items.size() - m_sortedCount);
    for (size_t position = m_sortedCount; position < m_items.size(); ++position)
        keyed.emplace_back(m_items[position]->GetId(), position);
    std::sort(keyed.begin(), keyed.end());
    std::vector<ItemDataBase*> appended;
    appended.reserve(keyed.size());
    for (const auto& [id, position] : keyed)
        appended.push_back(m_items[position]);
    std::copy(appended.begin(), appended.end(), middle);
    // Ids grow as offers are stored: new items mostly follow the sorted ones, and then the
    // merge, which would look at every item of a long list, has nothing to do.
    if (middle != m_items.begin() && !Before(*middle, *(middle - 1)))
    {
        m_sortedCount = m_items.size();
        return;
    }
    const size_t sorted = m_sortedCount;
    if (appended.size() * 32 < sorted)
    {
        // A few new items in a long list (found offers merged into the shown list): each one's
        // place is found by halving, and the sorted items move once, in blocks, from the back.
        // A merge would compare every item of the list, each read where it lies on the heap.
        std::vector<size_t> places;
        places.reserve(appended.size());
        auto from = m_items.begin();
        for (const ItemDataBase* item : appended)
        {
            from = std::upper_bound(from, middle, item, Before);
            places.push_back(static_cast<size_t>(from - m_items.begin()));
        }
        size_t source = sorted;
        auto target = m_items.end();
        for (size_t i = appended.size(); i > 0; --i)
        {
            const size_t place = places[i - 1];
            target = std::move_backward(m_items.begin() + static_cast<std::ptrdiff_t>(place),
                                        m_items.begin() + static_cast<std::ptrdiff_t>(source), target);
            *--target = appended[i - 1];
            source = place;
        }
    }
    else
        std::inplace_merge(m_items.begin(), middle, m_items.end(), Before);
    m_sortedCount = m_items.size();
}

std::vector<ItemDataBase*>::const_iterator ItemDataSortedArray::LowerBound(size_t id) const
{
    Sort();
    return std::lower_bound(m_items.cbegin(), m_items.cend(), id,
                            [](const ItemDataBase* item, size_t value)
                            { return CompareIds(item->GetId(), value) < 0; });
}

void ItemDataSortedArray::Add(ItemDataBase* item)
{
    const bool inOrder = m_sortedCount == m_items.size() && (m_items.empty() || !Before(item, m_items.back()));
    m_items.push_back(item);
    if (inOrder)
        m_sortedCount = m_items.size();
}

void ItemDataSortedArray::Remove(const ItemDataBase* item)
{
    for (auto position = LowerBound(item->GetId()); position != m_items.cend() && (*position)->GetId() == item->GetId();
         ++position)
    {
        if (*position == item)
        {
            m_items.erase(position);
            m_sortedCount = m_items.size();
            return;
        }
    }
}

ItemDataBase* ItemDataSortedArray::FindById(size_t id) const
{
    auto position = LowerBound(id);
    return position != m_items.cend() && (*position)->GetId() == id ? *position : nullptr;
}

} // namespace Dravnel::Core
