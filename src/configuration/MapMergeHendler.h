#pragma once

class wxXmlNode;

namespace Dravnel::Configuration
{

class MapMerge;
class Settings;

/// Reader and writer of the options map's `merge` element.
class MapMergeHendler
{
public:
    /// A new merge whose field is resolved in `settings`, or null after logging the reason.
    static MapMerge* CreateMerge(wxXmlNode* node, Settings* settings);
    /// A new `merge` element with its `field` and `ctrl` children; the caller owns it.
    static wxXmlNode* CreateNode(MapMerge* merge);
};

} // namespace Dravnel::Configuration
