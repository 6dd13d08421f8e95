/*
 * Runs one HTTP or HTTPS exchange and turns its answer into a stream, a text or a temporary file.
 * The setters fill `m_request`, `InitSession` builds the session for the URL's host, and
 * `GetStream` starts the deadline, sends the request and wraps the body. The static helpers here
 * follow that same sequence and pull the body through `CopyBody`, which enforces the size limit.
 * The wrapped body belongs to the session, so a stream has to be deleted before the session is
 * reset or replaced.
 */
#include "wxpoco/wxHTTPClient.h"

#include "data/ProxyData.h"
#include "wxpoco/DeadlineSession.h"
#include "wxpoco/HeaderText.h"
#include "wxpoco/LocaleText.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>
#include <exception>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{

constexpr size_t BodyBlockSize = 1024;
const char* const BrowserAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const BrowserAgent = "Mozilla/5.0 (Windows NT 5.1; rv:29.0) Gecko/20100101 Firefox/29.0";
// Seconds and microseconds: one second for the whole check, reading the answer included.
const Poco::Timespan ProxyCheckTimeout(1, 0);

/// Percent-encodes every control byte, space, byte of 0x7F and above, each of
/// % < > { } | \ " ^ ` and each byte of `reserved`; everything else passes.
std::string PercentEncode(const std::string& text, const std::string& reserved)
{
    static const std::string illegal = "%<>{}|\\\"^`";
    static const char* const hex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text)
    {
        // `char` may be signed: without the cast a byte such as 0xE9 would be negative, slip past
        // the 0x7F test and give a negative index into `hex`.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || illegal.find(c) != std::string::npos ||
            reserved.find(c) != std::string::npos)
        {
            encoded += '%';
            // High half first: a space (0x20) becomes "%20" and a "%" (0x25) becomes "%25".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
        else
            encoded += c;
    }
    return encoded;
}

/// `value` without CR, LF and NUL; logs a removal, naming the header only: values carry
/// session cookies and logins.
std::string HeaderValue(const std::string& value, const wxString& header)
{
    if (!Dravnel::Core::HasLineBreak(value))
        return value;
    wxLogWarning("Line breaks removed from the value of the request header '%s'", header);
    return Dravnel::Core::ReplaceLineBreaks(value, std::string());
}

} // namespace

wxHTTPClient::wxHTTPClient() : m_request(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1) {}

wxHTTPClient::~wxHTTPClient() { CloseConnection(); }

void wxHTTPClient::SetHeader(const wxString& name, const wxString& value)
{
    // The checks run on the converted bytes, as these are what goes out. A bad name drops the
    // whole header, while a bad value is only cleaned.
    const std::string nameBytes = Dravnel::Core::ToLocaleBytes(name);
    if (nameBytes.empty() || Dravnel::Core::HasLineBreak(nameBytes))
    {
        wxLogError("Refused the request header name '%s'", Dravnel::Core::LineBreaksShown(nameBytes));
        return;
    }
    m_request.set(nameBytes, HeaderValue(Dravnel::Core::ToLocaleBytes(value), name));
}

void wxHTTPClient::SetCookies(const Poco::Net::NameValueCollection& cookies)
{
    // A cleaned copy, so the caller's collection stays as it is; `add` keeps several cookies of
    // the same name.
    Poco::Net::NameValueCollection clean;
    for (const auto& [name, value] : cookies)
        clean.add(HeaderValue(name, "Cookie"), HeaderValue(value, "Cookie"));
    m_request.setCookies(clean);
}

void wxHTTPClient::SetProxy(const wxString& host, unsigned short port)
{
    m_proxyHost = host;
    m_proxyPort = port;
}

void wxHTTPClient::NotLogException() { m_logFailures = false; }

void wxHTTPClient::KeepQueryEncoding() { m_queryEncoded = true; }

bool wxHTTPClient::InitSession(const wxString& url)
{
    // The old session goes first, so after a failure there is none and `GetStream` reports that
    // instead of using the previous host.
    m_session.reset();
    try
    {
        const Poco::URI uri(std::string(url.utf8_str()));
        m_session = CreateDeadlineSession(uri, m_deadline);
        if (!m_session)
            return false;
        if (!m_proxyHost.empty())
            m_session->setProxy(Dravnel::Core::ToLocaleBytes(m_proxyHost), m_proxyPort);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Can't open a session for '%s': %s", UrlForLog(url), wxString::FromUTF8(e.displayText()));
    }
    return false;
}

