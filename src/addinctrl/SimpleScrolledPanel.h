#pragma once

#include "addinctrl/PaintedScrolledWindow.h"

namespace Dravnel::UI::Controls
{

/// A scrolled window that paints a light gradient of its own and answers its children's
/// background requests with it. Main thread only.
class SimpleScrolledPanel : public PaintedScrolledWindow
{
public:
    SimpleScrolledPanel() { Init(); }
    SimpleScrolledPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL);

    /// Its own gradient, client size plus 150 px each way; rebuilt on every call.
    void RecreateBitmap() override;
    /// Scrolls, then repaints without erasing.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
};

} // namespace Dravnel::UI::Controls
