/*
 * Pauses or resumes the toolkit thread first, then mirrors that in the atomic state.
 */
#include "workflowcore/threads/AbstractThread.h"

namespace Dravnel::Core
{

bool AbstractThread::Pause()
{
    if (wxThread::Pause() != wxTHREAD_NO_ERROR)
        return false;
    int state = m_state.load();
    // A failed exchange reloads `state`, so a `Stop` from another thread is noticed and a free
    // thread stays free.
    while (state != STATE_STOPPED && !m_state.compare_exchange_weak(state, STATE_PAUSED))
    {
    }
    return true;
}

bool AbstractThread::Resume()
{
    if (wxThread::Resume() != wxTHREAD_NO_ERROR)
        return false;
    int state = m_state.load();
    while (state != STATE_STOPPED && !m_state.compare_exchange_weak(state, STATE_RUNNING))
    {
    }
    return true;
}

} // namespace Dravnel::Core
