/*
 * Start and Move share Open, which binds a loopback socket and serves on it with a newly made
 * factory. The mutex guards only the port, which other threads read. Stop zeroes it, and Move then
 * refuses until another Start.
 */
#include "MovableServer.h"

#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>

namespace Dravnel::StandIn
{

bool MovableServer::Start(FactoryMaker factory, int threads, std::string& error)
{
    m_factory = std::move(factory);
    m_threads = threads;
    return Open(false, error);
}

bool MovableServer::Move(std::string& error)
{
    if (Port() == 0 || !m_factory)
    {
        error = "the server does not serve";
        return false;
    }
    return Open(true, error);
}

bool MovableServer::Open(bool moving, std::string& error)
{
    try
    {
        // The new port is taken while the old one still listens, so that the two differ.
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0), 64);
        if (moving)
        {
            // Raised before Stop joins the serving threads, so a handler still waiting can already
            // see the new count.
            ++m_moves;
            m_server.Stop();
        }
        m_server.Start(m_factory(), socket, m_threads);
        std::lock_guard<std::mutex> guard(m_lock);
        // Binding to port 0 let the system choose, so the real number is read back.
        m_port = socket.address().port();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        error = e.displayText();
    }
    return false;
}

void MovableServer::Stop()
{
    m_server.Stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_port = 0;
}

unsigned short MovableServer::Port() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_port;
}

} // namespace Dravnel::StandIn
