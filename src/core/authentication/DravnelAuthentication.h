#pragma once

#include "core/authentication/Authentication.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/buffer.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxHTTPClient;

namespace Dravnel::Core
{

class Handlers;
class IAuthenticationHost;
class Proxies;
class UserMessage;
class WebSite;
class WebSites;

/// The client of the content service: login, confirmation of the session token, logout,
/// the site list and site definitions (with the site cache), proxies, version check,
/// exchange rates, mail template and relayed mail.
/// One object per use of the application core, on the main thread; each request runs on a
/// worker thread while the caller waits. The session token changes at every login: the
/// login sends the previous one and the answer brings the next, which the caller stores
/// and confirms (and puts back when the confirmation fails).
class DravnelAuthentication : public Authentication
{
public:
    /// The parameter texts that open the two site requests.
    enum Table
    {
        tblSite = 0,
        tblSiteAdditionalData = 1,
        tblCount
    };

    /// `firstCredential` is sent as "k1uch2", `secondCredential` as "k1uch1"; `url` is the
    /// service address (".../api.aspx").
    DravnelAuthentication(const wxString& firstCredential, const wxString& secondCredential, const wxString& url,
                          const wxString& email);
    ~DravnelAuthentication() override;

    /// The application core's services, not owned; set before the login. Without one the
    /// login sends English as the language and skips the model and the location picture.
    void SetHost(IAuthenticationHost* host) { m_host = host; }

    void SetEmail(const wxString& email) { m_email = email; }
    /// The account values the next login sends.
    void SetCredentials(const wxString& firstCredential, const wxString& secondCredential)
    {
        m_firstCredential = firstCredential;
        m_secondCredential = secondCredential;
    }
    /// Whether the service refused the last login's account ("ACCESS_DENIED"), as opposed to
    /// not answering or answering something unusable.
    bool WasLoginDenied() const { return m_loginDenied; }
    void SetURL(const wxString& url) { m_url = url; }
    const wxString& GetURL() const { return m_url; }
    void SetBeyondSessionKey(const wxString& token) { m_token = token; }
    const wxString& GetBeyondSessionKey() const { return m_token; }
    void SetClientId(const wxString& clientId) { m_clientId = clientId; }
    const wxString& GetClientId() const { return m_clientId; }
    int32_t GetUserId() const { return m_userId; }
    void SetUpdateCommand(Table table, const wxString& command) { m_updateCommands[table] = command; }
    bool IsDBFullyLoaded() const { return m_fullyLoaded; }
    bool IsErrorData() const { return m_errorData; }
    /// Whether the login allowed the site cache.
    bool IsDataCached() const { return m_dataCached; }
    /// The 16-byte site-cache key unwrapped at the login; empty before.
    const std::vector<unsigned char>& GetCacheKey() const { return m_cacheKey; }

    /// The login. With `force` the usage counters go with it whatever their age. `adv`
    /// keeps the caller's value unless the answer carries `<adv>`.
    bool AuthenticateAdvert(int* adv, bool force);
    /// Takes the `<karandash>` value of an answer as the session token; false (token kept)
    /// when there is none.
    bool FetchBeyondSessionKey(const wxString& answer);
    /// Tells the service that the current token is stored.
    bool ConfirmBeyondSessionKey();
    /// The logout.
    bool CloseSession();

    /// The site list and its merge with the user's choice in the setting
    /// "DownloadingSites" of class "Core"; the (site id, language id) pairs to download,
    /// flat, in the service's order. Empty when nothing is to be downloaded or the service
    /// did not answer (the setting is then left as it was). Needs a login first.
    wxArrayInt GetAndMergeSitesFromServer();
    /// Appends the chosen sites, from the site cache or downloaded, with their additional
    /// data to `sites` (which takes them), then fetches their page scripts. True when the
    /// run completed and more than one site was loaded; `IsDBFullyLoaded` and
    /// `IsErrorData` tell how it went. Needs a login and a confirmed token.
    bool DownloadAndInitWebSites(WebSites* sites);
    /// The site cache file of a site and language under the user data folder.
    static wxString GetCacheFileName(int siteId, int langId);

