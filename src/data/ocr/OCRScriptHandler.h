#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

class OCRScript;

/// Reader of OCR-script text.
class OCRScriptHandler
{
public:
    /// A new script owned by the caller, or null (reason logged) when the text is invalid.
    static OCRScript* GetScript(const wxString& text);
};

} // namespace Dravnel::Core
