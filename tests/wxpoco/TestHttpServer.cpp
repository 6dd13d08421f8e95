/*
 * Answers HTTP requests with canned, generated, delayed or compressed bodies and keeps a copy of
 * what each client sent. For each request, handleRequest first records it, then tries the paths
 * registered for POST, then the static ones, then the built-in routes, and ends with 404. Tests
 * register answers and read the record while handlers run on the server's threads, so m_lock
 * guards both maps and the record, and lookups hand out copies. Sample pages start as UTF-8 text,
 * are converted to the wanted charset and only then compressed.
 */
#include "TestHttpServer.h"

#include "LocalServer.h"
#include "support/TestPaths.h"
#include "wxpoco/ClientTlsContext.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Latin1Encoding.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/NumberParser.h>
#include <Poco/StreamCopier.h>
#include <Poco/TextConverter.h>
#include <Poco/URI.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/Windows1251Encoding.h>
#include <chrono>
#include <sstream>

namespace Dravnel::Test
{
namespace
{

// OpenSSL syntax: "!" bars a group for good, and @STRENGTH sorts what is left by key length.
const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";

std::string Compress(const std::string& bytes, Poco::DeflatingStreamBuf::StreamType type)
{
    std::ostringstream out;
    Poco::DeflatingOutputStream deflater(out, type);
    deflater << bytes;
    // Closing writes the pending data and the trailer; reading `out` before that would give a
    // truncated stream.
    deflater.close();
    return out.str();
}

// The first match wins when a name is repeated. A name present with no value gives an empty
// string; the fallback is only for a name that is absent.
std::string QueryValue(const Poco::URI& uri, const std::string& name, const std::string& fallback)
{
    for (const auto& [key, value] : uri.getQueryParameters())
        if (key == name)
            return value;
    return fallback;
}

class Handler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit Handler(TestHttpServer& server) : m_server(server) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        RecordedRequest recorded;
        recorded.method = request.getMethod();
        recorded.uri = request.getURI();
        // add() keeps repeated header names as separate entries, where set() would leave only the
        // last.
        for (const auto& [name, value] : request)
            recorded.headers.add(name, value);
        Poco::StreamCopier::copyToString(request.stream(), recorded.body);
        // Done before an answer goes out, so a test that holds its response can already find the
        // request.
        m_server.Record(recorded);

        // A proxy sends the absolute URL: route by its path either way.
        const Poco::URI uri(request.getURI());
        const std::string& path = uri.getPath();
        std::string contentType;
        std::string bytes;
        bool withLength = true;
        // Registered paths come first and so hide a built-in route of the same name; a path
        // registered both ways is treated as a POST path.
        if (m_server.FindPost(path, bytes))
        {
            if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_POST)
                Send(response, "text/plain; charset=utf-8", bytes);
            else
            {
                response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_METHOD_NOT_ALLOWED);
                response.send() << "POST only";
            }
        }
        else if (m_server.FindStatic(path, contentType, bytes, withLength))
        {
            if (withLength)
                Send(response, contentType, bytes);
            else
            {
                response.setContentType(contentType);
                response.send().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        }
        else if (path == "/page")
            SendPage(uri, response);
        else if (path == "/redirect")
        {
            // A relative target, which the client resolves against the URL it asked for, so no
            // port is needed here.
            response.set("Location", "/page?charset=utf-8&enc=identity");
            response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_FOUND);
            response.send() << "moved";
        }
        else if (path.rfind("/status/", 0) == 0)
        {
            // Drops the 8 characters of "/status/": "/status/503" leaves "503".
            response.setStatus(path.substr(8));
            response.send() << "status";
        }
        else if (path == "/slow")
        {
            // A server being stopped answers nothing: its client has gone or is about to.
            if (m_server.Pause(std::chrono::milliseconds(std::stoi(QueryValue(uri, "ms", "1500")))))
                Send(response, "text/html", "slow answer");
        }
        else if (path == "/sized")
            Send(response, "text/plain", std::string(std::stoul(QueryValue(uri, "n", "0")), 'a'));
        else if (path == "/bomb")
        {
            // The shift turns MiB into bytes: mb=3 gives 3 * 1,048,576 = 3,145,728 zeros.
            const std::string zeros(std::stoul(QueryValue(uri, "mb", "1")) << 20, '\0');
            response.set("Content-Encoding", "gzip");
            // The content length sent is that of the small compressed body, so the client learns
            // the real size only by inflating it.
            Send(response, "text/html; charset=utf-8", Compress(zeros, Poco::DeflatingStreamBuf::STREAM_GZIP));
        }
        else if (path == "/drip")
        {
            const int pause = std::stoi(QueryValue(uri, "ms", "50"));
            const int count = std::stoi(QueryValue(uri, "n", "100"));
            response.setContentType("text/plain");
            // The full count is promised up front, so a loop that ends early leaves the client
            // with a body shorter than announced.
            response.setContentLength(count);
            std::ostream& out = response.send();
            // Ends early once the client has gone and a write fails.
            for (int sent = 0; sent < count && out; ++sent)
            {
                // Without the flush the bytes would gather in the stream's buffer and arrive
                // together instead of one per pause.
                out << 'd' << std::flush;
                if (!m_server.Pause(std::chrono::milliseconds(pause)))
                    break;
            }
        }
        else if (path == "/echo")
            Send(response, "text/plain", "echo");
        else
        {
            response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
            response.send() << "not found";
        }
    }

