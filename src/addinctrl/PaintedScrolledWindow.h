#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class wxBackGroundEvent;

namespace Dravnel::UI::Controls
{

/// What the two scrolled panels share: a cached background that every paint rebuilds (as
/// the panel decides) and draws at the client origin, so that it stays still while the
/// children scroll; answering the children's requests with it; dropping it when hidden;
/// no erasing; characters passed on to the parent. Main thread only.
class PaintedScrolledWindow : public wxScrolledWindow
{
public:
    /// Creates the window named "panel", painted by this class only.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxHSCROLL | wxVSCROLL);

    /// Renders the cached background.
    virtual void RecreateBitmap() = 0;
    /// Showing renders the background first; hiding drops it.
    bool Show(bool show = true) override;

protected:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnGetBitmap(wxBackGroundEvent& event);
    void OnChar(wxKeyEvent& event);

    wxBitmap m_background;

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
