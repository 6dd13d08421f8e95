#include "ui/controls/ActionThreadsCtrl.h"

#include "ui/artwork/Artwork.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/thread.h>

namespace Dravnel::UI::Controls
{

namespace
{

const int kTimerId = 8889;
const char kOwner[] = "ActionThreadsCtrl";

uint64_t StepUp(uint64_t scale, uint64_t value) { return scale + (value - scale + 9) / 10 * 10; }

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ActionThreadsCtrl, wxControl)
    EVT_SIZE(ActionThreadsCtrl::OnSize)
    EVT_PAINT(ActionThreadsCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(ActionThreadsCtrl::OnEraseBackground)
    EVT_TIMER(kTimerId, ActionThreadsCtrl::OnTimer)
    EVT_MOTION(ActionThreadsCtrl::OnMotion)
    EVT_LEFT_DOWN(ActionThreadsCtrl::OnMouseClick)
    EVT_LEAVE_WINDOW(ActionThreadsCtrl::OnLeaveWindow)
wxEND_EVENT_TABLE()
    // clang-format on

    ActionThreadsCtrl::ActionThreadsCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_timer(this, kTimerId), m_font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false)
{
    m_bestSize = wxSize(static_cast<int>(m_labelWidth + (m_historyLength + 1) * (m_barWidth + m_barGap)), size.y);
    m_dataNormal = Artwork::GetBitmap(kOwner, "btn_kb_01");
    m_dataHover = Artwork::GetBitmap(kOwner, "btn_kb_02");
    m_dataSelected = Artwork::GetBitmap(kOwner, "btn_kb_03");
    m_offerNormal = Artwork::GetBitmap(kOwner, "btn_car_messages_01");
    m_offerHover = Artwork::GetBitmap(kOwner, "btn_car_messages_02");
    m_offerSelected = Artwork::GetBitmap(kOwner, "btn_car_messages_03");
    m_background = Artwork::GetBitmap(kOwner, "action_back_png");
    const wxSize button = m_dataNormal.IsOk() ? m_dataNormal.GetSize() : wxSize(32, 25);
    m_dataButtonRect = wxRect(wxPoint(m_bestSize.x - button.x + 1, 0), button);
    m_offerButtonRect = wxRect(wxPoint(m_dataButtonRect.x, button.y), button);
    Create(parent, id, pos, m_bestSize, wxBORDER_NONE, wxDefaultValidator, "ActivityCtrl");
    m_timer.Start(static_cast<int>(m_tickPeriod));
}

ActionThreadsCtrl::~ActionThreadsCtrl()
{
    m_timer.Stop();
    m_history.Empty();
}

void ActionThreadsCtrl::SetValue(Core::SpeedStatistic figure)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_offerAccumulator += figure.items;
    m_dataAccumulator += figure.bytes;
    bool changed = false;
    if (m_offerAccumulator > m_offerScale)
    {
        m_offerScale = StepUp(m_offerScale, m_offerAccumulator);
        changed = true;
    }
    if (m_dataAccumulator > m_dataScale)
    {
        m_dataScale = StepUp(m_dataScale, m_dataAccumulator);
        changed = true;
    }
    if (changed)
        UpdateRaletedSegment();
    lock.unlock();
    // A stopped timer is the main thread's to start again.
    if ((figure.items > 0 || figure.bytes > 0) && m_sleeping.exchange(false))
    {
        if (wxIsMainThread())
            m_timer.Start(static_cast<int>(m_tickPeriod));
        else
            CallAfter(
                [this]
                {
                    if (!m_timer.IsRunning())
                        m_timer.Start(static_cast<int>(m_tickPeriod));
                });
    }
}

void ActionThreadsCtrl::SetMeasure(Measure measure)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_measure = measure;
        UpdateRaletedSegment();
        TakeSnapshot();
    }
    Refresh(false);
}

ActionThreadsCtrl::Measure ActionThreadsCtrl::GetMeasure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_measure;
}

uint64_t ActionThreadsCtrl::GetOfferScale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_offerScale;
}

uint64_t ActionThreadsCtrl::GetDataScale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataScale;
}

void ActionThreadsCtrl::UpdateRaletedSegment()
{
    const uint64_t scale = m_measure == MeasureOffers ? m_offerScale : m_dataScale;
    const double blocks = static_cast<double>(m_bestSize.y) / static_cast<double>(m_blockHeight + m_blockGap);
    m_blockFactor = scale == 0 ? 0.0 : blocks / static_cast<double>(scale);
}

