#pragma once

#include <wx/spinbutt.h>

class wxDC;

namespace Dravnel::UI::Controls
{

/// A vertical pair of up and down buttons with a face of its own: grey frames, small
/// triangles, a grey fill on the half being pressed. Values, range, clicks and spin events
/// are the toolkit's. The GTK spin button is a native widget that gets no paint events:
/// there the face is drawn over the native widget each time GTK has drawn it. Main thread
/// only.
class SpinButton : public wxSpinButton
{
public:
    SpinButton() = default;
    SpinButton(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxSP_VERTICAL, const wxString& name = "wxSpinButton");

    ~SpinButton() override;

    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxSP_VERTICAL, const wxString& name = "wxSpinButton");

    /// Paints the face over `client`: the upper and lower halves with a 1-px row between
    /// them, the half under the pointer grey while the left button is down, both halves
    /// 230 grey with grey arrows when disabled. `pointer` is in the same coordinates.
    static void DrawFace(wxDC& dc, const wxRect& client, bool enabled, bool leftDown, const wxPoint& pointer);

    /// Paints the face over the client area as the control looks now (enabled state, mouse
    /// state); nothing without the vertical style.
    void PaintFace(wxDC& dc);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(SpinButton);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
