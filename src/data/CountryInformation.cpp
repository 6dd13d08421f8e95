/*
 * Answers country and phone questions from one constant table, whose row number also indexes the
 * translated names and both code lists. The constructor fills those three in table order, so a row
 * means the same country in each. The lock covers only the making and deleting of the instance,
 * not the use of the returned pointer.
 */
#include "data/CountryInformation.h"

#include <memory>
#include <mutex>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/regex.h>

namespace Dravnel::Core
{

// GetIso2ByPhoneNumber takes the first row whose prefix fits. Row order does not matter to it as
// long as no dialling code begins with another row's code, as holds here.
const CountryPhoneCodeInfoItem CountryInformation::g_countryInfoItems[] = {
    {wxTRANSLATE("Austria"), "AT", "AUT", 43, "^650|^66[04]|^676|^68[018]|^699"},
    {wxTRANSLATE("Belgium"), "BE", "BEL", 32, "^4[7-9]"},
    {wxTRANSLATE("France"), "FR", "FRA", 33, "^6|^700|^7[3-8]"},
    {wxTRANSLATE("Germany"), "DE", "DEU", 49, "^15[12579]|^16[023]|^17|^700"},
    {wxTRANSLATE("Italy"), "IT", "ITA", 39,
     "^31[039]|^3110[1-5]|^32[0237-9]|^33[013-9]|^34[013-9]|^350|^36[0-368]|^37[037]|^377|^38[089]|^39[0-37]"},
    {wxTRANSLATE("Luxembourg"), "LU", "LUX", 352, "^62[18]|^66[18]|^69[18]"},
    {wxTRANSLATE("Netherlands"), "NL", "NLD", 31, "^6"},
    {wxTRANSLATE("Russia"), "RU", "RUS", 7, "^90[1-689]|^9[1-3]|^95[0-3]"},
    {wxTRANSLATE("Spain"), "ES", "ESP", 34, "^6"},
    {wxTRANSLATE("United States"), "US", "USA", 1, ""},
};

namespace
{

std::unique_ptr<CountryInformation>& Instance()
{
    static std::unique_ptr<CountryInformation> instance;
    return instance;
}

/// Guards the making and deleting of the instance: the engine's workers may be the first to
/// ask for it (a detail page read before anything else needed the table).
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}

wxString PhonePrefix(int phoneCode) { return wxString::Format("+%d", phoneCode); }

/// Whether the national part of a number matches a row's pattern; the empty pattern
/// matches every number.
bool MatchesMobilePattern(const char* pattern, const wxString& number)
{
    if (*pattern == '\0')
        return true;
    // Matches looks for the pattern anywhere in the number, so each alternative in the table needs
    // its own "^" to be tied to the first digits.
    wxRegEx regex(pattern, wxRE_EXTENDED);
    if (!regex.IsValid())
    {
        wxLogError("Invalid mobile phone pattern '%s'", pattern);
        return false;
    }
    return regex.Matches(number);
}

} // namespace

CountryInformation::CountryInformation()
{
    for (const CountryPhoneCodeInfoItem& item : g_countryInfoItems)
    {
        // Translated once, here: after a change of language the names stay as they are until Free
        // and a new GetInstance.
        m_names.Add(wxGetTranslation(item.name));
        m_iso2.Add(item.iso2, m_count);
        m_iso3.Add(item.iso3, m_count);
        ++m_count;
    }
}

CountryInformation* CountryInformation::GetInstance()
{
    const std::lock_guard<std::mutex> guard(InstanceLock());
    if (!Instance())
        Instance().reset(new CountryInformation());
    return Instance().get();
}

void CountryInformation::Free()
{
    const std::lock_guard<std::mutex> guard(InstanceLock());
    Instance().reset();
}

int CountryInformation::GetCountryIndexByISOCode(const wxString& code) const
{
    switch (code.length())
    {
    case 2:
        return m_iso2.GetIndex(code);
    case 3:
        return m_iso3.GetIndex(code);
    default:
        return -1;
    }
}

wxString CountryInformation::GetName(size_t row) const { return row < m_count ? m_names[row] : wxString(); }

wxString CountryInformation::GetIso2(size_t row) const
{
    return row < m_count ? wxString(g_countryInfoItems[row].iso2) : wxString();
}

wxString CountryInformation::GetIso3(size_t row) const
{
    return row < m_count ? wxString(g_countryInfoItems[row].iso3) : wxString();
}

int CountryInformation::GetPhoneCode(const wxString& iso2) const
{
    for (const CountryPhoneCodeInfoItem& item : g_countryInfoItems)
        if (iso2.IsSameAs(item.iso2, false))
            return item.phoneCode;
    return -1;
}

wxString CountryInformation::GetIso2ByPhoneNumber(const wxString& phone) const
{
    for (const CountryPhoneCodeInfoItem& item : g_countryInfoItems)
        if (phone.StartsWith(PhonePrefix(item.phoneCode)))
            return item.iso2;
    return wxString();
}

bool CountryInformation::IsMobilePhone(wxString& phone, const wxString& countryCode) const
{
    if (phone.empty())
        return false;
    const int row = GetCountryIndexByISOCode(countryCode);
    if (row < 0)
        return false;
    const CountryPhoneCodeInfoItem& item = g_countryInfoItems[row];
    if (phone.StartsWith("+"))
    {
        wxString national;
        // StartsWith puts the digits after the prefix into `national`, and the pattern is tried
        // only when the prefix fits: "+436501234567" with "AT" leaves "6501234567", which matches
        // "^650".
        return phone.StartsWith(PhonePrefix(item.phoneCode), &national) &&
               MatchesMobilePattern(item.mobilePattern, national);
    }
    if (!MatchesMobilePattern(item.mobilePattern, phone))
        return false;
    // Reached only after a match, so a rejected number stays unchanged. "6501234567" with "AT"
    // becomes "+436501234567", and a second call then takes the international branch and adds
    // nothing.
    phone = PhonePrefix(item.phoneCode) + phone;
    return true;
}

} // namespace Dravnel::Core
