#pragma once

#include <Poco/Event.h>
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
/// stops, so that no connection outlives the server or its owner. Every local server of the
/// stand-ins and the tests stops this way.
///
/// Each connection ends on the thread that serves it: a connection's socket, and its TLS
/// state above all, is never shut down from the stopping thread, which would write the TLS
/// goodbye while the serving thread may still read, write or close. So connections carry
/// one request each and give up on a silent client after `ReceiveTimeout`; handlers that
/// hold an answer back wait in `Wait`, which returns at once when the server stops.
class LocalServer
{
public:
    /// How long a connection waits for a client's request (or the rest of it).
    static constexpr int ReceiveTimeoutSeconds = 5;

    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// Starts serving; Poco exceptions reach the caller. The server takes the factory.
    void Start(Poco::Net::HTTPRequestHandlerFactory* factory, const Poco::Net::ServerSocket& socket, int threads);
    /// Stops accepting, wakes the waiting handlers and waits for the pool's threads, which
    /// finish the connections they serve.
    void Stop();
    /// For handlers: waits `ms` milliseconds, or less when the server stops; false then.
    bool Wait(long ms);

private:
    std::unique_ptr<Poco::ThreadPool> m_pool;
    std::unique_ptr<Poco::Net::HTTPServer> m_server;
    Poco::Event m_stopping{Poco::Event::EVENT_MANUALRESET};
};

/// Opens a stand-in's request log for appending; true without a path (no log kept). False,
/// with `error` naming the file, when it cannot be written.
bool OpenRequestLog(std::ofstream& log, const std::string& path, std::string& error);

} // namespace Dravnel::StandIn
