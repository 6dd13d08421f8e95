#pragma once

#include "addinctrl/PaintedScrolledWindow.h"

namespace Dravnel::UI::Controls
{

/// A scrolled window that shows the piece of its parent's background under it, with a
/// light overlay when its content really scrolls, and answers its own children's
/// background requests with that piece. Main thread only.
class ScrolledPanel : public PaintedScrolledWindow
{
public:
    ScrolledPanel() { Init(); }
    ScrolledPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxHSCROLL | wxVSCROLL);

    /// The piece under the panel, widened by up to 20 px right and below; kept while the
    /// panel's size is unchanged or the parent has no answer.
    void RecreateBitmap() override;
    /// Repaints without erasing, then scrolls.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

protected:
    void OnNcPaint(wxNcPaintEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
