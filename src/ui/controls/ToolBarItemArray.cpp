/*
 * Keeps toolbar items as separately allocated copies, so growing the vector moves only pointers
 * and not the items.
 */
#include "ui/controls/ToolBarItemArray.h"

namespace Dravnel::UI::Controls
{

ToolBarItemArray::ToolBarItemArray(const ToolBarItemArray& other) { *this = other; }

ToolBarItemArray& ToolBarItemArray::operator=(const ToolBarItemArray& other)
{
    if (this == &other)
        return *this;
    m_items.clear();
    for (const auto& item : other.m_items)
        Add(*item);
    return *this;
}

ToolBarItem* ToolBarItemArray::Add(const ToolBarItem& item)
{
    // The item's copy constructor drops the path builder, so a builder has to be set on the
    // returned item.
    m_items.push_back(std::make_unique<ToolBarItem>(item));
    return m_items.back().get();
}

void ToolBarItemArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // Clamped to the end: with 5 items, index 3 and count 4 remove items 3 and 4.
    const size_t end = std::min(m_items.size(), index + count);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                  m_items.begin() + static_cast<std::ptrdiff_t>(end));
}

} // namespace Dravnel::UI::Controls
