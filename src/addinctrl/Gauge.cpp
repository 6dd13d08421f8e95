/*
 * Draws a progress bar by hand, as one solid bar or a row of fixed-length segments. GetBarRects
 * turns the range and position held in the base class into rectangles; SetValue compares its
 * result before and after a change to decide on a repaint, and DoDraw paints what it returns.
 * OnPaint sets up a buffered graphics context and hands it to DoDraw. Init has to run before
 * Create, because it zeroes the range that Create stores.
 */
#include "addinctrl/Gauge.h"

#include "addinctrl/BackGroundEvent.h"

#include <algorithm>
#include <memory>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(Gauge, wxControl);

Gauge::Gauge() { Init(); }

Gauge::Gauge(wxWindow* parent, int id, int range, const wxPoint& pos, const wxSize& size, long style,
             const wxValidator& validator, const wxString& name)
{
    Init();
    Create(parent, id, range, pos, size, style, validator, name);
}

void Gauge::Init()
{
    m_rangeMax = 0;
    m_gaugePos = 0;
    m_frameColour = wxColour(130, 149, 169);
}

bool Gauge::Create(wxWindow* parent, int id, int range, const wxPoint& pos, const wxSize& size, long style,
                   const wxValidator& validator, const wxString& name)
{
    if (!wxGaugeBase::Create(parent, id, range, pos, size, style, validator, name))
        return false;
    Bind(wxEVT_PAINT, &Gauge::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &Gauge::OnEraseBackground, this);
    SetInitialSize(size);
    return true;
}

void Gauge::SetRange(int range)
{
    wxGaugeBase::SetRange(range);
    Refresh();
}

void Gauge::SetValue(int value)
{
    // Progress reporters call this far more often than the bar moves (a database progress
    // handler thousands of times a second): an unchanged bar is not repainted.
    const std::vector<wxRect> shown = GetBarRects();
    wxGaugeBase::SetValue(value);
    if (GetBarRects() != shown)
        Refresh();
}

wxSize Gauge::DoGetBestClientSize() const
{
    const wxSize step = GetProgressBarStep();
    return IsVertical() ? wxSize(step.y * 3 / 2 + 2, -1) : wxSize(-1, step.x * 3 / 2 + 2);
}

std::vector<wxRect> Gauge::GetBarRects() const
{
    std::vector<wxRect> rects;
    const int range = m_rangeMax;
    const int value = m_gaugePos;
    if (range == 0)
        return rects;
    // Clamped so that a value above the range gives a full smooth bar. For a 200-px inner width,
    // range 100 and value 25, left is 75, 199 * 75 / 100 gives 149, and 51 px stay; at value 0 one
    // pixel remains.
    const int left = std::max(range - value, 0);
    wxRect r = wxRect(GetClientSize()).Deflate(2);
    if (IsSmooth())
    {
        if (IsVertical())
        {
            const int d = (r.height - 1) * left / range;
            r.y += d;
            r.height -= d;
        }
        else
            r.width -= (r.width - 1) * left / range;
        rects.push_back(r);
        return rects;
    }
    const bool vertical = IsVertical();
    const int step = vertical ? GetProgressBarStep().y : GetProgressBarStep().x;
    const int total = (vertical ? r.height : r.width) + 2;
    // Adding step - 1 gives a full gauge its partial last segment too. A 204-px wide client has
    // total 202: at range 100, value 50 makes 217 * 50 / 1600 = 6 segments and value 100 makes 13.
    const int count = ((total + step - 1) * value) / (range * step);
    if (vertical)
    {
        // Needs the full height, so it comes before the height shrinks to one step; the segments
        // then climb from the bottom.
        r.y = r.y + r.height - 1 - step;
        r.height = step;
    }
    else
    {
        r.x = r.x - 1;
        r.width = step;
    }
    int& coordinate = vertical ? r.y : r.x;
    for (int i = 0; i < count; ++i)
    {
        rects.push_back(r);
        coordinate += vertical ? -step : step;
        if (coordinate < 1)
        {
            r.height = coordinate - step - 1;
            coordinate = 1;
        }
        else if (coordinate > total - step)
            r.width = total - coordinate - 1;
    }
    return rects;
}

void Gauge::DoDraw(wxGraphicsContext* gc)
{
    wxBitmap piece;
    wxPoint offset;
    // Painted first, so that it shows outside the rounded corners of the frame.
    if (GetBackgroundPiece(this, piece, offset))
        gc->DrawBitmap(piece, offset.x, offset.y, piece.GetWidth(), piece.GetHeight());

    const wxSize client = GetClientSize();
    gc->SetBrush(wxBrush(GetBackgroundColour()));
    gc->SetPen(wxPen(m_frameColour, 1));
    gc->DrawRoundedRectangle(0, 0, client.x - 1, client.y - 1, 4);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(GetForegroundColour()));

    const bool stepped = !IsSmooth();
    for (wxRect r : GetBarRects())
    {
        // One pixel off each end along the run leaves a 2-px gap between neighbours.
        if (stepped)
            r.Deflate(IsVertical() ? 0 : 1, IsVertical() ? 1 : 0);
        // The last segment of a full gauge can be left with nothing to draw.
        if (r.width <= 0 || r.height <= 0)
            continue;
        gc->DrawRoundedRectangle(r.x, r.y, r.width, r.height, 3);
    }
}

void Gauge::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    // Declared after dc, so it is destroyed first and its drawing reaches the buffer before dc
    // copies that to the window.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    DoDraw(gc.get());
}

void Gauge::OnEraseBackground(wxEraseEvent&) {}

} // namespace Dravnel::UI::Controls
