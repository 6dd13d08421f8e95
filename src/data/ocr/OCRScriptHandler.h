#pragma once

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class OCRBlock;
class OCRScript;

/// Reader of OCR-script text: the header `<OCR "1.0">`, then blocks
/// `<"name">` ... `</"name">` whose lines are "area=>", "mask=>", "charset=>" and
/// "treshold=>" settings.
class OCRScriptHandler
{
public:
    /// A new script owned by the caller, or null (reason logged) when the header is wrong,
    /// a block's opening tag is unfinished or its closing tag is missing. Blocks without a
    /// mask-set name or charset are dropped alone.
    static OCRScript* GetScript(const wxString& text);
    /// One block body; null (logged) when it lacks a mask-set name or a charset. The name
    /// serves only in messages.
    static std::unique_ptr<OCRBlock> GetBlock(const wxString& body, const wxString& name);
};

} // namespace Dravnel::Core
