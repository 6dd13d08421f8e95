#include "data/ocr/OCRScriptHandler.h"

#include "data/ocr/OCRScript.h"

#include <wx/log.h>

namespace Dravnel::Core
{

OCRScript* OCRScriptHandler::GetScript(const wxString& text)
{
    // The OCR script language is not read yet: every text is refused.
    wxLogError("OCRScriptHandler::GetScript: cannot read script '%s'", text);
    return nullptr;
}

} // namespace Dravnel::Core