    /// Appends the service's proxies for `countries` to `proxies`; true on a good answer.
    bool FillWebProxies(const wxString& countries, Proxies* proxies);
    /// The version check: takes the site-cache vector, switches the usage counters and,
    /// when a newer version exists, hands out its message through `message` (may be null)
    /// and keeps the update package's digest. True when the service answered with success.
    bool GetLastProgVersion(std::unique_ptr<UserMessage>* message);
    /// The SHA-256 digest (64 hexadecimal digits) of the update package that the version
    /// check announced, for `wxUpdater::DoIt`; empty when none came.
    const wxString& GetUpdateDigest() const { return m_updateDigest; }
    /// Stores the rates of the source into the process-wide exchange-rate table; true
    /// when the service answered with success.
    bool GetCurrencyRates(const wxString& sourceId);
    /// The subject and body templates of the e-mail digest; true when both arrived.
    bool GetTemplates(wxString& subject, wxString& body);
    /// Relays a mail through the account: 1 sent, 0 unknown answer, -6 invalid data,
    /// -7 access denied, -10 no connection.
    int SendMail(const wxString& subject, const wxString& title, const wxString& text);

    /// Inflates a zlib answer into a new buffer, NUL-terminated, that the caller releases
    /// with `free`; false with `length` 0 when it does not inflate, is cut off before its
    /// end, inflates to nothing or beyond `wxDecompress::GetMaxInflatedSize`.
    bool UncompressPage(const wxMemoryBuffer& data, char** out, size_t& length);

protected:
    /// The site-cache initialisation vector, which the version check brings.
    void SetVector(const std::vector<unsigned char>& vector) { m_vector = vector; }
    const std::vector<unsigned char>& GetVector() const { return m_vector; }
    /// How long a "SERVER_BUSY" answer makes the client wait before asking again.
    void SetBusyWait(unsigned long milliseconds) { m_busyWaitMs = milliseconds; }

private:
    /// What one site request (definition or additional data) brought.
    enum class SiteAnswer
    {
        Text,     ///< an inflated answer to test for its tokens
        Busy,     ///< "SERVER_BUSY" twice
        Failed,   ///< no answer: the run ends
        NotPacked ///< the answer does not inflate
    };

    /// The request of a site for update command `table`.
    PageRequestParam SiteRequest(Table table, int siteId, int langId) const;
    /// Runs a site request on the own client, up to two tries while the service is busy;
    /// on Text, `text` holds the inflated answer (free it with `free`) of `length` bytes.
    SiteAnswer FetchSiteText(const PageRequestParam& request, char** text, size_t& length);
    /// The definition of one pair, from the cache or downloaded; null when none was read.
    WebSite* LoadSiteDefinition(Handlers& reader, int siteId, int langId, size_t siteIndex, bool& endRun);
    WebSite* ReadCachedSite(Handlers& reader, int siteId, int langId, size_t siteIndex, bool& usedCache);
    /// The additional data of a site just read; false when the run must end.
    bool LoadAdditionalData(Handlers& reader, WebSite* site, int siteId, int langId, size_t siteIndex);
    /// Fetches every site's page scripts over HTTPS.
    void FetchAjaxPages(WebSites& sites) const;
    /// Waits while the service is busy.
    void WaitWhileBusy() const;
    /// The host's content-service language id; English without a host.
    int ServerLanguage() const;

    void FillAccountProfile(const wxString& answer);
    void FillLocation(const wxString& answer);
    void FillRateSources(const wxString& value);
    bool UnwrapCacheKey(const wxString& wrappedKey);
    /// Inflates a zlib answer and decodes it as UTF-8.
    bool DecodeCompressed(const wxMemoryBuffer& data, wxString& text);

    wxString m_firstCredential;
    wxString m_secondCredential;
    wxString m_token;
    wxString m_email;
    std::unique_ptr<wxHTTPClient> m_client;
    bool m_fullyLoaded = false;
    bool m_errorData = false;
    bool m_loginDenied = false;
    wxString m_updateCommands[tblCount];
    ParamSign m_tokenTags;
    wxString m_clientId;
    wxString m_url;
    int32_t m_userId = 0;
    std::vector<unsigned char> m_vector;
    bool m_dataCached = false;
    std::vector<unsigned char> m_cacheKey;
    IAuthenticationHost* m_host = nullptr;
    wxString m_updateDigest;
    unsigned long m_busyWaitMs = 5000;
};

} // namespace Dravnel::Core
