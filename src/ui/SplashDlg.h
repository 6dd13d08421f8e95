#pragma once

#include <wx/dialog.h>
#include <wx/stopwatch.h>

namespace Dravnel::UI
{

namespace Controls
{
class BackGroundPanel;
class Gauge;
class StaticText;
} // namespace Controls

/// The borderless window shown while the program starts: logo, version, one status line
/// and a progress gauge, on a painted panel that drags the window about. The start-up
/// sequence owns it and forwards its progress calls to it; a call that moves the bar, and
/// at least one every 50 ms, lets only interface and user-input events run, so the window
/// repaints and can be dragged while nothing else of the program does. Its size is fixed
/// to the fitted size. Main thread only.
class SplashDlg : public wxDialog
{
public:
    SplashDlg() = default;
    SplashDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxRESIZE_BORDER | wxDIALOG_NO_PARENT);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxRESIZE_BORDER | wxDIALOG_NO_PARENT);

    void SetRange(int range);
    /// What is left of the bar: range less value.
    int GetProgressWeight() const;
    /// The gauge's value.
    int GetStep() const;
    /// Adds the step to the gauge's value, then yields and repaints when the bar moved or
    /// 50 ms passed since the last yield.
    void DoProgress(int step);
    /// Replaces the status line, then yields and repaints.
    void SetStatusText(const wxString& text);
    /// Yields to interface and user-input events and repaints at once.
    void DoUpdateAction();
    /// Sets the gauge's value to 0.
    void DoReset();

    Controls::BackGroundPanel* GetBackgroundPanel() const { return m_panel; }
    Controls::Gauge* GetGauge() const { return m_gauge; }
    Controls::StaticText* GetStatusLine() const { return m_statusLine; }

private:
    void CreateControls();
    void OnIdle(wxIdleEvent& event);
    void OnMouse(wxMouseEvent& event);

    /// Pointer position in the panel, on the screen, and the window's position when the
    /// left button went down.
    wxPoint m_dragStart;
    wxPoint m_dragScreenStart;
    wxPoint m_dragWindowStart;
    Controls::BackGroundPanel* m_panel = nullptr;
    Controls::StaticText* m_statusLine = nullptr;
    Controls::Gauge* m_gauge = nullptr;
    /// Time since the last yield and repaint.
    wxStopWatch m_sinceUpdate;

    wxDECLARE_DYNAMIC_CLASS(SplashDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
