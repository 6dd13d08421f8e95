#pragma once

#include "configuration/MapMerge.h"

#include <wx/string.h>

namespace Dravnel::Configuration
{

/// One options page of the options map: its XRC file, panel name, title and bindings.
/// Owns its merges.
class MapItem
{
public:
    /// `title` is translated here; `xrc` is the full path of the page's XRC file.
    MapItem(const wxString& name, const wxString& title, const wxString& xrc);
    ~MapItem();
    MapItem(const MapItem&) = delete;
    MapItem& operator=(const MapItem&) = delete;

    wxString GetName() const { return m_name; }
    wxString GetTitle() const { return m_title; }
    wxString GetXrc() const { return m_xrc; }
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }
    /// Appends a merge, taking ownership.
    void Add(MapMerge* merge) { m_merges.Add(merge); }
    /// A copy of the array; the item keeps ownership of the merges.
    MapMergeArray GetMapMergeArray() const { return m_merges; }

private:
    wxString m_xrc;
    wxString m_name;
    wxString m_title;
    MapMergeArray m_merges;
    int m_image = -1;
};

} // namespace Dravnel::Configuration
