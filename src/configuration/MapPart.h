#pragma once

#include <wx/dynarray.h>

namespace Dravnel::Configuration
{

class MapGroup;
class MapItem;

/// One entry of an options-map group: a page or a sub-group, owned.
class MapPart
{
public:
    explicit MapPart(MapGroup* group) : m_part(group), m_isItem(false) {}
    explicit MapPart(MapItem* item) : m_part(item), m_isItem(true) {}
    ~MapPart();
    MapPart(const MapPart&) = delete;
    MapPart& operator=(const MapPart&) = delete;

    bool IsItem() const { return m_isItem; }
    /// The page, or null for a sub-group.
    MapItem* GetItem() const { return m_isItem ? static_cast<MapItem*>(m_part) : nullptr; }
    /// The sub-group, or null for a page.
    MapGroup* GetGroup() const { return m_isItem ? nullptr : static_cast<MapGroup*>(m_part); }

private:
    void* m_part; // owned: a MapItem when m_isItem, else a MapGroup
    bool m_isItem;
};

/// Parts in file order; owned only where the holder says so.
WX_DEFINE_ARRAY_PTR(MapPart*, MapPartArray);

} // namespace Dravnel::Configuration
