#pragma once

#include <wx/string.h>

class wxXmlNode;

namespace Dravnel::Configuration
{

class MapItem;
class Settings;

/// Reader and writer of the options map's `item` element (one options page).
class MapItemHendler
{
public:
    /// A new item with its merges, or null after logging the reason. The page's XRC file is
    /// `resourcesDir`, the path separator and the "xrc" attribute.
    static MapItem* CreateItem(wxXmlNode* node, Settings* settings, const wxString& resourcesDir);
    /// A new `item` element with its `merge` children; the caller owns it.
    static wxXmlNode* CreateNode(MapItem* item);
};

} // namespace Dravnel::Configuration
