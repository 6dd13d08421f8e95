// The login of the content-service client and what its answer fills: the session token,
// the account's ids, the account profile, the location, the site-cache key, the messages
// for the user and the exchange-rate sources.
#include "configuration/UserConfig.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/IAuthenticationHost.h"
#include "core/authentication/ProtocolConstants.h"
#include "data/ExchangeRateInfo.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "data/metrics/MetricsHendler.h"
#include "wxpoco/wxCrypto.h"

#include <cstdlib>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr int ReportAgeHours = 24;
// Used twice in UnwrapCacheKey: as the fewest bytes the session token must have, and as the exact
// size of an unwrapped key.
constexpr size_t CacheKeySize = 16;
const wxChar RateSourceSeparator = wxChar(0x0B);

// Reads digits up to the first other character, so "3 GmbH" gives 3 and a text without a leading
// number gives 0.
long LeadingNumber(const wxString& text) { return std::strtol(text.utf8_str(), nullptr, 10); }

// GetHours drops the started hour: at 23 hours 59 minutes it yields 23 and the report waits, at 24
// hours it is due.
bool ReportIsDue(const Metrics& metrics, bool force)
{
    return force || (wxDateTime::Now() - metrics.GetTime()).GetHours() >= ReportAgeHours;
}

// FillLocation writes and removes the picture under this one path, rc/img/location.png in the user
// data folder.
wxString LocationPicturePath()
{
    wxFileName path(StandardPaths::GetInstance()->GetUserDataDir(), "location.png");
    path.AppendDir("rc");
    path.AppendDir("img");
    return path.GetFullPath();
}

} // namespace

// Sends the login, then reads the answer field by field. The user id and client id are required;
// most other fields may be absent and then change nothing. `adv` may be null. `force` skips the
// age test of the usage report, but a disabled report stays unsent. False can also follow an
// answered login, when an id is missing or the cache key cannot be unwrapped.
bool DravnelAuthentication::AuthenticateAdvert(int* adv, bool force)
{
    PageRequestParam& request = AuthenticateParam();
    // The request object outlives this call. Only its parameter string is emptied; without that,
    // AddParam would append this login's fields to those of the last one.
    request.ResetParams();
    request.AddParam(tcsParamCmd, tcsCMDLogin);
    request.AddParam(tcsParamEMail, m_email);
    request.AddParam(tcsParamKluch2, m_firstCredential);
    request.AddParam(tcsParamKluch1, m_secondCredential);
    request.AddParam("langID", ServerLanguage());
    if (!m_token.empty())
        request.AddParam(tcsParamDedozizir, m_token);

    Metrics* metrics = Metrics::GetInstance();
    if (metrics->IsEnabled() && ReportIsDue(*metrics, force))
    {
        wxLogMessage("Add metrics to send");
        // Must precede CreateZipBase64, which packs the metrics, or the report would lack the
        // current count.
        metrics->SetNumberOfSearchCriterias(m_host ? m_host->GetCriteriaCount() : 0);
        // The form encoding sends every "+" of the Base64 text as "%2B", so the service
        // decodes the report unchanged.
        request.AddParam(tcsParamUpdateInfo, MetricsHendler::CreateZipBase64(metrics));
        metrics->Clear();
    }

    wxString answer;
    const bool answered = Authenticate(&answer);
    // Set before the early return, so that after a false result a refusal by the service can be
    // told from a lost connection.
    m_loginDenied = !answered && answer.Contains(tcsResponseDenied);
    if (!answered)
        return false;
    if (!FetchBeyondSessionKey(answer))
        return false;

    wxString value;
    if (FetchSignValue(answer, "adv", value) && adv)
        *adv = std::atoi(value.utf8_str());
    if (!FetchSignValue(answer, "userId", value))
    {
        wxLogError("Server does not return userId.\n");
        return false;
    }
    m_userId = std::atoi(value.utf8_str());
    if (!FetchSignValue(answer, "clientId", m_clientId))
    {
        wxLogError("Server does not return clientId.\n");
        return false;
    }
    if (m_host)
    {
        m_host->SetClientId(m_clientId);
        m_host->SetToken(m_token);
    }
    // Decides whether LoadSiteDefinition tries the site cache first; without the field the earlier
    // setting stays.
    if (FetchSignValue(answer, "isDataCached", value))
        m_dataCached = std::atoi(value.utf8_str()) != 0;

    FillAccountProfile(answer);
    FillLocation(answer);
    if (FetchSignValue(answer, "phone", value))
        Configuration::UserConfig::GetInstance()->SetPhone(value);
    // An answer without a key is accepted, but a key that cannot be unwrapped ends the login
    // before the messages and rate sources are read.
    if (FetchSignValue(answer, "cacheKey", value) && !UnwrapCacheKey(value))
        return false;
    if (FetchSignValue(answer, "umsg", value))
        GetUserMessages().push_back(GetUserMessage(value));
    if (FetchSignValue(answer, "csrc", value))
        FillRateSources(value);
    return true;
}