std::unique_ptr<wxPocoInputStream> wxHTTPClient::GetStream(const wxString& url, const wxString& postData)
{
    // Cleared before anything can fail, so that the getters never report the answer of an earlier
    // request.
    m_lastStatus = 0;
    m_lastLocation.clear();
    if (!m_session)
    {
        wxLogError("No session for '%s'", UrlForLog(url));
        return nullptr;
    }
    std::string target;
    try
    {
        // Has a handler of its own: a malformed URL is logged even after `NotLogException`, which
        // silences only bad statuses and network failures.
        target = RequestTarget(url, m_queryEncoded);
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Bad URL '%s': %s", UrlForLog(url), wxString::FromUTF8(e.displayText()));
        return nullptr;
    }
    try
    {
        // The time runs from here, not from `InitSession`: the session connects when the request
        // is sent, so connecting counts too.
        m_deadline.Start();
        m_request.setURI(target);
        if (postData.empty())
            m_session->sendRequest(m_request);
        else
        {
            // Converted before the length is set, because Content-Length counts bytes, not
            // characters. Method and length then stay in `m_request`, which fits the rule of one
            // request per client.
            const std::string body = Dravnel::Core::ToLocaleBytes(postData);
            m_request.setKeepAlive(true);
            m_request.setMethod(Poco::Net::HTTPRequest::HTTP_POST);
            m_request.setContentLength(static_cast<std::streamsize>(body.size()));
            m_session->sendRequest(m_request).write(body.data(), static_cast<std::streamsize>(body.size()));
        }
        Poco::Net::HTTPResponse response;
        std::istream& body = m_session->receiveResponse(response);
        // Recorded before the status is judged, so a caller that gets null for a redirect can
        // still read its status and target.
        m_lastStatus = static_cast<int>(response.getStatus());
        m_lastLocation = response.get("Location", std::string());
        // Other successes, such as 204 or 206, count as failures too.
        if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK)
            return std::make_unique<wxPocoInputStream>(body);
        if (m_logFailures)
            wxLogError("Got not expect status: %d", static_cast<int>(response.getStatus()));
    }
    catch (const Poco::Exception& e)
    {
        if (m_logFailures)
            wxLogError("%s", wxString::FromUTF8(e.displayText()));
    }
    catch (const std::exception& e)
    {
        if (m_logFailures)
            wxLogError("%s", wxString::FromUTF8(e.what()));
    }
    return nullptr;
}

void wxHTTPClient::CloseConnection() { m_session.reset(); }

wxString wxHTTPClient::GetAjax(const wxString& url, const wxString& postData)
{
    return GetAjax(url, postData, RequestDeadline::GetDefaultTimeout());
}

wxString wxHTTPClient::GetAjax(const wxString& url, const wxString& postData, const Poco::Timespan& timeout)
{
    wxHTTPClient client;
    client.SetTimeout(timeout);
    client.SetHeader("Accept", BrowserAccept);
    client.SetHeader("User-Agent", BrowserAgent);
    if (!client.InitSession(url))
        return wxString();
    // Declared after `client` and therefore destroyed before it, as the stream reads from the
    // client's session.
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(url, postData);
    if (!stream)
        return wxString();
    std::string body;
    if (!ReadBody(*stream, url, body))
    {
        wxLogError("Reading the answer of '%s' failed", UrlForLog(url));
        return wxString();
    }
    // The text is read in the locale's charset; the content type of the answer is not consulted.
    return Dravnel::Core::FromLocaleBytes(body.data(), body.size());
}

bool wxHTTPClient::CheckProxy(Dravnel::Core::ProxyData* proxy, const wxString& url, const wxString& expected)
{
    if (!proxy)
        return false;
    wxHTTPClient client;
    client.NotLogException();
    client.SetHeader("Accept", BrowserAccept);
    client.SetHeader("User-Agent", BrowserAgent);
    client.SetProxy(proxy->GetHost(), static_cast<unsigned short>(proxy->GetPort()));
    client.SetTimeout(ProxyCheckTimeout);
    if (!client.InitSession(url))
        return false;
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(url, wxString());
    if (!stream)
        return false;
    // With nothing to look for, the 200 status is proof enough and the body is left unread.
    if (expected.empty())
        return true;
    std::string body;
    if (!ReadBody(*stream, url, body))
        return false;
    return Dravnel::Core::FromLocaleBytes(body.data(), body.size()).Contains(expected);
}