private:
    // Expects `bytes` in final form, since the length is counted after charset conversion and
    // compression. Status and other headers must be set before the call, because send() writes the
    // header block.
    static void Send(Poco::Net::HTTPServerResponse& response, const std::string& contentType, const std::string& bytes)
    {
        response.setContentType(contentType);
        response.setContentLength(static_cast<std::streamsize>(bytes.size()));
        response.send().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static void SendPage(const Poco::URI& uri, Poco::Net::HTTPServerResponse& response)
    {
        const std::string charset = QueryValue(uri, "charset", "utf-8");
        const std::string coding = QueryValue(uri, "enc", "identity");
        std::string bytes = TestHttpServer::PageBytes(charset, std::stoi(QueryValue(uri, "lines", "20")));
        // Compression works on the converted bytes, so a client has to undo the coding first and
        // the charset second. HTTP's "deflate" means the zlib format, hence STREAM_ZLIB.
        if (coding == "gzip")
            bytes = Compress(bytes, Poco::DeflatingStreamBuf::STREAM_GZIP);
        else if (coding == "deflate")
            bytes = Compress(bytes, Poco::DeflatingStreamBuf::STREAM_ZLIB);
        if (coding != "identity")
            response.set("Content-Encoding", coding);
        Send(response, charset == "none" ? "text/html" : "text/html; charset=" + charset, bytes);
    }

    TestHttpServer& m_server;
};

} // namespace

TestHttpServer::TestHttpServer(const std::string& certificate) : m_secure(!certificate.empty())
{
    // Port 0 lets the system pick a free port; the real number is read back from the bound socket.
    const Poco::Net::SocketAddress address("127.0.0.1", 0);
    if (m_secure)
    {
        // The key file comes before the certificate file, and VERIFY_NONE means that clients need
        // no certificate of their own.
        Poco::Net::Context::Ptr context = new Poco::Net::Context(
            Poco::Net::Context::SERVER_USE, TlsFile(certificate + ".key"), TlsFile(certificate + ".pem"), "",
            Poco::Net::Context::VERIFY_NONE, 9, false, CipherList);
        Poco::Net::SecureServerSocket socket(address, 64, context);
        // Set before Start(), as handlers may run from then on and the socket is already
        // listening.
        m_port = socket.address().port();
        m_server.Start(new StandIn::HandlerFactoryFor<Handler, TestHttpServer>(*this), socket, 16);
    }
    else
    {
        Poco::Net::ServerSocket socket(address, 64);
        m_port = socket.address().port();
        m_server.Start(new StandIn::HandlerFactoryFor<Handler, TestHttpServer>(*this), socket, 16);
    }
}

// Stops the server before any member is destroyed, since handlers use the maps, the record and the
// lock through their reference to this object.
TestHttpServer::~TestHttpServer() { m_server.Stop(); }

// Waits on the server instead of sleeping, so that a stop can cut /slow and /drip short.
bool TestHttpServer::Pause(std::chrono::milliseconds pause) { return m_server.Wait(static_cast<long>(pause.count())); }

