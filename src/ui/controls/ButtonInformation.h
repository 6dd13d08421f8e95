#pragma once

#include "ui/controls/HtmlButtonAction.h"

#include <cstdint>
#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;

namespace Dravnel::UI::Controls
{

/// One picture button drawn inside a list row. The list owns the records; the pictures
/// belong to the shared picture set. Main thread only.
class ButtonInformation
{
public:
    ButtonInformation() = default;

    /// A new record with the same rectangle, action, alignment and pictures, not active.
    ButtonInformation* Clone() const;

    /// The button's rectangle in the row `row`, in the row's coordinates system (client
    /// coordinates when `row` is); empty for an alignment other than left or right.
    wxRect GetRect(const wxRect& row) const;
    /// The point lies on the button in the row (right and bottom edges excluded).
    bool Contains(int x, int y, const wxRect& row) const;

    /// Draws the picture at the button's place in the row, without its mask; nothing for
    /// a null picture or an unknown alignment.
    void DrawBitmap(const wxBitmap* bitmap, wxDC& dc, const wxRect& row) const;
    void Draw(wxDC& dc, const wxRect& row) const { DrawBitmap(normal, dc, row); }
    void DrawHover(wxDC& dc, const wxRect& row) const { DrawBitmap(hover, dc, row); }
    void DrawPressed(wxDC& dc, const wxRect& row) const { DrawBitmap(pressed, dc, row); }

    /// x, y, width and height relative to the row; for a right-aligned button x is the gap
    /// between its right edge and the row's right edge.
    wxRect rect{0, 0, 0, 0};
    /// What the button does; None marks the open/close square of group headings.
    HtmlButtonAction action = HtmlButtonAction::None;
    /// 0 measured from the row's left edge, wxALIGN_RIGHT from its right edge; any other
    /// value is neither drawn nor hit.
    uint32_t align = 0;
    /// Picture while the mouse is away; not owned.
    const wxBitmap* normal = nullptr;
    /// Picture while the mouse is over the button; not owned, may be null.
    const wxBitmap* hover = nullptr;
    /// Picture while the left button is down on it; not owned, may be null.
    const wxBitmap* pressed = nullptr;
    /// The button exists in the row under the mouse (set by the list's SetActiveButtons).
    bool active = false;
};

} // namespace Dravnel::UI::Controls