bool ActionThreadsCtrl::TakeSnapshot()
{
    const Snapshot before = m_shown;
    m_shown.measure = m_measure;
    m_shown.dataScale = m_dataScale;
    m_shown.offerScale = m_offerScale;
    m_shown.blockFactor = m_blockFactor;
    return before.measure != m_shown.measure || before.dataScale != m_shown.dataScale ||
           before.offerScale != m_shown.offerScale || before.blockFactor != m_shown.blockFactor;
}

bool ActionThreadsCtrl::IsAtRest() const
{
    const uint64_t ticksPerBar = m_barPeriod / m_tickPeriod;
    if (m_offerAccumulator != 0 || m_dataAccumulator != 0 || m_current.items != 0 || m_current.bytes != 0 ||
        m_ticksToBar != ticksPerBar || m_ticksToSecond != ticksPerBar || m_history.GetCount() < m_historyLength)
        return false;
    for (size_t i = 0; i < m_history.GetCount(); ++i)
        if (m_history[i].items != 0 || m_history[i].bytes != 0)
            return false;
    return true;
}

void ActionThreadsCtrl::OnTimer(wxTimerEvent&)
{
    // The tick never waits for the reporters: when they hold the lock it skips itself,
    // and the next tick folds in everything reported meanwhile.
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const uint64_t ticksPerBar = m_barPeriod / m_tickPeriod;
    const Core::SpeedStatistic before = m_current;
    bool shifted = false;
    --m_ticksToSecond;
    m_current.items = std::max(m_current.items, m_offerAccumulator);
    m_current.bytes = std::max(m_current.bytes, m_dataAccumulator);
    if (m_ticksToSecond == 0)
    {
        m_offerAccumulator = 0;
        m_dataAccumulator = 0;
        m_ticksToSecond = ticksPerBar;
    }
    if (--m_ticksToBar == 0)
    {
        m_ticksToBar = ticksPerBar;
        // A shift of empty bars over an empty graph shows nothing new.
        shifted = before.items != 0 || before.bytes != 0 || m_current.items != 0 || m_current.bytes != 0;
        for (size_t i = 0; i < m_history.GetCount() && !shifted; ++i)
            shifted = m_history[i].items != 0 || m_history[i].bytes != 0;
        if (m_history.GetCount() >= m_historyLength)
            m_history.RemoveAt(m_history.GetCount() - 1);
        m_history.Insert(m_current, 0);
        m_current = Core::SpeedStatistic();
        uint64_t maxItems = 0;
        uint64_t maxBytes = 0;
        for (size_t i = 0; i < m_history.GetCount(); ++i)
        {
            maxItems = std::max(maxItems, m_history[i].items);
            maxBytes = std::max(maxBytes, m_history[i].bytes);
        }
        m_offerScale = (maxItems / 10 + 1) * 10;
        m_dataScale = (maxBytes / 2048 + 1) * 2048;
        UpdateRaletedSegment();
    }
    const bool scaled = TakeSnapshot();
    const bool changed = shifted || scaled || m_current.items != before.items || m_current.bytes != before.bytes;
    if (IsAtRest())
    {
        // Held under the lock: a report either came before and the graph is not at rest,
        // or comes after and finds the timer stopped.
        m_sleeping.store(true);
        m_timer.Stop();
    }
    lock.unlock();
    if (changed)
        Refresh(false);
}

void ActionThreadsCtrl::GetLabels(wxString labels[3]) const
{
    const uint64_t top = m_shown.measure == MeasureData ? m_shown.dataScale / 1024 : m_shown.offerScale;
    const uint64_t middle = m_shown.measure == MeasureData ? m_shown.dataScale / 2048 : m_shown.offerScale / 2;
    labels[0] = wxString::Format("%zu", static_cast<size_t>(top));
    labels[1] = wxString::Format("%zu", static_cast<size_t>(middle));
    labels[2] = wxString::Format("%zu", static_cast<size_t>(m_bottomLabel));
}

void ActionThreadsCtrl::OnSize(wxSizeEvent&) { Refresh(false); }

void ActionThreadsCtrl::OnEraseBackground(wxEraseEvent&) {}