wxString wxHTTPClient::GetFile(const wxString& url, wxHTTPClient& client, Poco::Net::NameValueCollection* cookies,
                               const wxString& postData)
{
    if (!client.InitSession(url))
        return wxString();
    if (cookies && !cookies->empty())
        client.SetCookies(*cookies);
    // The request comes before the temporary file, so a refused or failed one has nothing to clean
    // up.
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(url, postData);
    if (!stream)
        return wxString();

    // Created exclusively under a unique name, so that concurrent workers never share a file.
    wxFile file;
    const wxString prefix = wxStandardPaths::Get().GetTempDir() + wxFileName::GetPathSeparator() + "dravnel";
    // Creates the file and leaves it open in `file`, so there is no gap in which another process
    // could take the name.
    const wxString path = wxFileName::CreateTempFileName(prefix, &file);
    if (path.empty())
    {
        wxLogError("Can't create a temporary file for '%s'", UrlForLog(url));
        return wxString();
    }
    const bool copied =
        CopyBody(*stream, url, [&file](const char* data, size_t count) { return file.Write(data, count) == count; });
    // `Close` stands first so that it also runs after a failed copy: the file is closed before it
    // is removed, and data that fails to reach the disk on closing fails the download.
    if (!file.Close() || !copied)
    {
        wxLogError("Download of '%s' into '%s' failed", UrlForLog(url), path);
        wxRemoveFile(path);
        return wxString();
    }
    return path;
}

bool wxHTTPClient::CopyBody(wxInputStream& stream, const wxString& url,
                            const std::function<bool(const char*, size_t)>& sink)
{
    // Read once, so a change of the process-wide limit does not affect a copy already under way.
    const size_t limit = wxDecompress::GetMaxInflatedSize();
    char block[BodyBlockSize];
    size_t total = 0;
    for (;;)
    {
        stream.Read(block, sizeof block);
        const size_t count = stream.LastRead();
        total += count;
        // Checked before the block is handed over, so the sink never receives more than `limit`
        // bytes; a body of exactly `limit` bytes passes.
        if (total > limit)
        {
            wxLogError("The answer of '%s' exceeds the limit of %zu bytes", UrlForLog(url), limit);
            return false;
        }
        if (count > 0 && !sink(block, count))
            return false;
        // A short block marks the end, which relies on `Read` filling the block whenever it can. A
        // body of 2500 bytes comes as 1024, 1024 and 452; one of 2048 ends with an empty third
        // read that the sink does not see. The stream's error state then tells a complete body
        // from a broken one.
        if (count < sizeof block)
            return stream.GetLastError() != wxSTREAM_READ_ERROR;
    }
}

// After a failure `body` still holds the blocks read so far, so callers must go by the result.
bool wxHTTPClient::ReadBody(wxInputStream& stream, const wxString& url, std::string& body)
{
    return CopyBody(stream, url,
                    [&body](const char* data, size_t count)
                    {
                        body.append(data, count);
                        return true;
                    });
}

wxString wxHTTPClient::UrlForLog(const wxString& url)
{
    const int query = url.Find('?');
    return query == wxNOT_FOUND ? url : url.Left(query) + "?...";
}

std::string wxHTTPClient::RequestTarget(const wxString& url, bool queryEncoded)
{
    // `getPath` returns the path decoded, `getRawQuery` the query as written. A path "/a%20b" is
    // thus decoded to "/a b", escaped to "/a%20b" and sent as "/a%2520b". The first pass also
    // escapes "?" and "#", since a decoded one would otherwise end the path early.
    const Poco::URI uri(std::string(url.utf8_str()));
    // The path escaped as a URI writer renders it, the query as written; then both once
    // more, so a "%" already in the URL goes out as "%25". A form-encoded query is sent as
    // it is: its escapes are the form's own.
    std::string target = PercentEncode(PercentEncode(uri.getPath(), "?#"), std::string());
    if (!uri.getRawQuery().empty())
        target += "?" + (queryEncoded ? uri.getRawQuery() : PercentEncode(uri.getRawQuery(), std::string()));
    // A URL with neither path nor query asks for the root, as a request line cannot go without a
    // target.
    return target.empty() ? std::string("/") : target;
}
