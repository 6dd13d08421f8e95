#pragma once

#include "data/IHtmlExecutor.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <wx/event.h>
#include <wx/weakref.h>

class wxFrame;

namespace Dravnel::UI
{

/// Runs page scripts for worker threads in hidden web views on the main thread: each call
/// gets a new view of 640 x 480 in a hidden frame, loads the document with an empty base
/// address, and hands back the body's outer HTML from the first finished load.
///
/// The views run without file access and keep no local storage, databases or caches.
///
/// Threads: create, use `Shutdown` and delete on the main thread, which must keep running
/// its event loop while workers wait. A wait ends after the time limit with empty text and a
/// log line. `Shutdown` (call it when the program closes, before waiting for the worker
/// pools) wakes every waiting worker with empty text and refuses further calls, so the main
/// thread never waits for a worker that waits for it. It also destroys the hidden frame,
/// which would otherwise keep the program running after its main window closed.
class WebViewHtmlExecutor : public wxEvtHandler, public Core::IHtmlExecutor
{
public:
    /// Milliseconds a worker waits for one document.
    static constexpr long defaultTimeLimit = 30000;

    explicit WebViewHtmlExecutor(long timeLimitMs = defaultTimeLimit);
    /// Calls `Shutdown` and waits until no worker is inside `ExecuteJavaInWebKit`.
    ~WebViewHtmlExecutor() override;
    WebViewHtmlExecutor(const WebViewHtmlExecutor&) = delete;
    WebViewHtmlExecutor& operator=(const WebViewHtmlExecutor&) = delete;

    /// Worker threads only; on the main thread it logs an error and returns empty text.
    wxString ExecuteJavaInWebKit(const wxString& html) override;

    void SetTimeLimit(long milliseconds);
    long GetTimeLimit() const;
    void Shutdown();

private:
    struct Call;
    using CallPtr = std::shared_ptr<Call>;

    void Start(const CallPtr& call);
    void OnLoaded(const CallPtr& call);
    void OnScriptResult(const CallPtr& call, bool failed, const wxString& text);
    void Finish(const CallPtr& call, const wxString& text);
    void Drop(const CallPtr& call);
    wxFrame* GetHiddenFrame();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_timeLimit;
    bool m_closing = false;
    int m_waiting = 0;
    wxWeakRef<wxFrame> m_frame; // main thread only
};

} // namespace Dravnel::UI
