/*
 * Turns two blocked signals into one plain waiting call.
 */
#include "StopSignals.h"

#include <pthread.h>

namespace Dravnel::StandIn
{

StopSignals::StopSignals()
{
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
}

void StopSignals::Wait()
{
    int received = 0;
    // A signal that came earlier is still pending, so this returns at once.
    sigwait(&m_signals, &received);
}

} // namespace Dravnel::StandIn
