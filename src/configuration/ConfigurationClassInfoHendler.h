#pragma once

#include <wx/string.h>

class wxXmlNode;

namespace Dravnel::Configuration
{

class ConfigurationClassInfo;

/// Reads and writes one settings-class element of the settings file.
class ConfigurationClassInfoHendler
{
public:
    /// A new class from its element, or null (logged) when it has no field or a bad one.
    static ConfigurationClassInfo* CreateConfClass(wxXmlNode* node);
    /// The class element, fields in name order; the caller owns it.
    static wxXmlNode* CreateNode(ConfigurationClassInfo* info, const wxString& name);
};

} // namespace Dravnel::Configuration
