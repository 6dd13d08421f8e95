#pragma once

#include "data/Clonable.h"

#include <Poco/Net/NameValueCollection.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

class ProxyData;

/// One browser identification of the fixed table, drawn with the C library's generator
/// reseeded from the current second: calls within one second give the same text.
wxString GetRandomUserAgent();

/// What a workflow knows of its session with a monitored site: the cookies, URL parameters
/// and headers the site's session consists of, the browser identification it sends, when the
/// session started and the last page fetched. Owned by the workflow value that holds it.
///
/// Threads: the workers of one workflow share the session; they read and change it while
/// holding `GetLock`. The session itself takes no lock.
class Session : public Clonable
{
public:
    /// Empty collections, expired, not initialised, a random user agent, started now.
    Session();
    ~Session() override;

    /// Empties the collections, marks the session expired and uninitialised and forgets the
    /// proxy; user agent, start time and last URL stay.
    void Clear();
    /// `Clear`, then a new user agent and start time, and the collections filled from the
    /// ";"-separated name lists. A cookie entry "name::value" carries an initial value.
    void Init(const wxString& urlParamNames, const wxString& cookieNames, const wxString& headerNames);
    /// Empties the value of every cookie; the names stay.
    void SetEpmtyValueToCookies();
    /// A new session as the constructor makes it when this one holds no cookies; null otherwise.
    Clonable* Clone() override;

    Poco::Net::NameValueCollection& GetCookies() { return m_cookies; }
    Poco::Net::NameValueCollection& GetUrlParameters() { return m_urlParameters; }
    Poco::Net::NameValueCollection& GetHeaders() { return m_headers; }
    const Poco::Net::NameValueCollection& GetCookies() const { return m_cookies; }
    const Poco::Net::NameValueCollection& GetUrlParameters() const { return m_urlParameters; }
    const Poco::Net::NameValueCollection& GetHeaders() const { return m_headers; }

    bool IsExpired() const { return m_expired; }
    void SetExpired(bool expired) { m_expired = expired; }
    bool IsInitialised() const { return m_initialised; }
    const wxDateTime& GetStartTime() const { return m_startTime; }
    void SetStartTime(const wxDateTime& time) { m_startTime = time; }
    const wxString& GetUserAgent() const { return m_userAgent; }
    const wxString& GetLastUrl() const { return m_lastUrl; }
    void SetLastUrl(const wxString& url) { m_lastUrl = url; }
    /// The site's start address, where the session is opened (the initial command sets it);
    /// a page that redirects there answers as an expired session.
    const wxString& GetStartUrl() const { return m_startUrl; }
    void SetStartUrl(const wxString& url) { m_startUrl = url; }
    /// Counts the renewals of the session by the page workers, so that of several workers
    /// that met the same expired session only the first asks the site for a new one.
    unsigned GetRenewals() const { return m_renewals; }
    void CountRenewal() { ++m_renewals; }
    /// The proxy the session is opened through, borrowed from the proxy lists; null for none.
    ProxyData* GetProxy() const { return m_proxy; }
    void SetProxy(ProxyData* proxy) { m_proxy = proxy; }

    wxCriticalSection& GetLock() { return m_lock; }
    /// Held by a worker while it renews the session (a request to the site), so that the
    /// others wait for the new session instead of asking for one each; never taken while
    /// `GetLock` is held.
    wxMutex& GetRenewalLock() { return m_renewalLock; }

private:
    Poco::Net::NameValueCollection m_cookies;
    Poco::Net::NameValueCollection m_urlParameters;
    Poco::Net::NameValueCollection m_headers;
    bool m_expired = true;
    bool m_initialised = false;
    wxDateTime m_startTime;
    wxString m_userAgent;
    wxString m_lastUrl;
    wxString m_startUrl;
    unsigned m_renewals = 0;
    ProxyData* m_proxy = nullptr; // not owned
    wxCriticalSection m_lock;
    wxMutex m_renewalLock;
};

} // namespace Dravnel::Core
