#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;
class wxVListBox;

namespace Dravnel::UI::Controls
{

/// The look that the rows of the offer, contact and print lists share. Main thread only.
namespace ListRowLook
{

/// The text colour of unselected rows.
const wxColour textColour(79, 79, 81);

/// The rows' font: Swiss family at a fixed point size.
wxFont RowFont(int points, wxFontWeight weight);

/// The 100 x 78 grey frame at (9, 4) of the item rectangle with the 98 x 76 picture inside
/// it; an invalid picture leaves the frame empty.
void DrawPictureFrame(wxDC& dc, const wxRect& rect, const wxBitmap& picture);

/// Fills the row in `colour` (the caller's selection or stripe colour). A selected row gets
/// a frame in the selection colour when it is the current row; any other row gets the
/// native renderer's frame when it is current or the list has the focus.
void DrawBackground(const wxVListBox& list, wxDC& dc, const wxRect& rect, size_t row, const wxColour& colour);

} // namespace ListRowLook

} // namespace Dravnel::UI::Controls
