#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// A named free text of an offer's detail (its description or a translation), with the
/// language number the site definitions use.
class ExtendedData
{
public:
    ExtendedData(const wxString& text, int language) : m_text(text), m_language(language) {}

    /// A copy owned by the caller.
    ExtendedData* Clone() const { return new ExtendedData(m_text, m_language); }

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    int GetLanguage() const { return m_language; }
    void SetLanguage(int language) { m_language = language; }

private:
    wxString m_text;
    int m_language;
};

} // namespace Dravnel::Core
