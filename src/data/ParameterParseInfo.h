#pragma once

#include "data/ocr/OCRScript.h"
#include "data/parserscript/ParserScript.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

/// How a parameter's value is extracted from a downloaded page. Owns both scripts.
class ParameterParseInfo
{
public:
    /// How extracted text is matched to one of the parameter's values.
    enum FindMethodType : int
    {
        FIND_EXACT = 0,
        FIND_CONTAINED = 1
    };

    /// `script` holds `length` bytes of UTF-8 (not necessarily NUL-terminated); a non-zero
    /// length is parsed as an extraction script, a non-empty OCR text as an OCR script.
    ParameterParseInfo(bool critical, FindMethodType findMethod, const char* script, size_t length,
                       const wxString& ocrText);
    ParameterParseInfo(bool critical, FindMethodType findMethod, const wxString& script, const wxString& ocrText);
    ~ParameterParseInfo();
    ParameterParseInfo(const ParameterParseInfo&) = delete;
    ParameterParseInfo& operator=(const ParameterParseInfo&) = delete;

    /// An offer for which this parameter yields no value is dropped.
    bool IsCritical() const { return m_critical; }
    FindMethodType GetFindMethod() const { return m_findMethod; }
    const wxString& GetScriptText() const { return m_scriptText; }
    OCRScript* GetScriptOCR() const { return m_ocrScript.get(); }
    ParserScript* GetExtractScript() const { return m_extractScript.get(); }
    bool IsOptimisticSearch() const { return m_optimisticSearch; }
    void SetOptimisticSearch(bool optimistic) { m_optimisticSearch = optimistic; }

private:
    void ParseOCR(const wxString& ocrText);

    bool m_critical;
    FindMethodType m_findMethod;
    wxString m_scriptText;
    std::unique_ptr<OCRScript> m_ocrScript;
    std::unique_ptr<ParserScript> m_extractScript;
    bool m_optimisticSearch = false;
};

} // namespace Dravnel::Core
