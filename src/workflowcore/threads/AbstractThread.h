#pragma once

#include "factory/commands/IAbortSupport.h"
#include "workflowcore/threads/IState.h"

#include <atomic>
#include <wx/thread.h>

namespace Dravnel::Core
{

/// A toolkit thread with a run state.
///
/// Threads: the state is atomic; it is changed by the thread group (engine and main
/// thread) and by the thread itself at the end of a run.
class AbstractThread : public wxThread, public IState, public IAbortSupport
{
public:
    enum State
    {
        /// Working on a run.
        STATE_RUNNING = 0,
        STATE_PAUSED = 1,
        /// Idle and free for a new run; the state after construction.
        STATE_STOPPED = 2,
        /// Reserved by a thread group for a run being handed over.
        STATE_USED = 3
    };

    AbstractThread(bool abortable, wxThreadKind kind) : wxThread(kind), m_abortable(abortable) {}

    /// 1 while the toolkit thread is paused, otherwise the state.
    int GetCurrentState() override { return IsPaused() ? STATE_PAUSED : m_state.load(); }
    void Start() override { m_state.store(STATE_RUNNING); }
    /// Pauses the toolkit thread; a thread that is not free becomes paused.
    bool Pause() override;
    /// Resumes the toolkit thread; a thread that is not free becomes running.
    bool Resume() override;
    void Stop() override { m_state.store(STATE_STOPPED); }
    void Used() override { m_state.store(STATE_USED); }
    bool IsCanBeAbort() override { return m_abortable.load(); }

protected:
    void SetAbortable(bool abortable) { m_abortable.store(abortable); }
    /// The state as set, whatever the toolkit thread does.
    int GetOwnState() const { return m_state.load(); }

private:
    std::atomic<bool> m_abortable;
    std::atomic<int> m_state{STATE_STOPPED};
};

} // namespace Dravnel::Core
