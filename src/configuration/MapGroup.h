#pragma once

#include "configuration/MapPart.h"

#include <wx/string.h>

namespace Dravnel::Configuration
{

class MapItem;

/// A group of the options map: pages and sub-groups in file order. Owns its parts.
class MapGroup
{
public:
    explicit MapGroup(const wxString& name) : m_name(name) {}
    ~MapGroup();
    MapGroup(const MapGroup&) = delete;
    MapGroup& operator=(const MapGroup&) = delete;

    /// The name as written in the file, not translated.
    wxString GetName() const { return m_name; }
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }
    /// Append the child in a new part, taking ownership.
    void Add(MapItem* item) { m_parts.Add(new MapPart(item)); }
    void Add(MapGroup* group) { m_parts.Add(new MapPart(group)); }
    /// A copy of the array; the group keeps ownership of the parts.
    MapPartArray GetArray() const { return m_parts; }

private:
    wxString m_name;
    int m_image = -1;
    MapPartArray m_parts;
};

} // namespace Dravnel::Configuration
