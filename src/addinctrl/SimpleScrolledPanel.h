#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class wxBackGroundEvent;

namespace Dravnel::UI::Controls
{

/// A scrolled window that paints a light gradient of its own and answers its children's
/// background requests with it; the background stays still while the children scroll.
/// Main thread only.
class SimpleScrolledPanel : public wxScrolledWindow
{
public:
    SimpleScrolledPanel();
    SimpleScrolledPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL);

    /// Creates the window named "panel", painted by this class only.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxHSCROLL | wxVSCROLL);

    void RecreateBitmap();
    /// Showing renders the background first; hiding drops it.
    bool Show(bool show = true) override;
    /// Scrolls and repaints without erasing, so the still background is redrawn under the
    /// moved children.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

protected:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnGetBitmap(wxBackGroundEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    wxBitmap m_background;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
