#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A pair of bound ids: two range parameters of a site, or two values of one parameter.
/// The positions of the two in their list are resolved after loading.
class Range
{
public:
    Range(size_t from, size_t to, const wxString& text) : m_from(from), m_to(to), m_text(text) {}

    size_t GetFrom() const { return m_from; }
    size_t GetTo() const { return m_to; }
    size_t GetIndexFrom() const { return m_indexFrom; }
    size_t GetIndexTo() const { return m_indexTo; }
    const wxString& GetText() const { return m_text; }
    void SetIndexFrom(size_t index) { m_indexFrom = index; }
    void SetIndexTo(size_t index) { m_indexTo = index; }

private:
    size_t m_from;
    size_t m_to;
    size_t m_indexFrom = 0;
    size_t m_indexTo = 0;
    wxString m_text;
};

} // namespace Dravnel::Core
