#pragma once

#include "ui/aui/AuiTabArt.h"

#include <memory>
#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>

namespace Dravnel::UI
{

/// The tab art of a notebook with a maximise/restore button (id 102) at the right end of
/// its tab row: outward arrows while the notebook's pane is restored, inward arrows while
/// it is maximised. The notebook clones the art for each of its tab controls; the art and
/// all its clones share one maximised flag, so no clone is ever reached after its tab
/// control has destroyed it. Main thread only.
class AuiBookTabArt : public AuiTabArt
{
public:
    /// The notebook style bit that asks for the button (one above the toolkit's highest).
    static constexpr long MaximizeButtonStyle = 0x4000;
    /// The toolkit's id of the maximise/restore button.
    static constexpr int MaximizeButtonId = wxAUI_BUTTON_MAXIMIZE_RESTORE;

    AuiBookTabArt();

    /// A copy sharing this art's pictures and maximised flag.
    wxAuiTabArt* Clone() override;
    /// The tab control height and the fixed tab width, as the base computes them, less the
    /// button's width when the style has MaximizeButtonStyle.
    void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* wnd = nullptr) override;
    /// Draws the close, window-list, scroll and maximise/restore buttons; the last one is
    /// moved 5 pixels left and 3 up, and 1 right and down while pressed.
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState, int orientation,
                    wxRect* outRect) override;

    /// Sets the maximised flag of this art and of every art cloned from it.
    void SetAsMaximaize(bool maximized) { *m_maximized = maximized; }
    bool IsMaximized() const { return *m_maximized; }
    int GetFixedTabWidth() const { return m_fixedTabWidth; }

    /// The fixed tab width for the width left for tabs: that width shared by the tabs, at
    /// least 100, then at most half the width, then at most 220.
    static int FixedTabWidth(int availableWidth, size_t tabCount);

private:
    /// The six pictures: restore (not maximised) and minimise (maximised), each normal,
    /// hovered and pressed.
    struct Pictures
    {
        wxBitmap restore[3];
        wxBitmap minimize[3];
    };

    std::shared_ptr<const Pictures> m_pictures;
    std::shared_ptr<bool> m_maximized;
};

} // namespace Dravnel::UI
