#include "data/wxVariantDataDate.h"

#include <ostream>
#include <wx/any.h>

namespace
{

const char* const kInvalid = "Invalid";

} // namespace

#if wxUSE_ANY
// Lets wx turn a wxAny holding a wxDateTime into this data type, as for its own types.
static wxAnyToVariantRegistrationImpl<wxDateTime>
    gs_wxVariantDataDateAnyToVariantRegistration(&wxVariantDataDate::VariantDataFactory);
#endif

bool wxVariantDataDate::Eq(wxVariantData& data) const
{
    wxASSERT_MSG(data.GetType() == GetType(), "wxVariantDataDate::Eq: argument mismatch");
    const wxDateTime& other = static_cast<wxVariantDataDate&>(data).m_value;
    if (!m_value.IsValid() || !other.IsValid())
        return m_value.IsValid() == other.IsValid();
    return m_value == other;
}

bool wxVariantDataDate::Write(std::ostream& str) const
{
    wxString text;
    Write(text);
    str << text.utf8_string();
    return true;
}

bool wxVariantDataDate::Write(wxString& str) const
{
    str = m_value.IsValid() ? m_value.Format("%x") : wxString(kInvalid);
    return true;
}

bool wxVariantDataDate::Read(std::istream&) { return false; }

bool wxVariantDataDate::Read(wxString& str)
{
    if (str == kInvalid)
    {
        m_value = wxDateTime();
        return true;
    }
    wxDateTime parsed;
    wxString::const_iterator end;
    // The locale's own "%x" form first: the free-form parser takes a two-digit
    // year literally, which would move a date written in the C locale by centuries.
    if (!parsed.ParseFormat(str, "%x", &end) || end != str.end())
    {
        if (!parsed.ParseDate(str, &end) || end != str.end())
            return false;
    }
    m_value = parsed.ResetTime();
    return true;
}

bool wxVariantDataDate::GetAsAny(wxAny* any) const
{
    *any = m_value;
    return true;
}

wxVariantData* wxVariantDataDate::VariantDataFactory(const wxAny& any)
{
    return new wxVariantDataDate(any.As<wxDateTime>());
}
