/*
 * Turns a button's row-relative rectangle into a place within a concrete row, for hit-testing as
 * well as painting. GetRect and DrawBitmap each compute the left edge themselves, so a new
 * alignment has to be added in both.
 */
#include "ui/controls/ButtonInformation.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/defs.h>

namespace Dravnel::UI::Controls
{

ButtonInformation* ButtonInformation::Clone() const
{
    auto* copy = new ButtonInformation();
    // The pictures are shared by pointer, not copied; the caller owns only the new record.
    copy->rect = rect;
    copy->action = action;
    copy->align = align;
    copy->normal = normal;
    copy->hover = hover;
    copy->pressed = pressed;
    return copy;
}

wxRect ButtonInformation::GetRect(const wxRect& row) const
{
    if (align == wxALIGN_RIGHT)
        return wxRect(row.width - rect.x - rect.width, row.y + rect.y, rect.width, rect.height);
    if (align == 0)
        return wxRect(row.x + rect.x, row.y + rect.y, rect.width, rect.height);
    // An empty rectangle contains no point, so Contains then answers false.
    return wxRect();
}

bool ButtonInformation::Contains(int x, int y, const wxRect& row) const { return GetRect(row).Contains(x, y); }

void ButtonInformation::DrawBitmap(const wxBitmap* bitmap, wxDC& dc, const wxRect& row) const
{
    if (!bitmap || !bitmap->IsOk() || (align != 0 && align != wxALIGN_RIGHT))
        return;
    // The left edge of a left-aligned picture is the button's own x, not the row's.
    const int left = align == wxALIGN_RIGHT ? row.width - rect.x - rect.width : rect.x;
    dc.DrawBitmap(*bitmap, left, row.y + rect.y, false);
}

} // namespace Dravnel::UI::Controls
