#pragma once

#include "core/authentication/Authentication.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/buffer.h>
#include <wx/string.h>

class wxHTTPClient;

namespace Dravnel::Core
{

class IAuthenticationHost;

/// The client of the content service: login, confirmation of the session token, logout.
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

    /// Inflates a zlib answer into a new buffer, NUL-terminated, that the caller releases
    /// with `free`; false with `length` 0 when it does not inflate or inflates to nothing.
    bool UncompressPage(const wxMemoryBuffer& data, char** out, size_t& length);

protected:
    /// The site-cache initialisation vector, which the version check brings.
    void SetVector(const std::vector<unsigned char>& vector) { m_vector = vector; }

private:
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
    wxString m_updateCommands[tblCount];
    ParamSign m_tokenTags;
    wxString m_clientId;
    wxString m_url;
    int32_t m_userId = 0;
    std::vector<unsigned char> m_vector;
    bool m_dataCached = false;
    std::vector<unsigned char> m_cacheKey;
    IAuthenticationHost* m_host = nullptr;
};

} // namespace Dravnel::Core
