/*
 * Draws selected control parts in fixed colours and pictures and leaves the rest to the toolkit's
 * default renderer through the delegate base class. Each override works from the rectangle and
 * state flags it is given; the check-box pictures are the only state kept between calls. Pictures
 * come from Artwork and are skipped when they fail to load.
 */
#include "ui/controls/Renderer.h"

#include "ui/artwork/Artwork.h"

#include <wx/dc.h>
#include <wx/window.h>

namespace Dravnel::UI::Controls
{
namespace
{

const char* const owner = "Renderer";

} // namespace

// The delegate must be GetDefault(), not Get(): Get() returns the application's renderer, which is
// this one, so forwarded calls would come back here without end.
Renderer::Renderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}

int Renderer::DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int, wxHeaderSortIconType,
                               wxHeaderButtonParams*)
{
    const wxColour text(79, 79, 81);
    if (win)
    {
        win->SetBackgroundColour(wxColour(222, 222, 231));
        win->SetForegroundColour(text);
    }
    dc.SetTextForeground(text);
    dc.GradientFillLinear(rect, wxColour(239, 239, 247), wxColour(222, 222, 231), wxSOUTH);
    dc.SetPen(wxPen(wxColour(186, 191, 200), 1));
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    dc.DrawLine(x, y, x + w, y);
    // The right edge lies at x + w, the column where a neighbour's left edge starts, so adjoining
    // headers share one line. A rectangle at 0, 0 of 100 by 20 gets its edges at x 0 and 100 and y
    // 0 and 19.
    dc.DrawLine(x + w, y, x + w, y + h - 1);
    dc.DrawLine(x + w, y + h - 1, x, y + h - 1);
    dc.DrawLine(x, y + h - 1, x, y);
    return 0;
}

void Renderer::DrawTreeItemButton(wxWindow*, wxDC& dc, const wxRect& rect, int flags)
{
    const wxBitmap picture = Artwork::GetBitmap(owner, (flags & wxCONTROL_EXPANDED) ? "expanded" : "noexpanded");
    if (picture.IsOk())
        dc.DrawBitmap(picture, rect.GetTopLeft(), false);
}

void Renderer::DrawCheckBox(wxWindow*, wxDC& dc, const wxRect& rect, int flags)
{
    const wxBitmap& picture = CheckBoxPicture((flags & wxCONTROL_CHECKED) != 0, (flags & wxCONTROL_DISABLED) != 0);
    if (picture.IsOk())
        dc.DrawBitmap(picture, rect.GetTopLeft(), false);
}

const wxBitmap& Renderer::CheckBoxPicture(bool ticked, bool disabled)
{
    static const char* const names[2][2] = {{"untick_xpm", "untick_disable_xpm"}, {"tick_xpm", "tick_disable_xpm"}};
    wxBitmap& picture = m_checkBoxes[ticked ? 1 : 0][disabled ? 1 : 0];
    // A picture that failed to load stays invalid and is tried again at the next call, so the
    // returned reference can be to an invalid bitmap and callers test IsOk().
    if (!picture.IsOk())
        picture = Artwork::GetBitmap(owner, names[ticked ? 1 : 0][disabled ? 1 : 0]);
    return picture;
}

wxSize Renderer::GetCheckBoxSize(wxWindow*, int) { return wxSize(13, 13); }

void Renderer::DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags)
{
    // The transparent brush together with the transparent pen makes DrawRectangle paint nothing,
    // leaving an unselected row's background as it was.
    if (!(flags & wxCONTROL_SELECTED))
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    else if (flags & wxCONTROL_FOCUSED)
        dc.SetBrush(wxBrush(wxColour(129, 152, 177)));
    else
        dc.SetBrush(wxBrush(wxColour(199, 206, 214)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    if ((flags & wxCONTROL_FOCUSED) && (flags & wxCONTROL_CURRENT))
        DrawFocusRect(win, dc, rect, flags);
}

void Renderer::DrawFocusRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags)
{
    wxDelegateRendererNative::DrawFocusRect(win, dc, rect, flags);
}

void Renderer::DrawTextCtrl(wxWindow*, wxDC& dc, const wxRect& rect, int)
{
    dc.SetPen(wxPen(wxColour(134, 134, 134), 1));
    dc.DrawRectangle(rect);
}

} // namespace Dravnel::UI::Controls
