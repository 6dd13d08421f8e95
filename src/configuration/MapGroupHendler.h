#pragma once

#include <wx/string.h>

class wxXmlNode;

namespace Dravnel::Configuration
{

class MapGroup;
class Settings;

/// Reader and writer of the options map "rc/mapping.xml": groups of options pages.
class MapGroupHendler
{
public:
    /// The group with everything below it, or null when the node is null or anything below
    /// it is invalid (each failing level logs its own line). `resourcesDir` is the folder the
    /// pages' XRC paths are relative to.
    static MapGroup* CreateMapGroup(wxXmlNode* node, Settings* settings, const wxString& resourcesDir);
    /// A new `group` element with a child per part; the caller owns it.
    static wxXmlNode* CreateNode(MapGroup* group);
};

} // namespace Dravnel::Configuration