std::string TestHttpServer::Url(const std::string& path) const
{
    // Nothing is put between port and path, so `path` has to begin with "/".
    return std::string(m_secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestHttpServer::AddStatic(const std::string& path, const std::string& contentType, const std::string& bytes,
                               bool withLength)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Adding a path again replaces its earlier answer, also while the server is running.
    m_static[path] = {contentType, bytes, withLength};
}

std::vector<RecordedRequest> TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The copy is made under the lock, so the caller can walk it while new requests come in.
    return m_requests;
}

bool TestHttpServer::FindRequest(const std::string& prefix, RecordedRequest& found) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Searches from the newest back. The prefix "/page" matches "/page?lines=3", but not a request
    // recorded with an absolute URL. `found` is left alone when nothing matches.
    for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request)
        if (request->uri.rfind(prefix, 0) == 0)
        {
            found = *request;
            return true;
        }
    return false;
}

void TestHttpServer::Record(RecordedRequest request)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(std::move(request));
}

bool TestHttpServer::FindStatic(const std::string& path, std::string& contentType, std::string& bytes,
                                bool& withLength) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_static.find(path);
    if (found == m_static.end())
        return false;
    // Copied out under the lock, so the handler can send a long body without blocking other
    // requests or AddStatic.
    contentType = found->second.contentType;
    bytes = found->second.bytes;
    withLength = found->second.withLength;
    return true;
}

void TestHttpServer::AddPost(const std::string& path, const std::string& answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_post[path] = answer;
}

bool TestHttpServer::FindPost(const std::string& path, std::string& answer) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_post.find(path);
    if (found == m_post.end())
        return false;
    answer = found->second;
    return true;
}

// The result is UTF-8 for every charset; `charset` only selects letters that it can hold, so that
// PageBytes loses none in conversion.
std::string TestHttpServer::PageText(const std::string& charset, int lines)
{
    // Letters every listed charset can hold, and ones only some can.
    std::string special = "Grüße, café";
    if (charset == "windows-1251")
        special = "Привет, мир; ёлка";
    else if (charset == "utf-8" || charset == "none")
        special = "Привет, Grüße, € ✓";
    std::string page = "<html><head><title>" + special + "</title></head><body>\n";
    // The fixed seed makes equal arguments give equal text, so a test can compare a received page
    // with a fresh call.
    unsigned state = 12345;
    for (int line = 0; line < lines; ++line)
    {
        page += "<p>" + std::to_string(line) + " " + special + " ";
        // Varied letters, so that long pages also compress to long bodies.
        for (int letter = 0; letter < 40; ++letter)
        {
            // Unsigned overflow wraps by definition, which the generator relies on. Its low bits
            // repeat in short cycles, so the letter comes from the upper half: the first state is
            // 3554416254, shifted 54236, and 54236 % 26 = 0 gives 'a'.
            state = state * 1103515245u + 12345u;
            page += static_cast<char>('a' + (state >> 16) % 26);
        }
        page += "</p>\n";
    }
    return page + "</body></html>\n";
}

std::string TestHttpServer::PageBytes(const std::string& charset, int lines)
{
    const std::string utf8 = PageText(charset, lines);
    Poco::UTF8Encoding from;
    std::string bytes;
    if (charset == "windows-1251")
    {
        Poco::Windows1251Encoding to;
        // TextConverter puts "?" for a character the target lacks, so new sample letters must
        // exist in their charset.
        Poco::TextConverter(from, to).convert(utf8, bytes);
    }
    else if (charset == "iso-8859-1")
    {
        Poco::Latin1Encoding to;
        // One byte per letter here: "Grüße, café" shrinks from 14 bytes to 11.
        Poco::TextConverter(from, to).convert(utf8, bytes);
    }
    else
        bytes = utf8;
    return bytes;
}

std::string TlsFile(const std::string& name) { return std::string(DRAVNEL_TEST_DATA_DIR) + "/tls/" + name; }

void TrustTestAuthority()
{
    static std::once_flag initialized;
    // Runs once per process however many tests call this, while the authorities below are set on
    // each call.
    std::call_once(initialized, [] { Poco::Net::initializeSSL(); });
    ClientTlsContext::SetAuthorities(TlsFile("ca.pem"));
}

unsigned short FreeLoopbackPort()
{
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    // Read while the socket is still open, as the number belongs to the bound socket.
    const unsigned short port = socket.address().port();
    socket.close();
    return port;
}

} // namespace Dravnel::Test
