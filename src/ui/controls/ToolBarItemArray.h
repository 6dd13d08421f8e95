#pragma once

#include "ui/controls/ToolBarItem.h"

#include <memory>
#include <vector>

namespace Dravnel::UI::Controls
{

/// An owning array of toolbar items. A stored item keeps its address until it is
/// removed, so pointers handed out by the toolbar stay valid.
class ToolBarItemArray
{
public:
    ToolBarItemArray() = default;
    ToolBarItemArray(const ToolBarItemArray& other);
    ToolBarItemArray& operator=(const ToolBarItemArray& other);

    /// Stores a copy of the item and returns the stored one.
    ToolBarItem* Add(const ToolBarItem& item);
    void RemoveAt(size_t index, size_t count = 1);
    void Empty() { m_items.clear(); }
    void Clear() { m_items.clear(); }
    size_t GetCount() const { return m_items.size(); }
    ToolBarItem& Last() const { return *m_items.back(); }
    ToolBarItem& operator[](size_t index) const { return *m_items[index]; }
    ToolBarItem& Item(size_t index) const { return *m_items[index]; }

private:
    std::vector<std::unique_ptr<ToolBarItem>> m_items;
};

} // namespace Dravnel::UI::Controls
