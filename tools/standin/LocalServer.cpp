#include "LocalServer.h"

#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>

namespace Dravnel::StandIn
{

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() { Stop(); }

void LocalServer::Start(Poco::Net::HTTPRequestHandlerFactory* factory, const Poco::Net::ServerSocket& socket,
                        int threads)
{
    Poco::Net::HTTPRequestHandlerFactory::Ptr owned(factory);
    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(threads);
    params->setKeepAlive(false);
    params->setTimeout(Poco::Timespan(ReceiveTimeoutSeconds, 0));
    m_stopping.reset();
    m_pool = std::make_unique<Poco::ThreadPool>(2, threads);
    m_server = std::make_unique<Poco::Net::HTTPServer>(owned, *m_pool, socket, params);
    m_server->start();
}

void LocalServer::Stop()
{
    m_stopping.set();
    // Only the listener closes here; see the class comment. A connection that is still
    // ending takes itself off the server's stop event in its destructor, so the server is
    // deleted only once every connection thread is done.
    if (m_server)
        m_server->stop();
    if (m_pool)
        m_pool->joinAll();
    m_server.reset();
    m_pool.reset();
}

bool LocalServer::Wait(long ms) { return !m_stopping.tryWait(ms); }

bool OpenRequestLog(std::ofstream& log, const std::string& path, std::string& error)
{
    if (path.empty())
        return true;
    log.open(path, std::ios::app);
    if (!log)
        error = "can't write the request log '" + path + "'";
    return static_cast<bool>(log);
}

} // namespace Dravnel::StandIn
