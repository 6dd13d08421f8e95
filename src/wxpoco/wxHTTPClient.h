#pragma once

#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxPocoInputStream.h"

#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Timespan.h>
#include <functional>
#include <memory>
#include <string>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace Poco::Net
{
class HTTPClientSession;
}

namespace Dravnel::Core
{
class ProxyData;
}

/// Sends one HTTP or HTTPS request and hands back the response body as a wx input stream.
/// HTTPS sessions get a TLS context of their own (`ClientTlsContext`), which verifies the
/// server's certificate and its name.
/// Every request has an overall deadline (`RequestDeadline`): connecting, the handshake,
/// sending and reading the whole answer through the returned stream; past it, or after
/// `RequestDeadline::CancelAll`, the stream fails. Bodies read by this class are bounded by
/// `wxDecompress::GetMaxInflatedSize`.
/// A client is used by one thread at a time and serves one request: the setters, then
/// `InitSession`, then one `GetStream`. No exception of Poco leaves this class: failures
/// become a null, false or empty result with an error log line.
class wxHTTPClient
{
public:
    wxHTTPClient();
    /// A stream returned by `GetStream` reads from the session: delete it first.
    virtual ~wxHTTPClient();
    wxHTTPClient(const wxHTTPClient&) = delete;
    wxHTTPClient& operator=(const wxHTTPClient&) = delete;

    /// Sets a request header, replacing one of the same name. A name holding CR, LF or NUL
    /// is refused and a value has them removed (logged either way): no text can add
    /// header lines of its own.
    void SetHeader(const wxString& name, const wxString& value);
    /// Adds one "Cookie" header holding the pairs as name=value joined by "; ", with CR,
    /// LF and NUL removed from names and values.
    void SetCookies(const Poco::Net::NameValueCollection& cookies);
    /// Overall time-out of each request of this client; the default is
    /// `RequestDeadline::GetDefaultTimeout` at construction.
    void SetTimeout(const Poco::Timespan& timeout) { m_deadline.SetTimeout(timeout); }
    const Poco::Timespan& GetTimeout() const { return m_deadline.GetTimeout(); }
    /// True when the last request ran past its deadline or requests were cancelled:
    /// trying again would not help.
    bool IsOutOfTime() const { return m_deadline.IsOver(); }
    /// Proxy for the next `InitSession`; an empty host means none.
    void SetProxy(const wxString& host, unsigned short port);
    /// Turns the logging of bad statuses and network failures off for this client.
    void NotLogException();
    /// The queries of the URLs given to `GetStream` are form-encoded already: they go out
    /// as they are, instead of having their "%" encoded once more.
    void KeepQueryEncoding();

    /// Replaces the session with a new one for the URL's scheme ("http" or "https"), host
    /// and port, through the proxy when one is set. False, with an error log line, for a
    /// malformed URL or another scheme.
    virtual bool InitSession(const wxString& url);
    /// Starts the deadline, sends the request (a POST when `postData` is not empty) and
    /// returns the body of a status 200 answer, owned by the caller; null for any other
    /// status or a failure.
    virtual std::unique_ptr<wxPocoInputStream> GetStream(const wxString& url, const wxString& postData);
    /// Deletes the session; the client can start again with `InitSession`.
    virtual void CloseConnection();
    /// The status of the last request's answer, 0 when none came; for a redirect its
    /// "Location" header as sent (empty otherwise).
    int GetLastStatus() const { return m_lastStatus; }
    const std::string& GetLastLocation() const { return m_lastLocation; }

    /// Body text fetched with a browser identity; empty on any failure.
    static wxString GetAjax(const wxString& url, const wxString& postData);
    /// The same within the overall time-out given, for a caller that waits on the main thread.
    static wxString GetAjax(const wxString& url, const wxString& postData, const Poco::Timespan& timeout);
    /// True when the URL answered through the proxy within 1 second (and its body contains
    /// `expected` when that is not empty).
    static bool CheckProxy(Dravnel::Core::ProxyData* proxy, const wxString& url, const wxString& expected);
    /// Downloads through the prepared `client` into a new, uniquely named temporary file and
    /// returns its full path (the caller deletes it); empty on failure (a body beyond the
    /// size limit included), leaving no file.
    static wxString GetFile(const wxString& url, wxHTTPClient& client, Poco::Net::NameValueCollection* cookies,
                            const wxString& postData);
    /// Downloads a picture and saves it to `path` in the format `type`; true only when the
    /// body was a picture and the file was written. The URL's query is taken as encoded
    /// already (its callers encode their values) and goes out as it is. Defined in
    /// dravnel_wxpoco_image, which links the wx image code.
    static bool GetLoaction(const wxString& url, const wxString& path, wxBitmapType type);

    /// Hands the whole body to `sink` in blocks of 1024 bytes. False when reading failed
    /// before the end, the sink refused a block, or the body grew beyond the size limit
    /// (logged with `url`, shown without its query).
    static bool CopyBody(wxInputStream& stream, const wxString& url,
                         const std::function<bool(const char*, size_t)>& sink);

private:
    /// Reads the whole body into `body`, as `CopyBody` does.
    static bool ReadBody(wxInputStream& stream, const wxString& url, std::string& body);
    /// The address as log lines show it: without its query, which can carry session tokens,
    /// user codes and the user's location.
    static wxString UrlForLog(const wxString& url);
    /// The request target: the URL's path and query, percent-encoded once more (the query
    /// left as it is when `queryEncoded`).
    static std::string RequestTarget(const wxString& url, bool queryEncoded);

    /// Read by the session's I/O on the thread that runs the request.
    RequestDeadline m_deadline;
    std::unique_ptr<Poco::Net::HTTPClientSession> m_session;
    Poco::Net::HTTPRequest m_request;
    wxString m_proxyHost;
    unsigned short m_proxyPort = 80;
    bool m_logFailures = true;
    bool m_queryEncoded = false;
    int m_lastStatus = 0;
    std::string m_lastLocation;
};
