// The site definitions of the user's choice: each taken from the encrypted site cache when
// the service allows it, else downloaded ("getSite"), then its additional data
// ("getSiteAdditionalData"), and at the end the sites' page scripts.
//
// One reader object reads every site of a run, in the service's order: a classifieds site
// hangs its pages under the pages of the global site, which the service lists first, so
// the reader must have read that one before. The client never drops a site it has read:
// every site read goes into the caller's list, also when the run ends with false.
#include "core/ILoading.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/ProtocolConstants.h"
#include "core/handlers/Handlers.h"
#include "data/StandardPaths.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "wxpoco/wxCrypto.h"
#include "wxpoco/wxHTTPClient.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The site definition follows "SUCCESS_TRANSACTION" and one more byte.
constexpr size_t DefinitionOffset = 20;
constexpr int SiteRequestTries = 2;

bool HasToken(const char* text, size_t length, const wchar_t* token)
{
    return std::string_view(text, length).find(wxString(token).utf8_str().data()) != std::string_view::npos;
}

/// An answer that holds the success token but nothing after the fixed offset has no
/// definition to read; reading it would start past its end.
bool HasDefinition(size_t length, const char* what)
{
    if (length > DefinitionOffset)
        return true;
    wxLogError("The answer with the %s is too short (%zu bytes).", what, length);
    return false;
}

/// RAII for the malloc'ed texts of UncompressPage and ReadCacheFile.
struct FreeText
{
    void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

} // namespace

wxString DravnelAuthentication::GetCacheFileName(int siteId, int langId)
{
    wxFileName path(StandardPaths::GetInstance()->GetUserDataDir(), wxString::Format("%d_%d.txt", siteId, langId));
    path.AppendDir("rc");
    path.AppendDir("cache");
    return path.GetFullPath();
}

PageRequestParam DravnelAuthentication::SiteRequest(Table table, int siteId, int langId) const
{
    PageRequestParam request(m_url, m_updateCommands[table], tcsResponseOk, wxString());
    request.AddParam(tcsParamCompressed, "1");
    if (!m_token.empty())
        request.AddParam(tcsParamDedozizir, m_token);
    request.AddParam(tcsParamSession, GetSessionId());
    request.AddParam("websiteID", siteId);
    request.AddParam("langID", langId);
    request.AddParam("clientID", m_clientId);
    return request;
}

DravnelAuthentication::SiteAnswer DravnelAuthentication::FetchSiteText(const PageRequestParam& request, char** text,
                                                                       size_t& length)
{
    for (int attempt = 0; attempt < SiteRequestTries; ++attempt)
    {
        wxMemoryBuffer data;
        if (!Connect(m_url, m_client.get()) || !GetPageFromInet(m_client.get(), request, data))
            return SiteAnswer::Failed;
        char* inflated = nullptr;
        if (!UncompressPage(data, &inflated, length))
        {
            wxLogError("Cannot unpack page");
            return SiteAnswer::NotPacked;
        }
        if (!HasToken(inflated, length, tcsResponseBusy))
        {
            *text = inflated;
            return SiteAnswer::Text;
        }
        std::free(inflated);
        WaitWhileBusy();
    }
    return SiteAnswer::Busy;
}

WebSite* DravnelAuthentication::ReadCachedSite(Handlers& reader, int siteId, int langId, size_t siteIndex,
                                               bool& usedCache)
{
    usedCache = false;
    if (m_cacheKey.empty() || m_vector.empty())
        return nullptr;
    char* clear = nullptr;
    if (!wxCrypto::ReadCacheFile(GetCacheFileName(siteId, langId), m_cacheKey, m_vector, &clear))
        return nullptr;
    const Text text(clear);
    const size_t length = std::strlen(clear);
    const bool ok = HasToken(clear, length, tcsResponseOk);
    // A cache text too short to hold a definition is as useless as one that does not
    // decipher: the definition is downloaded instead.
    if (ok && length <= DefinitionOffset)
        return nullptr;
    usedCache = true;
    if (GetNotify())
        GetNotify()->DoProgress(1);
    if (!ok)
        return nullptr;
    WebSite* site = reader.GetWebSite(clear + DefinitionOffset, siteIndex);
    if (!site)
        m_fullyLoaded = false;
    return site;
}