// Writes just the fields found in the answer, so a partial answer leaves the rest of the stored
// profile as it was.
void DravnelAuthentication::FillAccountProfile(const wxString& answer)
{
    Configuration::UserConfig* profile = Configuration::UserConfig::GetInstance();
    wxString value;
    if (FetchSignValue(answer, "companyType", value))
        profile->SetCompanyType(LeadingNumber(value));
    if (FetchSignValue(answer, "name", value))
        profile->SetName(value);
    if (FetchSignValue(answer, "companyName", value))
        profile->SetCompanyName(value);
    if (FetchSignValue(answer, "email", value))
        profile->SetEmail(value);
    if (FetchSignValue(answer, "country", value))
        profile->SetCountry(value);
    if (FetchSignValue(answer, "city", value))
        profile->SetCity(value);
    if (FetchSignValue(answer, "zipCode", value))
        profile->SetZipCode(value);
    if (FetchSignValue(answer, "address", value))
        profile->SetAddress(value);
}

void DravnelAuthentication::FillLocation(const wxString& answer)
{
    Configuration::UserConfig* profile = Configuration::UserConfig::GetInstance();
    const wxString picture = LocationPicturePath();
    wxString value;
    if (!FetchSignValue(answer, "loc", value))
    {
        // Without a location the old map would show a place that no longer applies. Clearing the
        // stored text also makes the next location fetch a new picture.
        if (wxFileExists(picture))
            wxRemoveFile(picture);
        profile->SetLocation(wxString(), wxString());
        return;
    }

    wxString location = profile->GetLocation();
    // The picture is fetched again only when the place has changed. For "1;2;Paris" the text after
    // the last ";" is stored, "Paris"; a later value containing "Paris" skips the download. The
    // empty case needs its own test, because every string contains the empty one.
    if (location.empty() || !value.Contains(location))
    {
        // The value comes from the service: encoded, it cannot add fields to the map query.
        const wxString query = PageRequestParam::EncodeFormField(value);
        if (m_host)
        {
            wxFileName::Mkdir(wxFileName(picture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            m_host->GetLocationPicture(m_host->GetMapServiceUrl() + "/maps/api/staticmap?center=" + query +
                                           "&scale=1&zoom=14&size=350x205&maptype=roadmap&sensor=false"
                                           "&markers=color:yellow|" +
                                           query,
                                       picture);
        }
        location = value.AfterLast(';');
    }
    // The user code is not stored with the link: whoever opens it adds "secret" then.
    const wxString link = m_host ? m_host->GetAccountUrl() + "?cmd=location" : wxString();
    profile->SetLocation(location, link);
}

bool DravnelAuthentication::UnwrapCacheKey(const wxString& wrappedKey)
{
    // The vector comes with the version check; a client that made none (the daily
    // re-login) has no use for the site cache and keeps its key as it was.
    if (m_vector.empty())
        return true;
    const wxScopedCharBuffer token = m_token.mb_str(wxConvLibc);
    // GetKey receives a bare pointer without a length, so the size is checked here. A token that
    // cannot be converted gives an empty buffer and is refused too.
    if (token.length() < CacheKeySize)
    {
        wxLogError("The session token is too short to unwrap the cache key (%zu bytes).", token.length());
        return false;
    }
    std::vector<unsigned char> key = wxCrypto::GetKey(token.data(), m_vector, wrappedKey);
    if (key.size() != CacheKeySize)
    {
        wxLogError("Can't unwrap the cache key of the login answer.");
        return false;
    }
    // Replaced only after the size check, so a failed unwrap keeps the previous key.
    m_cacheKey = std::move(key);
    return true;
}

// Records are split at 0x0B and their fields at ";". The second and third fields change places:
// "A;B;C" is added as A, C, B. Records with fewer than three fields are skipped, further fields
// ignored. The zero escape character keeps wxSplit from treating a backslash as an escape.
void DravnelAuthentication::FillRateSources(const wxString& value)
{
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    for (const wxString& record : wxSplit(value, RateSourceSeparator, wxT('\0')))
    {
        if (record.empty())
            continue;
        const wxArrayString fields = wxSplit(record, ';', wxT('\0'));
        if (fields.size() < 3)
            continue;
        rates->AddSource(fields[0], fields[2], fields[1]);
    }
}

} // namespace Dravnel::Core
