#pragma once

#include "data/SpeedStatistic.h"
#include "ui/controls/ArrayOfSpeedStatistic.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

namespace Dravnel::UI::Controls
{

/// The toolbar's activity meter: one bar per second of downloaded kilobytes or processed
/// offers, fifteen finished seconds and the one in progress, newest at the right; two
/// picture buttons switch the measure.
///
/// A 250 ms timer folds the reports into the bars and repaints what changed. Once every bar
/// has fallen to nothing and no report is waiting, further ticks would change nothing: the
/// timer stops, and the next report starts it again.
///
/// SetValue is called by any number of worker threads at once; everything else runs on the
/// main thread. The accumulators, scales, block factor and measure are guarded by
/// m_mutex, held only for a few additions: the tick skips itself when the lock is taken,
/// and the paint reads a copy the main thread keeps, so the main thread never waits. A
/// report that finds the timer stopped starts it through the main thread's queue.
class ActionThreadsCtrl : public wxControl
{
public:
    enum Measure
    {
        MeasureOffers = 0,
        MeasureData = 1
    };

    ActionThreadsCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(166, 50));
    ~ActionThreadsCtrl() override;

    /// Adds one report; any thread.
    void SetValue(Core::SpeedStatistic figure);
    /// Switches the graph; main thread.
    void SetMeasure(Measure measure);
    Measure GetMeasure() const;

    /// Read on the main thread, for the window's own use and its tests.
    uint64_t GetOfferScale() const;
    uint64_t GetDataScale() const;
    const ArrayOfSpeedStatistic& GetHistory() const { return m_history; }
    const Core::SpeedStatistic& GetCurrentSecond() const { return m_current; }
    wxRect GetDataButtonRect() const { return m_dataButtonRect; }
    wxRect GetOfferButtonRect() const { return m_offerButtonRect; }
    /// The three scale labels as drawn, top to bottom.
    void GetLabels(wxString labels[3]) const;
    /// Whether the timer runs (it stops once the graph is at rest). Main thread.
    bool IsTicking() const { return m_timer.IsRunning(); }

protected:
    wxSize DoGetBestSize() const override { return m_bestSize; }

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);

private:
    /// Recomputes the block factor; m_mutex must be held.
    void UpdateRaletedSegment();
    /// Copies what the paint reads; m_mutex must be held. True when it changed.
    bool TakeSnapshot();
    /// Every bar and the second in progress are empty, no report waits and the scales are
    /// at rest; m_mutex must be held.
    bool IsAtRest() const;
    void SetHover(bool data, bool offer);

    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    Measure m_measure = MeasureOffers;
    uint64_t m_dataScale = 0;
    uint64_t m_offerScale = 0;
    double m_blockFactor = 0;
    uint64_t m_dataAccumulator = 0;
    uint64_t m_offerAccumulator = 0;
    /// Set, under m_mutex, when the timer stops at rest; the first report after it starts
    /// the timer again.
    std::atomic<bool> m_sleeping{false};

    // Main thread only.
    struct Snapshot
    {
        Measure measure = MeasureOffers;
        uint64_t dataScale = 0;
        uint64_t offerScale = 0;
        double blockFactor = 0;
    } m_shown;
    const uint64_t m_labelWidth = 65;
    const uint64_t m_bottomLabel = 0;
    Core::SpeedStatistic m_current;
    const uint64_t m_barPeriod = 1000;
    const uint64_t m_tickPeriod = 250;
    uint64_t m_ticksToBar = 4;
    uint64_t m_ticksToSecond = 4;
    wxTimer m_timer;
    ArrayOfSpeedStatistic m_history;
    const uint64_t m_historyLength = 15;
    const uint64_t m_barWidth = 6;
    const uint64_t m_blockHeight = 2;
    const uint64_t m_blockGap = 2;
    const uint64_t m_barGap = 2;
    wxSize m_bestSize;
    wxFont m_font;
    wxBitmap m_dataNormal;
    wxBitmap m_dataHover;
    wxBitmap m_dataSelected;
    wxBitmap m_offerNormal;
    wxBitmap m_offerHover;
    wxBitmap m_offerSelected;
    wxBitmap m_background;
    wxRect m_dataButtonRect;
    wxRect m_offerButtonRect;
    bool m_dataHovered = false;
    bool m_offerHovered = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
