#pragma once

#include <functional>
#include <memory>
#include <wx/frame.h>

class wxStaticText;
class wxTextCtrl;

namespace Dravnel::Core
{
class ModelApp;
}

namespace Dravnel::UI
{

class PlainTrayIcon;

/// The program's main window in its plain form: the monitoring state, Start, Pause and Stop
/// buttons and the latest lines of the program's log. Closing it ends the program: monitoring
/// is stopped first. Main thread only.
class MainFrame : public wxFrame
{
public:
    /// Lines of the log kept on the screen.
    static constexpr size_t LogLines = 200;

    /// The model is borrowed and outlives the window; the native window is made by Create.
    explicit MainFrame(Core::ModelApp* model);
    ~MainFrame() override;

    /// Builds the window; starts monitoring when "MainFrame"."AutoSearch" is on and the
    /// start-up load was complete. False when the native window cannot be made.
    bool Create(const wxString& title, long style = wxDEFAULT_FRAME_STYLE);

    /// Starts monitoring when it is not running.
    void Start();
    /// Pauses running monitoring.
    void Pause();
    /// Stops monitoring.
    void Stop();
    /// The next close ends the program instead of hiding it.
    void SetClose() { m_close = true; }
    bool IsClose() const { return m_close; }
    /// Sets the close flag, when not yet set, and closes the window for good.
    void OnQuit(wxCommandEvent& event);

    /// Runs first when the window closes, before monitoring stops (the application lets go of
    /// workers that wait for the main thread).
    void SetOnClosing(std::function<void()> closing) { m_closing = std::move(closing); }

    /// Appends a log line to the window's log view, dropping the oldest beyond LogLines.
    void AddLogLine(const wxString& line);
    /// "Running", "Paused" or "Stopped", as shown.
    wxString GetStateText() const;
    /// The tray icon made with the window, through which a hidden window comes back.
    PlainTrayIcon* GetTrayIcon() const { return m_trayIcon.get(); }

private:
    void ShowState();
    void OnClose(wxCloseEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);

    Core::ModelApp* m_model; // not owned
    bool m_close = false;
    wxStaticText* m_state = nullptr; // owned by the window tree
    wxTextCtrl* m_log = nullptr;     // owned by the window tree
    size_t m_lines = 0;
    std::function<void()> m_closing;
    std::unique_ptr<PlainTrayIcon> m_trayIcon;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
