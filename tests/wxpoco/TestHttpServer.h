#pragma once

#include "LocalServer.h"

#include <Poco/Net/NameValueCollection.h>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// One request as the test server received it.
struct RecordedRequest
{
    std::string method;
    std::string uri;
    Poco::Net::NameValueCollection headers;
    std::string body;
};

/// A Poco HTTP (or HTTPS) server on 127.0.0.1 with an ephemeral port, for the network
/// tests. Routes:
///   /page?charset=C&enc=E&lines=N  the sample page (PageText) in charset C ("utf-8",
///       "windows-1251", "iso-8859-1"; "none" gives "text/html" without a charset) and
///       content coding E ("gzip", "deflate", "identity")
///   /redirect                      302 to /page
///   /status/NNN                    that status with a short body
///   /slow?ms=N                     200 after N milliseconds
///   /sized?n=N                     200 with N bytes "a"
///   /bomb?mb=N                     gzip of N MiB of zero bytes
///   /drip?ms=M&n=N                 200 with N bytes "d", one every M milliseconds
///   /echo                          200 "echo"
///   any path added with AddStatic  its bytes and content type (without a content length
///       when so added: the body then ends with the connection)
///   any path added with AddPost    a POST answered with the given UTF-8 text; any other
///       method gets 405
/// Every request is recorded.
class TestHttpServer
{
public:
    /// `certificate` names a pair under tests/data/tls ("server" or "untrusted"); empty
    /// starts plain HTTP.
    explicit TestHttpServer(const std::string& certificate = std::string());
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    unsigned short Port() const { return m_port; }
    /// "http://127.0.0.1:port" or "https://...", followed by `path`.
    std::string Url(const std::string& path) const;

    void AddStatic(const std::string& path, const std::string& contentType, const std::string& bytes,
                   bool withLength = true);
    /// Answers POST requests to `path` (its query aside) with `answer`; the form sent is
    /// recorded with the request's body.
    void AddPost(const std::string& path, const std::string& answer);
    std::vector<RecordedRequest> Requests() const;
    /// The last request whose URI starts with `prefix` (the URI as the server read it).
    bool FindRequest(const std::string& prefix, RecordedRequest& found) const;

    /// The sample page's text as UTF-8, with `lines` numbered lines of varied letters.
    static std::string PageText(const std::string& charset, int lines);
    /// The sample page in the bytes of the charset.
    static std::string PageBytes(const std::string& charset, int lines);

    // Used by the request handlers on the server's threads.
    void Record(RecordedRequest request);
    /// Waits for `pause`, or less once the server is being stopped; false in that case.
    bool Pause(std::chrono::milliseconds pause);
    bool FindStatic(const std::string& path, std::string& contentType, std::string& bytes, bool& withLength) const;
    bool FindPost(const std::string& path, std::string& answer) const;

private:
    unsigned short m_port = 0;
    bool m_secure = false;
    mutable std::mutex m_lock;
    std::vector<RecordedRequest> m_requests;
    struct StaticAnswer
    {
        std::string contentType;
        std::string bytes;
        bool withLength = true;
    };
    std::map<std::string, StaticAnswer> m_static;
    std::map<std::string, std::string> m_post;
    StandIn::LocalServer m_server;
};

/// The path of a file under tests/data/tls.
std::string TlsFile(const std::string& name);

/// Makes the program's TLS clients trust the test authority only (the program trusts the
/// system's authorities).
void TrustTestAuthority();

/// A loopback port that was free a moment ago, for peers that cannot pick their own.
unsigned short FreeLoopbackPort();

} // namespace Dravnel::Test
