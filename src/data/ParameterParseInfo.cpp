/*
 * Turns the script texts of a parameter into parsed scripts once, at construction, and keeps the
 * extraction text beside them. Both constructors follow the same path and differ only in the form
 * of the input; a script whose text is empty stays null, so users of the getters must expect null.
 */
#include "data/ParameterParseInfo.h"

#include "data/ocr/OCRScriptHandler.h"
#include "data/parserscript/ParserScriptHandler.h"

#include <string>

namespace Dravnel::Core
{

ParameterParseInfo::ParameterParseInfo(bool critical, FindMethodType findMethod, const char* script, size_t length,
                                       const wxString& ocrText)
    : m_critical(critical), m_findMethod(findMethod)
{
    // With the length forced to 0, a null script ends as an empty text and no extraction script.
    if (!script)
        length = 0;
    m_scriptText = wxString::FromUTF8(script, length);
    ParseOCR(ocrText);
    if (length != 0)
    {
        // The bytes are a slice of a larger text: the parser wants them terminated.
        const std::string bytes(script, length);
        m_extractScript.reset(ParserScriptHandler::GetParserScript(bytes.c_str()));
    }
}

ParameterParseInfo::ParameterParseInfo(bool critical, FindMethodType findMethod, const wxString& script,
                                       const wxString& ocrText)
    : m_critical(critical), m_findMethod(findMethod), m_scriptText(script)
{
    ParseOCR(ocrText);
    if (!script.empty())
    {
        // The named buffer keeps the bytes alive during the parser call; a conversion without data
        // is parsed as an empty string.
        const wxScopedCharBuffer bytes = script.mb_str();
        m_extractScript.reset(ParserScriptHandler::GetParserScript(bytes.data() ? bytes.data() : ""));
    }
}

ParameterParseInfo::~ParameterParseInfo() = default;

void ParameterParseInfo::ParseOCR(const wxString& ocrText)
{
    if (!ocrText.empty())
        m_ocrScript.reset(OCRScriptHandler::GetScript(ocrText));
}

} // namespace Dravnel::Core
