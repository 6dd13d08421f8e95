#pragma once

#include <csignal>

namespace Dravnel::StandIn
{

/// SIGINT and SIGTERM for a stand-in program that serves until it is told to stop. Made
/// before the server's threads start, it blocks both signals so that the threads inherit
/// the mask and only Wait receives them.
class StopSignals
{
public:
    StopSignals();
    /// Returns once SIGINT or SIGTERM arrived.
    void Wait();

private:
    sigset_t m_signals;
};

} // namespace Dravnel::StandIn
