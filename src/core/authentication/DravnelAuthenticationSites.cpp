// The site list of the content service and its merge with the user's choice of site
// definitions, kept in the setting "DownloadingSites" of class "Core".
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/ProtocolConstants.h"
#include "core/authentication/SiteDownloadingInfo.h"

#include <cstdlib>
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

constexpr int SiteListTries = 2;
constexpr size_t FieldsPerSite = 5;
const wxChar SiteFieldSeparator = wxChar(0x07);

int ToNumber(const wxString& text) { return std::atoi(text.utf8_str()); }

/// The sites of a `<sites>` value: five fields per site, separated by 0x07; the text after
/// the last separator is the listed flag of the last entry.
ArraySitesToDownloading ReadServerSites(const wxString& value)
{
    ArraySitesToDownloading sites;
    auto entry = std::make_unique<SiteDownloadingInfo>();
    const wxArrayString fields = wxSplit(value, SiteFieldSeparator, wxT('\0'));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const bool last = i + 1 == fields.size();
        switch (last ? FieldsPerSite - 1 : i % FieldsPerSite)
        {
        case 0:
            entry->m_groupCaption = fields[i];
            break;
        case 1:
            entry->m_siteId = ToNumber(fields[i]);
            break;
        case 2:
            entry->m_langId = ToNumber(fields[i]);
            break;
        case 3:
            entry->m_siteCaption = fields[i];
            break;
        default:
            entry->m_listed = ToNumber(fields[i]);
            sites.push_back(std::move(entry));
            entry = std::make_unique<SiteDownloadingInfo>();
            break;
        }
    }
    return sites;
}

void AddPair(wxArrayInt& pairs, const SiteDownloadingInfo& entry)
{
    pairs.Add(entry.m_siteId);
    pairs.Add(entry.m_langId);
}

/// Brings the stored choice up to the service's list, both in the service's order: a known
/// site keeps the user's download flag and takes the service's captions, a new one is
/// chosen for download, a site the service no longer offers goes. Returns the pairs to
/// download.
wxArrayInt Merge(const ArraySitesToDownloading& server, ArraySitesToDownloading& stored)
{
    wxArrayInt pairs;
    size_t i = 0;
    size_t j = 0;
    while (i < server.size() && j < stored.size())
    {
        const SiteDownloadingInfo& offered = *server[i];
        const int order = offered.Compare(*stored[j]);
        if (order > 0)
        {
            stored.erase(stored.begin() + static_cast<long>(j));
            continue;
        }
        if (order == 0)
        {
            SiteDownloadingInfo& kept = *stored[j];
            kept.m_groupCaption = offered.m_groupCaption;
            kept.m_siteCaption = offered.m_siteCaption;
            kept.m_listed = offered.m_listed;
            if (kept.m_download)
                AddPair(pairs, kept);
        }
        else
        {
            stored.insert(stored.begin() + static_cast<long>(j), std::make_unique<SiteDownloadingInfo>(offered));
            stored[j]->m_download = true;
            AddPair(pairs, *stored[j]);
        }
        ++i;
        ++j;
    }
    for (; i < server.size(); ++i)
    {
        stored.push_back(std::make_unique<SiteDownloadingInfo>(*server[i]));
        stored.back()->m_download = true;
        AddPair(pairs, *stored.back());
    }
    stored.resize(server.size());
    return pairs;
}

} // namespace

wxArrayInt DravnelAuthentication::GetAndMergeSitesFromServer()
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, "getAllSites");
    request.AddParam("userID", static_cast<int>(m_userId));
    request.AddParam("langID", ServerLanguage());
    request.AddParam("clientID", m_clientId);

    wxString answer;
    for (int attempt = 0;; ++attempt)
    {
        if (!GetPageFromInet(request, answer))
            return wxArrayInt();
        if (!answer.Contains(tcsResponseBusy))
            break;
        WaitWhileBusy();
        if (attempt + 1 == SiteListTries)
            return wxArrayInt();
    }
    wxString value;
    if (!answer.Contains(tcsResponseOk) || !FetchSignValue(answer, "sites", value))
        return wxArrayInt();

    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Core", "DownloadingSites");
    if (!field)
        return wxArrayInt();
    const ArraySitesToDownloading server = ReadServerSites(value);
    ArraySitesToDownloading stored = SiteDownloadingInfo::Convert(field->GetValue());
    const wxArrayInt pairs = Merge(server, stored);
    SiteDownloadingInfo::Assign(stored, field->GetValue());
    return pairs;
}

void DravnelAuthentication::WaitWhileBusy() const { wxMilliSleep(m_busyWaitMs); }

} // namespace Dravnel::Core
