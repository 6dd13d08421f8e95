#pragma once

#include "LocalServer.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace Dravnel::StandIn
{

/// A local server on 127.0.0.1 whose port can change while its owner serves: a stand-in's
/// second host (photos on a host of their own) that moves. `Move` opens another port before
/// it closes the one it had, so that the two differ, and the addresses given out before
/// stop answering. `Moves` counts the moves, so that handlers holding an answer back can end
/// the wait when the server moves.
///
/// Threads: `Start`, `Move` and `Stop` from one thread; `Port` and `Moves` from any.
class MovableServer
{
public:
    /// Makes the request handler factory of each start; the server takes it.
    using FactoryMaker = std::function<Poco::Net::HTTPRequestHandlerFactory*()>;

    /// Starts on a free port; false with `error` set on failure.
    bool Start(FactoryMaker factory, int threads, std::string& error);
    /// Serves on another free port from now on; false with `error` set when none opens or
    /// the server never started.
    bool Move(std::string& error);
    void Stop();
    /// 0 while it does not serve.
    unsigned short Port() const;
    unsigned Moves() const { return m_moves.load(); }

private:
    /// Serves on a new free port, after closing the old one when `moving`.
    bool Open(bool moving, std::string& error);

    LocalServer m_server;
    FactoryMaker m_factory;
    int m_threads = 1;
    mutable std::mutex m_lock;
    unsigned short m_port = 0;
    std::atomic<unsigned> m_moves{0};
};

} // namespace Dravnel::StandIn