void ActionThreadsCtrl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const int height = m_bestSize.y;
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    else
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }

    dc.SetFont(m_font);
    dc.SetTextForeground(wxColour(143, 149, 155));
    dc.SetPen(wxPen(wxColour(167, 167, 167)));
    dc.DrawLine(0, 0, 0, height);
    dc.DrawLine(m_dataButtonRect.x - 1, 0, m_dataButtonRect.x - 1, height);

    const int textHeight = dc.GetTextExtent("g").y;
    int x = static_cast<int>(m_bestSize.x - m_labelWidth + m_barWidth);
    wxString labels[3];
    GetLabels(labels);
    dc.DrawText(labels[0], x, 0);
    dc.DrawText(labels[1], x, height / 2 - textHeight / 2);
    dc.DrawText(labels[2], x, height - textHeight);

    x -= static_cast<int>(m_barWidth);
    dc.SetPen(wxPen(wxColour(186, 191, 200)));
    dc.DrawLine(static_cast<int>(m_blockGap), textHeight / 2, x, textHeight / 2);
    dc.DrawLine(static_cast<int>(m_blockGap), height / 2, x, height / 2);

    wxPen barPen(wxColour(69, 90, 112));
    barPen.SetCap(wxCAP_BUTT);
    barPen.SetJoin(wxJOIN_MITER);
    dc.SetPen(barPen);
    dc.SetBrush(wxBrush(wxColour(69, 90, 112)));
    const auto drawBar = [&](const Core::SpeedStatistic& figure, int left)
    {
        const uint64_t value = m_shown.measure == MeasureData ? figure.bytes : figure.items;
        auto blocks = static_cast<uint64_t>(static_cast<double>(value) * m_shown.blockFactor);
        if (m_shown.measure == MeasureData && value > 0)
            blocks = std::max<uint64_t>(blocks, 1);
        int y = height - static_cast<int>(m_blockGap / 2);
        for (uint64_t b = 0; b < blocks; ++b)
        {
            for (uint64_t line = 0; line < m_blockHeight; ++line)
                dc.DrawLine(left, y + static_cast<int>(line), left + static_cast<int>(m_barWidth),
                            y + static_cast<int>(line));
            y -= static_cast<int>(m_blockHeight + m_blockGap);
        }
    };
    x -= static_cast<int>(m_barWidth);
    drawBar(m_current, x);
    for (size_t i = 0; i < m_history.GetCount(); ++i)
    {
        x -= static_cast<int>(m_barWidth + m_barGap);
        drawBar(m_history[i], x);
    }

    const bool data = m_shown.measure == MeasureData;
    const wxBitmap& dataPicture = data ? m_dataSelected : (m_dataHovered ? m_dataHover : m_dataNormal);
    const wxBitmap& offerPicture = !data ? m_offerSelected : (m_offerHovered ? m_offerHover : m_offerNormal);
    if (dataPicture.IsOk())
        dc.DrawBitmap(dataPicture, m_dataButtonRect.GetTopLeft(), true);
    if (offerPicture.IsOk())
        dc.DrawBitmap(offerPicture, m_offerButtonRect.GetTopLeft(), true);
}

void ActionThreadsCtrl::SetHover(bool data, bool offer)
{
    if (data == m_dataHovered && offer == m_offerHovered)
        return;
    m_dataHovered = data;
    m_offerHovered = offer;
    const bool dataShown = m_shown.measure == MeasureData;
    if ((data && !dataShown) || (offer && dataShown))
        SetCursor(wxCursor(wxCURSOR_HAND));
    else
        SetCursor(wxNullCursor);
    RefreshRect(m_dataButtonRect, false);
    RefreshRect(m_offerButtonRect, false);
}

void ActionThreadsCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const bool data = m_dataButtonRect.Contains(point);
    SetHover(data, !data && m_offerButtonRect.Contains(point));
}

void ActionThreadsCtrl::OnMouseClick(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const Measure shown = m_shown.measure;
    if (shown == MeasureOffers && m_dataButtonRect.Contains(point))
        SetMeasure(MeasureData);
    else if (shown == MeasureData && m_offerButtonRect.Contains(point))
        SetMeasure(MeasureOffers);
    else
        return;
    SetCursor(wxNullCursor);
}

void ActionThreadsCtrl::OnLeaveWindow(wxMouseEvent&) { SetHover(false, false); }

} // namespace Dravnel::UI::Controls
