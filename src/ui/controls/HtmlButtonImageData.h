#pragma once

#include "ui/controls/HtmlButtonAction.h"

#include <cstdint>

class wxBitmap;
class wxDC;

namespace Dravnel::UI::Controls
{

/// A copy of one picture button's data, kept in step with its cell while linked to it
/// (`HtmlButtonImageCell::SetSynchData`), so that the button can be drawn in its looks
/// after the page is gone. Main thread only.
class HtmlButtonImageData
{
public:
    HtmlButtonImageData() = default;

    /// Draws the normal look: the hover picture when `m_showHover` is set, else the normal
    /// one; nothing without pictures. (x, y) is added to the record's position.
    void DrawRestore(wxDC& dc, int x, int y);
    void DrawHover(wxDC& dc, int x, int y);
    /// Nothing when the button has no pressed picture.
    void DrawPressed(wxDC& dc, int x, int y);

    int64_t m_width = 0;
    int64_t m_height = 0;
    int64_t m_x = 0;
    int64_t m_y = 0;
    HtmlButtonAction m_action = HtmlButtonAction::None;
    const wxBitmap* m_normal = nullptr;  // not owned
    const wxBitmap* m_hover = nullptr;   // not owned
    const wxBitmap* m_pressed = nullptr; // not owned
    bool m_showHover = false;
    /// The last draw was a restore, not a hover.
    bool m_restored = false;

private:
    void DrawPicture(const wxBitmap* bitmap, wxDC& dc, int x, int y) const;
};

} // namespace Dravnel::UI::Controls
