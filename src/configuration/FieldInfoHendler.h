#pragma once

#include <wx/string.h>

class wxXmlNode;

namespace Dravnel::Configuration
{

class FieldInfo;

/// Reads and writes one field element of the settings file.
class FieldInfoHendler
{
public:
    /// A new field from its element's first child value, or null (logged).
    static FieldInfo* CreateField(wxXmlNode* node);
    /// The field element; the caller owns it.
    static wxXmlNode* CreateNode(FieldInfo* field, const wxString& name);
};

} // namespace Dravnel::Configuration
