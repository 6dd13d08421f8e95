#pragma once

#include <vector>
#include <wx/gauge.h>

class wxGraphicsContext;

namespace Dravnel::UI::Controls
{

/// A progress bar drawn by the control itself: a rounded frame over the piece of the
/// ancestor's background, with one rounded bar (wxGA_SMOOTH) or a row of rounded segments
/// inside. The background colour fills the frame, the foreground colour the bar. No
/// indeterminate mode. Main thread only.
class Gauge : public wxGaugeBase
{
public:
    Gauge();
    Gauge(wxWindow* parent, int id, int range, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = wxGA_HORIZONTAL,
          const wxValidator& validator = wxDefaultValidator, const wxString& name = wxGaugeNameStr);

    bool Create(wxWindow* parent, int id, int range, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxGA_HORIZONTAL,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxGaugeNameStr);

    /// Set the field and repaint at once.
    void SetRange(int range) override;
    /// Sets the field; repaints only when the bar's drawn rectangles change.
    void SetValue(int value) override;
    void Pulse() override {}

    /// The segment length of the stepped style: 16 along a horizontal gauge, 32 along a
    /// vertical one.
    wxSize GetProgressBarStep() const { return wxSize(16, 32); }
    bool IsVertical() const { return HasFlag(wxGA_VERTICAL); }
    bool IsSmooth() const { return HasFlag(wxGA_SMOOTH); }
    /// Horizontal (-1, 26), vertical (50, -1): the length is left to the sizer.
    wxSize DoGetBestClientSize() const override;

    /// The bar's rectangles in client coordinates, before the segments' inset: one for the
    /// smooth style, one per segment for the stepped one (the last may be empty). None for
    /// a range of 0.
    std::vector<wxRect> GetBarRects() const;
    /// Draws the whole control: background piece, frame, bar.
    virtual void DoDraw(wxGraphicsContext* gc);

protected:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

private:
    wxColour m_frameColour;

    wxDECLARE_DYNAMIC_CLASS(Gauge);
};

} // namespace Dravnel::UI::Controls
