#include "data/parserscript/OffsetRegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// The text's characters are handed to PCRE2 in place: a wxString holds UTF-32 here.
static_assert(sizeof(wxChar) == sizeof(PCRE2_UCHAR32), "wxString must hold 32-bit characters");

// What wxRegEx passes for wxRE_ADVANCED | wxRE_ICASE without wxRE_NEWLINE: "." matches line
// breaks, and \uXXXX is a character as in Tcl.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_DOTALL | PCRE2_CASELESS | PCRE2_ALT_BSUX;

wxString ErrorText(int code)
{
    PCRE2_UCHAR32 buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]) < 0)
        return wxString::Format("error %d", code);
    return wxString(reinterpret_cast<const wxChar*>(buffer));
}

} // namespace

OffsetRegEx::Search::Search(const OffsetRegEx& regex, const wxString& text)
    : m_regex(regex), m_text(text),
      m_data(regex.m_code ? pcre2_match_data_create_from_pattern(regex.m_code, nullptr) : nullptr)
{
}

OffsetRegEx::Search::~Search() { pcre2_match_data_free(m_data); }

bool OffsetRegEx::Search::Find(size_t offset, size_t* start, size_t* length, bool notAtLineStart)
{
    m_found = false;
    if (!m_data || offset > m_text.length())
        return false;
    const auto subject = reinterpret_cast<PCRE2_SPTR32>(m_text.wc_str()) + offset;
    const uint32_t options = (m_checked ? PCRE2_NO_UTF_CHECK : 0) | (notAtLineStart ? PCRE2_NOTBOL : 0);
    const int result = pcre2_match(m_regex.m_code, subject, m_text.length() - offset, 0, options, m_data, nullptr);
    if (result == PCRE2_ERROR_NOMATCH)
        return false;
    if (result < 0)
    {
        wxLogError("Failed to find match for regular expression: %s", ErrorText(result));
        return false;
    }
    m_checked = m_checked || offset == 0;
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_data);
    *start = vector[0];
    *length = vector[1] - vector[0];
    m_found = true;
    return true;
}

bool OffsetRegEx::Search::GetGroup(size_t index, size_t* start, size_t* length) const
{
    if (!m_found || index >= pcre2_get_ovector_count(m_data))
        return false;
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_data);
    if (vector[2 * index] == PCRE2_UNSET || vector[2 * index + 1] == PCRE2_UNSET)
        return false;
    *start = vector[2 * index];
    *length = vector[2 * index + 1] - vector[2 * index];
    return true;
}

OffsetRegEx::~OffsetRegEx() { Clear(); }

bool OffsetRegEx::Compile(const wxString& pattern)
{
    Clear();
    const wxString translated = ToPcrePattern(pattern);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR32>(translated.wc_str()), translated.length(), kCompileOptions,
                           &error, &errorOffset, nullptr);
    if (!m_code)
        wxLogError("Invalid regular expression '%s': %s", pattern, ErrorText(error));
    return m_code != nullptr;
}

wxString OffsetRegEx::ToPcrePattern(const wxString& pattern)
{
    wxString rest;
    if (pattern.StartsWith("***=", &rest))
        return "\\Q" + rest;
    const wxString& source = pattern.StartsWith("***:", &rest) ? rest : pattern;
    wxString translated;
    translated.reserve(source.length());
    for (size_t i = 0; i < source.length(); ++i)
    {
        const wxUniChar character = source[i];
        if (character != '\\' || i + 1 == source.length())
        {
            translated += character;
            continue;
        }
        const wxUniChar escaped = source[++i];
        if (escaped == 'm')
            translated += "[[:<:]]";
        else if (escaped == 'M')
            translated += "[[:>:]]";
        else if (escaped == 'y')
            translated += "\\b";
        else if (escaped == 'Y')
            translated += "\\B";
        else
        {
            translated += character;
            translated += escaped;
        }
    }
    return translated;
}

void OffsetRegEx::Clear()
{
    pcre2_code_free(m_code);
    m_code = nullptr;
}

} // namespace Dravnel::Core
