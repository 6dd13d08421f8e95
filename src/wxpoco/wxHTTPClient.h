#pragma once

#include "wxpoco/wxPocoInputStream.h"

#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/NameValueCollection.h>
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
/// Sessions come from Poco's session factory by the URL's scheme; HTTPS sessions take the
/// process-wide default TLS client context, which verifies the server's certificate.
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

    /// Sets a request header, replacing one of the same name.
    void SetHeader(const wxString& name, const wxString& value);
    /// Adds one "Cookie" header holding the pairs as name=value joined by "; ".
    void SetCookies(const Poco::Net::NameValueCollection& cookies);
    /// Proxy for the next `InitSession`; an empty host means none.
    void SetProxy(const wxString& host, unsigned short port);
    /// Turns the logging of bad statuses and network failures off for this client.
    void NotLogException();
    /// The queries of the URLs given to `GetStream` are form-encoded already: they go out
    /// as they are, instead of having their "%" encoded once more.
    void KeepQueryEncoding();

    /// Replaces the session with a new one for the URL's scheme, host and port, through the
    /// proxy when one is set. False, with an error log line, for a malformed URL or a scheme
    /// without a registered session kind.
    virtual bool InitSession(const wxString& url);
    /// Sends the request (a POST when `postData` is not empty) and returns the body of a
    /// status 200 answer, owned by the caller; null for any other status or a failure.
    virtual std::unique_ptr<wxPocoInputStream> GetStream(const wxString& url, const wxString& postData);
    /// Deletes the session; the client can start again with `InitSession`.
    virtual void CloseConnection();

    /// Body text fetched with a browser identity; empty on any failure.
    static wxString GetAjax(const wxString& url, const wxString& postData);
    /// True when the URL answered through the proxy within 1 second (and its body contains
    /// `expected` when that is not empty).
    static bool CheckProxy(Dravnel::Core::ProxyData* proxy, const wxString& url, const wxString& expected);
    /// Downloads through the prepared `client` into a new, uniquely named temporary file and
    /// returns its full path (the caller deletes it); empty on failure, leaving no file.
    static wxString GetFile(const wxString& url, wxHTTPClient& client, Poco::Net::NameValueCollection* cookies,
                            const wxString& postData);
    /// Downloads a picture and saves it to `path` in the format `type`; true only when the
    /// body was a picture and the file was written. Defined in dravnel_wxpoco_image, which
    /// links the wx image code.
    static bool GetLoaction(const wxString& url, const wxString& path, wxBitmapType type);

private:
    /// Reads the whole stream in blocks of 1024 bytes; false when reading failed before the end.
    static bool ReadBody(wxInputStream& stream, std::string& body);
    /// The request target: the URL's path and query, percent-encoded once more (the query
    /// left as it is when `queryEncoded`).
    static std::string RequestTarget(const wxString& url, bool queryEncoded);

    std::unique_ptr<Poco::Net::HTTPClientSession> m_session;
    Poco::Net::HTTPRequest m_request;
    wxString m_proxyHost;
    unsigned short m_proxyPort = 80;
    bool m_logFailures = true;
    bool m_queryEncoded = false;
};
