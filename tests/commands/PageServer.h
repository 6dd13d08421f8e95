#pragma once

// A small HTTP server on 127.0.0.1 whose answers the test writes per path, for the command
// tests that need answers the demo site does not give (a redirect query carrying a session
// value, a count of empty bodies, a start page that times out).

#include "LocalServer.h"

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// The content type of the HTML pages the tests serve.
constexpr const char* Html = "text/html; charset=utf-8";

/// One request as the server read it.
struct SeenRequest
{
    std::string method;
    std::string uri;
    std::string cookie;
    std::string body;
};

class PageServer
{
public:
    /// Writes the answer to a request; `hit` counts the earlier requests of the route.
    using Handler =
        std::function<void(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response, int hit)>;

    PageServer();
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    /// Answers requests whose path starts with `prefix` (the longest prefix wins); other
    /// paths get 404.
    void Route(const std::string& prefix, Handler handler);
    std::string Url(const std::string& path) const;
    unsigned short Port() const { return m_port; }
    std::vector<SeenRequest> Requests() const;

    /// A whole answer with its length.
    static void Send(Poco::Net::HTTPServerResponse& response, int status, const std::string& contentType,
                     const std::string& bytes);
    static void Redirect(Poco::Net::HTTPServerResponse& response, int status, const std::string& location);
    static std::string Gzip(const std::string& bytes);

    // Called on the server's threads.
    void Serve(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);

private:
    unsigned short m_port = 0;
    mutable std::mutex m_lock;
    std::map<std::string, std::pair<Handler, int>> m_routes;
    std::vector<SeenRequest> m_requests;
    StandIn::LocalServer m_server;
};

} // namespace Dravnel::Test
