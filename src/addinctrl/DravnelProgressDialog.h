#pragma once

#include <functional>
#include <memory>
#include <wx/dialog.h>
#include <wx/progdlg.h>

class wxButton;
class wxEventLoop;
class wxSizer;
class wxWindowDisabler;

namespace Dravnel::UI::Controls
{

class Gauge;
class StaticText;

/// The program's progress dialog: a picture of the kind of work, a message, a gauge, the
/// elapsed, estimated and remaining times and Skip and Cancel buttons, on a painted
/// background; the wxPD_* styles of the toolkit's dialog. Creation shows it at once and
/// disables the other windows (all of them with wxPD_APP_MODAL, else the parent's top
/// window) until the maximum is reached or it is destroyed. Main thread only; the work it
/// shows runs on the main thread and calls `Update`, which lets only window and input events
/// through. Kept on the stack for the length of the work, or one at a time.
class DravnelProgressDialog : public wxDialog
{
public:
    /// Whole seconds of local time.
    using Clock = std::function<long()>;

    DravnelProgressDialog();
    /// `pictureKind`: 1 sending data, 2 repairing the database, 3 moving files, any other
    /// value emptying the bin.
    DravnelProgressDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style,
                          int pictureKind);
    ~DravnelProgressDialog() override;

    /// Builds, shows and paints the dialog; false, with no child made, when the toolkit
    /// cannot create the window.
    bool Create(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style,
                int pictureKind);

    /// The time source of the estimates, wxGetLocalTime by default; set before `Create`.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    /// Moves the gauge to `value` and shows the times; an empty message keeps the shown one.
    /// At the maximum the dialog hides (wxPD_AUTO_HIDE) or waits, modal, to be closed. A
    /// pending Skip sets `*skip` when `skip` points to false. False once cancelled.
    virtual bool Update(int value, const wxString& message = wxString(), bool* skip = nullptr);
    /// Progress of unknown size: the elapsed time only. False once cancelled.
    virtual bool Pulse(const wxString& message = wxString(), bool* skip = nullptr);
    /// Repaints now.
    void Update() override { wxDialog::Update(); }

    /// Takes back a cancellation: the time since the cancel is left out of the estimates,
    /// the next estimate is shown at once, the buttons work again.
    void Resume();
    /// Hiding re-enables the other windows first.
    bool Show(bool show = true) override;

    /// The gauge's value, -1 when there is no gauge.
    int GetValue() const;
    int GetRange() const { return m_maximum; }
    wxString GetMessage() const;
    /// Sets a positive maximum when the gauge exists; anything else is ignored.
    void SetRange(int maximum);
    bool WasCancelled() const;
    bool WasSkipped() const;

    /// "h:mm:ss" with hours not limited to two digits; "Unknown" for the all-ones value.
    static wxString GetFormattedTime(unsigned long seconds);

protected:
    void OnCancel(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    enum State
    {
        Uncancelable = -1,
        Canceled,
        Continue,
        Finished
    };

    void Init();
    void CreateChildren(const wxString& message, int pictureKind);
    StaticText* CreateLabel(wxWindow* parent, const wxString& text, wxSizer* sizer);
    void EnableAbort(bool enable);
    void EnableSkip(bool enable);
    void DisableAbort() { EnableAbort(false); }
    void DisableSkip() { EnableSkip(false); }
    void EnableClose();
    void DisableOtherWindows();
    void ReenableOtherWindows();
    void UpdateTimeEstimates(int value, unsigned long& elapsed, unsigned long& estimated, unsigned long& remaining);
    static void SetTimeLabel(unsigned long seconds, StaticText* label);
    bool HasPDFlag(int flag) const { return (m_pdStyle & flag) != 0; }
    /// The start of `Update` and `Pulse`: false when the step must report a cancel.
    bool StartStep(bool* skip);
    void UpdateMessage(const wxString& message);
    void Yield(long categories);
    void Cancel();

    wxWindow* m_topParent = nullptr; // not owned
    int m_pdStyle = 0;
    int m_maximum = 0;
    State m_state = Uncancelable;
    bool m_skip = false;
    Clock m_clock;
    long m_timeStart = 0;
    long m_timeStop = 0;
    /// Seconds spent cancelled, left out of the estimates.
    long m_break = 0;
    /// Elapsed seconds at the last estimate.
    unsigned long m_lastEstimateTime = 0;
    unsigned long m_shownEstimate = 0;
    /// Consecutive estimates that agree on the direction of a change (negative: smaller).
    int m_confirmations = 0;

    // Children, owned by the dialog's window.
    Gauge* m_gauge = nullptr;
    StaticText* m_message = nullptr;
    StaticText* m_elapsed = nullptr;
    StaticText* m_estimated = nullptr;
    StaticText* m_remaining = nullptr;
    wxButton* m_btnAbort = nullptr;
    wxButton* m_btnSkip = nullptr;

    std::unique_ptr<wxWindowDisabler> m_disabler;
    /// The loop made when the dialog was built before any loop ran; owned.
    std::unique_ptr<wxEventLoop> m_tempEventLoop;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
