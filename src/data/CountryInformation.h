#pragma once

#include "data/CountryPhoneCodeInfoItem.h"
#include "data/StringRelationArray.h"

#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The process-wide table of the countries whose sites the program knows: names, ISO
/// codes, dialling codes and mobile-number patterns. Built on first use by whichever thread
/// asks first (under a lock), then only read; deleted at shut-down, when no thread reads it.
class CountryInformation
{
public:
    CountryInformation(const CountryInformation&) = delete;
    CountryInformation& operator=(const CountryInformation&) = delete;

    static CountryInformation* GetInstance();
    /// Deletes the instance at shut-down; a later GetInstance builds a new one.
    static void Free();

    /// The translated names in table order.
    const wxArrayString& GetNames() const { return m_names; }
    size_t GetCount() const { return m_count; }
    /// The row of a two- or three-letter code (exact, case-sensitive), or -1.
    int GetCountryIndexByISOCode(const wxString& code) const;
    /// Translated name, ISO2 and ISO3 code of a row; empty for a row past the table.
    wxString GetName(size_t row) const;
    wxString GetIso2(size_t row) const;
    wxString GetIso3(size_t row) const;
    /// The dialling code of a two-letter code, compared ignoring case; -1 when unknown.
    int GetPhoneCode(const wxString& iso2) const;
    /// The ISO2 code of the first row whose "+" and dialling code begin the phone; empty
    /// when none does.
    wxString GetIso2ByPhoneNumber(const wxString& phone) const;
    /// True when `phone` is a mobile number of the country. A national number that is one
    /// gets "+" and the dialling code put in front of it; an international one is left as
    /// it is.
    bool IsMobilePhone(wxString& phone, const wxString& countryCode) const;

    /// The built-in rows; the row number is the country's index everywhere.
    static const CountryPhoneCodeInfoItem g_countryInfoItems[];

private:
    CountryInformation();

    wxArrayString m_names;
    size_t m_count = 0;
    StringRelationArray m_iso2;
    StringRelationArray m_iso3;
};

} // namespace Dravnel::Core
