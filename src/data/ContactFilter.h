#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// Conditions of the contact list; an empty text is no condition. The database layer
/// turns each into an equality on its column (zip_code, city, country).
class ContactFilter
{
public:
    void SetZipCode(const wxString& zipCode) { m_zipCode = zipCode; }
    void SetCity(const wxString& city) { m_city = city; }
    void SetCountryCode(const wxString& countryCode) { m_countryCode = countryCode; }
    wxString GetZipCode() const { return m_zipCode; }
    wxString GetCity() const { return m_city; }
    wxString GetCountryCode() const { return m_countryCode; }

private:
    wxString m_zipCode;
    wxString m_city;
    wxString m_countryCode;
};

} // namespace Dravnel::Core
