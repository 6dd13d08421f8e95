#pragma once

#include <wx/string.h>

class wxVariant;
class wxVariantData;
class wxXmlNode;

namespace Dravnel::Configuration
{

/// Reads and writes one typed value of the settings file, recursively for lists.
/// Value texts are never rejected: a text that does not fit gives what the parse produced.
/// A text holding a character that XML cannot carry (a control character other than tab and
/// line breaks) is written percent-encoded as UTF-8, its element marked encoding="percent",
/// so that every text reads back as it was written.
class wxVariantHendler
{
public:
    /// New value data (one reference, the caller's) from a value element, or null
    /// (logged) for an element of no known type.
    static wxVariantData* CreateVariantData(wxXmlNode* node);
    /// The value element of the data; the caller owns it.
    static wxXmlNode* CreateNode(wxVariantData* data);

    /// The text form of a scalar value; false for lists, arrays and unknown types.
    static bool WriteText(const wxVariant& value, wxString& text);
    /// A scalar value of the named type read from its text form; false for lists,
    /// arrays and unknown types.
    static bool ReadText(const wxString& type, const wxString& text, wxVariant& value);
};

} // namespace Dravnel::Configuration
