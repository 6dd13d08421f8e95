#pragma once

#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/ThreadPool.h>
#include <fstream>
#include <memory>
#include <string>

namespace Poco::Net
{
class HTTPServer;
}

namespace Dravnel::StandIn
{

/// Makes a `Handler(owner)` for every request: the stand-in servers' handlers all work for
/// the one object that owns the server.
template <typename Handler, typename Owner> class HandlerFactoryFor : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    explicit HandlerFactoryFor(Owner& owner) : m_owner(owner) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        return new Handler(m_owner);
    }

private:
    Owner& m_owner;
};

/// An HTTP(S) server on a listening socket with a thread pool of its own, joined when it
/// stops, so that no connection outlives the server or its owner.
class LocalServer
{
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// Starts serving; Poco exceptions reach the caller. The server takes the factory.
    void Start(Poco::Net::HTTPRequestHandlerFactory* factory, const Poco::Net::ServerSocket& socket, int threads);
    /// Stops accepting, ends the open connections and waits for the pool's threads.
    void Stop();

private:
    std::unique_ptr<Poco::ThreadPool> m_pool;
    std::unique_ptr<Poco::Net::HTTPServer> m_server;
};

/// Opens a stand-in's request log for appending; true without a path (no log kept). False,
/// with `error` naming the file, when it cannot be written.
bool OpenRequestLog(std::ofstream& log, const std::string& path, std::string& error);

} // namespace Dravnel::StandIn
