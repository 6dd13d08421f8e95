/*
 * Runs the HTTP server that tests fill with routes and question afterwards. The constructor
 * already starts it, so routes can be added while it is listening. Each request passes through a
 * RouteHandler to Serve, which records it, picks the route with the longest matching prefix and
 * lets that route's handler write the answer. Routes and recorded requests are shared between the
 * test and the server's threads, and one mutex guards both.
 */
#include "PageServer.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>
#include <sstream>

namespace Dravnel::Test
{

namespace
{

class RouteHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit RouteHandler(PageServer& server) : m_server(server) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        m_server.Serve(request, response);
    }

private:
    PageServer& m_server;
};

} // namespace

PageServer::PageServer()
{
    // Port 0 lets the system choose a free port, so servers can run side by side. The chosen
    // number is read back from the bound socket.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0), 64);
    m_port = socket.address().port();
    m_server.Start(new StandIn::HandlerFactoryFor<RouteHandler, PageServer>(*this), socket, 16);
}

// Stops the server in the destructor's body, while the routes and the request list its threads use
// still exist.
PageServer::~PageServer() { m_server.Stop(); }

void PageServer::Route(const std::string& prefix, Handler handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Setting a prefix again replaces its handler and starts its count at 0.
    m_routes[prefix] = {std::move(handler), 0};
}

std::string PageServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<SeenRequest> PageServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // arrive.
    return m_requests;
}

void PageServer::Serve(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
{
    SeenRequest seen{request.getMethod(), request.getURI(), request.get("Cookie", ""), std::string()};
    // The body is read before the lock is taken, so a slow sender does not hold up other requests.
    Poco::StreamCopier::copyToString(request.stream(), seen.body);
    Handler handler;
    int hit = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before the answer is written, so a client that has its answer finds its request
        // in the list.
        m_requests.push_back(seen);
        const std::string path = seen.uri.substr(0, seen.uri.find('?'));
        size_t best = 0;
        // With routes "/" and "/list", the path "/list/2" matches both and ends with "/list". The
        // handler is copied out because it runs after the lock is released, which lets it call
        // Route or Requests without a deadlock.
        for (auto& [prefix, route] : m_routes)
            if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best)
            {
                best = prefix.size();
                handler = route.first;
                hit = route.second;
            }
        // Two different prefixes of equal length cannot both start the same path, so at most one
        // count goes up. `hit` was taken before this and is 0 for the first request.
        for (auto& [prefix, route] : m_routes)
            if (prefix.size() == best && path.compare(0, prefix.size(), prefix) == 0)
                ++route.second;
    }
    if (handler)
        handler(request, response, hit);
    else
        Send(response, 404, "text/html; charset=utf-8", "<html><body>no such page</body></html>");
}

void PageServer::Send(Poco::Net::HTTPServerResponse& response, int status, const std::string& contentType,
                      const std::string& bytes)
{
    response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
    response.setContentType(contentType);
    // Sends the header together with the bytes and their length, so other headers must be set
    // before Send is called, as Redirect does with Location.
    response.sendBuffer(bytes.data(), bytes.size());
}

void PageServer::Redirect(Poco::Net::HTTPServerResponse& response, int status, const std::string& location)
{
    response.set("Location", location);
    Send(response, status, "text/html; charset=utf-8", std::string());
}

std::string PageServer::Gzip(const std::string& bytes)
{
    std::ostringstream out;
    Poco::DeflatingOutputStream deflate(out, Poco::DeflatingStreamBuf::STREAM_GZIP);
    deflate << bytes;
    // Closing writes the remaining data and the gzip trailer. Without it the text taken from `out`
    // would be cut short.
    deflate.close();
    return out.str();
}

} // namespace Dravnel::Test
