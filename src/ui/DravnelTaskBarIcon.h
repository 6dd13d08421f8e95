#pragma once

#include "data/IToolTipSink.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/timer.h>

class wxMenu;
class wxFrame;
class wxTaskBarIconEvent;

namespace Dravnel::UI
{

class ITaskBarIconBackend;
class ITaskBarIconHost;

/// The program's single tray icon: a radar that sweeps while monitoring runs, the same in
/// a warning colour when new offers have arrived, a paused and a stopped picture; its tool
/// tip names the monitoring status and the latest notice, and its menu shows or hides the
/// program, starts, pauses and stops monitoring, makes a new search request or contact and
/// ends the program. The tray itself is behind the backend; the main window and the model
/// behind the host.
///
/// The 100 ms timer puts picture and tool tip on the screen, and only when they differ
/// from what the tray shows: it runs while the radar turns and stops once a still picture
/// and its tool tip are shown; a change of state or tool tip starts it again.
///
/// Threads: `SetState`, `GetState` and `SetToolTip` may be called on any thread (the
/// engine's workers announce new offers and notices); they only store values, the state
/// in an atomic and the texts under m_textMutex, and wake a stopped timer through the main
/// thread's queue. Everything else, the timer included, runs on the main thread.
class DravnelTaskBarIcon : public wxEvtHandler, public Core::IToolTipSink
{
public:
    enum State
    {
        StateRun = 0,
        StateAlert = 1,
        StatePause = 2,
        StateStop = 3
    };

    /// Ids of the menu's commands; the monitoring ones are the main window's own.
    enum
    {
        ID_NEW_SEARCH_REQUEST = 9000,
        ID_RUN_PAUSE = 9001,
        ID_STOP = 9003,
        ID_RESTORE = 10001,
        ID_HIDE = 10002,
        ID_EXIT = 10003,
        ID_CONTACT = 10004,
        ID_CRITERIA = 10005
    };

    /// Frames of each animation; one turn takes this many timer periods.
    static constexpr unsigned FrameCount = 20;
    static constexpr int TimerMilliseconds = 100;

    /// The single instance, made on the first call (main thread) with the system tray.
    static DravnelTaskBarIcon* GetInstance();

    /// Loads the pictures, starts stopped at frame 1 with the tool tip "Dravnel", starts
    /// the timer and registers as the found-offer sink's tool tip. Becomes the instance
    /// when there is none. Main thread.
    explicit DravnelTaskBarIcon(std::unique_ptr<ITaskBarIconBackend> backend);
    /// Stops the timer, unregisters from the found-offer sink and forgets the instance.
    ~DravnelTaskBarIcon() override;
    DravnelTaskBarIcon(const DravnelTaskBarIcon&) = delete;
    DravnelTaskBarIcon& operator=(const DravnelTaskBarIcon&) = delete;

    /// The main window and model side (not owned; null clears). Main thread.
    void SetHost(ITaskBarIconHost* host) { m_host = host; }
    ITaskBarIconBackend& GetBackend() const { return *m_backend; }

    /// Any thread. The picture follows at the next tick.
    State GetState() const { return m_state.load(); }
    void SetState(State state);

    /// Any thread. A non-empty notice (`text`) or status (`title`) replaces its line, an
    /// empty one keeps it; the tool tip becomes "Dravnel <status>\n<notice>" and reaches
    /// the screen at the next tick.
    void SetToolTip(const wxString& text, const wxString& title) override;
    /// The tool tip as the next tick will show it; any thread.
    wxString GetToolTip() const;
    /// The animation frame the next tick shows in state 0 or 1, 1 to `FrameCount`. Main thread.
    unsigned GetFrameNumber() const { return m_frameNumber; }
    /// Whether the timer runs (it stops once a still picture is shown). Main thread.
    bool IsTicking() const { return m_timer.IsRunning(); }

    /// The menu, built afresh each time; the caller (the tray) shows and deletes it.
    wxMenu* CreatePopupMenu();

protected:
    void OnTimer(wxTimerEvent& event);
    void OnMenuRestore(wxCommandEvent& event);
    void OnMenuHide(wxCommandEvent& event);
    void OnMenuExit(wxCommandEvent& event);
    void OnLeftDown(wxTaskBarIconEvent& event);
    void OnMoveToParent(wxCommandEvent& event);
    void OnContact(wxCommandEvent& event);
    void OnCriteria(wxCommandEvent& event);

private:
    wxFrame* GetMainFrame() const;
    /// The content service wants a newer program or the site data is not fully loaded.
    bool IsBlocked() const;
    /// Puts the frame in front of other programs' windows without leaving it on top.
    static void BringForward(wxFrame* frame);
    /// Brings a minimised frame back, maximised.
    static void Unminimise(wxFrame* frame);
    /// Activates a navigator page, then runs the new-item command on the main window.
    void NewItem(wxCommandEvent& event, void (ITaskBarIconHost::*activate)());
    /// Starts a stopped timer after a change; any thread.
    void WakeTimer();

    std::atomic<State> m_state{StateStop};
    std::array<wxBitmap, FrameCount> m_radarFrames;
    std::array<wxBitmap, FrameCount> m_alertFrames;
    wxBitmap m_stopPicture;
    wxBitmap m_pausePicture;

    // Guarded by m_textMutex.
    mutable std::mutex m_textMutex;
    wxString m_toolTip;
    wxString m_statusText;
    wxString m_noticeText;
    /// Counts the tool tip's changes; the timer compares it with the one it showed.
    std::atomic<unsigned> m_toolTipRevision{0};
    /// Set by the timer when it stops; the first change after it starts the timer again.
    std::atomic<bool> m_sleeping{false};

    // Main thread only.
    wxTimer m_timer;
    unsigned m_frameNumber = 1;
    /// What the tray shows: the picture, the tool tip and its revision; none at first.
    const wxBitmap* m_shownPicture = nullptr;
    wxString m_shownToolTip;
    unsigned m_shownRevision = 0;
    std::unique_ptr<ITaskBarIconBackend> m_backend;
    ITaskBarIconHost* m_host = nullptr; ///< not owned

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
