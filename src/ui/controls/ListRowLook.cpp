/*
 * Provides the drawing steps that list rows have in common: font, picture frame and background.
 * The functions keep no state, but they leave their own pen and brush selected in the context.
 */
#include "ui/controls/ListRowLook.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/vlbox.h>

namespace Dravnel::UI::Controls::ListRowLook
{

namespace
{

const wxColour frameColour(125, 125, 125);
const wxColour currentFrameColour(129, 152, 177);

} // namespace

wxFont RowFont(int points, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, wxEmptyString);
}

void DrawPictureFrame(wxDC& dc, const wxRect& rect, const wxBitmap& picture)
{
    dc.SetPen(wxPen(frameColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect.x + 9, rect.y + 4, 100, 78);
    // One pixel in from the frame, so the picture does not cover the border.
    if (picture.IsOk())
        dc.DrawBitmap(picture, rect.x + 10, rect.y + 5, false);
}

void DrawBackground(const wxVListBox& list, wxDC& dc, const wxRect& rect, size_t row, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    if (list.IsSelected(row))
    {
        // Without a pen the selection colour fills the whole rectangle with no border.
        dc.SetPen(list.IsCurrent(row) ? wxPen(currentFrameColour, 1, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    int flags = 0;
    if (list.IsCurrent(row))
        flags |= wxCONTROL_CURRENT;
    if (list.HasFocus())
        flags |= wxCONTROL_FOCUSED;
    // A row that is not current in a list without focus has no flags and gets no frame.
    if (flags)
        wxRendererNative::Get().DrawItemSelectionRect(const_cast<wxVListBox*>(&list), dc, rect, flags);
}

} // namespace Dravnel::UI::Controls::ListRowLook
