#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One part of a URL, parameter or cookie template, keyed by name in its formatter.
class UrlTemplateItem
{
public:
    /// The part stands for the name itself when a value of that name is given.
    bool IsNameTag() const { return !m_nameTagPart.empty(); }
    /// The part stands for the (last) value.
    bool IsValue() const { return !m_valuePart.empty() && m_groupText.empty(); }
    /// A group in which value placeholders stand for each value.
    bool IsValueGroup() const { return !m_valuePart.empty() && !m_groupText.empty(); }
    /// A group in which name tags stand for the name and value placeholders for each value.
    bool IsNamedGroup() const { return !m_namedGroupPart.empty(); }

    const wxString& GetNameTagPart() const { return m_nameTagPart; }
    const wxString& GetValuePart() const { return m_valuePart; }
    const wxString& GetNamedGroupPart() const { return m_namedGroupPart; }
    /// The whole part text, as it is replaced in the address.
    const wxString& GetPart() const { return m_part; }
    /// The inner text of a group; empty for other kinds.
    const wxString& GetGroupText() const { return m_groupText; }
    /// Characters dropped from the end of the joined group text (the last separator).
    size_t GetCut() const { return m_cut; }

    void SetNameTagPart(const wxString& part) { m_nameTagPart = m_part = part; }
    void SetValuePart(const wxString& part) { m_valuePart = m_part = part; }
    void SetNamedGroupPart(const wxString& part) { m_namedGroupPart = m_part = part; }
    /// Takes the part's inner text (without its first two and last two characters) as the
    /// group text and works out the cut.
    void SetGroupFromPart();

private:
    wxString m_nameTagPart;
    wxString m_valuePart;
    wxString m_namedGroupPart;
    wxString m_part;
    wxString m_groupText;
    size_t m_cut = 0;
};

} // namespace Dravnel::Core