WebSite* DravnelAuthentication::LoadSiteDefinition(Handlers& reader, int siteId, int langId, size_t siteIndex,
                                                   bool& endRun)
{
    if (m_dataCached)
    {
        bool usedCache = false;
        WebSite* site = ReadCachedSite(reader, siteId, langId, siteIndex, usedCache);
        if (usedCache)
            return site;
    }
    char* inflated = nullptr;
    size_t length = 0;
    switch (FetchSiteText(SiteRequest(tblSite, siteId, langId), &inflated, length))
    {
    case SiteAnswer::Busy:
        return nullptr;
    case SiteAnswer::Failed:
    case SiteAnswer::NotPacked:
        m_fullyLoaded = false;
        endRun = true;
        return nullptr;
    case SiteAnswer::Text:
        break;
    }
    const Text text(inflated);
    if (GetNotify())
        GetNotify()->DoProgress(1);
    WebSite* site = nullptr;
    if (HasToken(inflated, length, tcsResponseOk))
    {
        if (HasDefinition(length, "site definition"))
            site = reader.GetWebSite(inflated + DefinitionOffset, siteIndex);
        if (!site)
            m_fullyLoaded = false;
    }
    else if (HasToken(inflated, length, tcsResponseInvalidData))
    {
        m_errorData = true;
        m_fullyLoaded = false;
    }
    else
    {
        wxLogError("Result of getting sites page is undefined. %s", wxString::FromUTF8(inflated, length));
        m_fullyLoaded = false;
    }
    if (site && m_dataCached && !m_cacheKey.empty() && !m_vector.empty())
    {
        const wxString path = GetCacheFileName(siteId, langId);
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCrypto::WriteCacheFile(path, m_cacheKey, m_vector, inflated);
    }
    return site;
}

bool DravnelAuthentication::LoadAdditionalData(Handlers& reader, WebSite* site, int siteId, int langId,
                                               size_t siteIndex)
{
    char* inflated = nullptr;
    size_t length = 0;
    switch (FetchSiteText(SiteRequest(tblSiteAdditionalData, siteId, langId), &inflated, length))
    {
    case SiteAnswer::Failed:
    case SiteAnswer::NotPacked:
        m_fullyLoaded = false;
        return false;
    case SiteAnswer::Busy:
        return m_fullyLoaded;
    case SiteAnswer::Text:
        break;
    }
    const Text text(inflated);
    if (GetNotify())
        GetNotify()->DoProgress(1);
    if (HasToken(inflated, length, tcsResponseOk))
    {
        if (!HasDefinition(length, "additional site data") ||
            !reader.FillWorkflowsForWebSite(site, inflated + DefinitionOffset, siteIndex))
            m_fullyLoaded = false;
    }
    else if (HasToken(inflated, length, tcsResponseInvalidData))
    {
        m_errorData = true;
        m_fullyLoaded = false;
    }
    else
    {
        wxLogError("Result of getting sites additional data is undefined. %s", wxString::FromUTF8(inflated, length));
        m_fullyLoaded = false;
    }
    return m_fullyLoaded;
}

bool DravnelAuthentication::DownloadAndInitWebSites(WebSites* sites)
{
    if (GetSessionId().empty() || !sites)
        return false;
    const wxArrayInt pairs = GetAndMergeSitesFromServer();
    if (pairs.empty())
        return false;

    m_fullyLoaded = true;
    sites->Clear();
    Handlers reader;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    {
        const size_t siteIndex = sites->GetCount();
        bool endRun = false;
        WebSite* site = LoadSiteDefinition(reader, pairs[i], pairs[i + 1], siteIndex, endRun);
        if (endRun)
            return false;
        if (!site)
            continue;
        sites->Add(site);
        if (!LoadAdditionalData(reader, site, pairs[i], pairs[i + 1], siteIndex))
            return false;
    }
    if (sites->GetCount() <= 1)
    {
        m_fullyLoaded = false;
        return false;
    }
    FetchAjaxPages(*sites);
    return true;
}

void DravnelAuthentication::FetchAjaxPages(WebSites& sites) const
{
    // The definitions name their page scripts without a scheme. Scripts are code that the
    // program runs: they are fetched over HTTPS, whose peer certificate is verified, and a
    // failed fetch adds nothing.
    for (WebSite* site : sites)
    {
        site->SetAjax(wxString());
        for (const wxString& address : site->GetAjaxUrls())
        {
            UpdateNotify();
            site->AddAjax(wxHTTPClient::GetAjax("https://" + address, wxString()));
        }
    }
}

} // namespace Dravnel::Core
