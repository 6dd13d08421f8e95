/*
 * Draws a button's pictures from the data an HtmlButtonImageCell copied in, without needing the
 * cell, at the copied position plus the origin passed.
 */
#include "ui/controls/HtmlButtonImageData.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

void HtmlButtonImageData::DrawPicture(const wxBitmap* bitmap, wxDC& dc, int x, int y) const
{
    if (bitmap && bitmap->IsOk())
        dc.DrawBitmap(*bitmap, x + static_cast<int>(m_x), y + static_cast<int>(m_y), true);
}

void HtmlButtonImageData::DrawRestore(wxDC& dc, int x, int y)
{
    if (m_normal)
        DrawPicture(m_showHover ? m_hover : m_normal, dc, x, y);
    m_restored = true;
}

void HtmlButtonImageData::DrawHover(wxDC& dc, int x, int y)
{
    DrawPicture(m_hover, dc, x, y);
    m_restored = false;
}

// Leaves m_restored as it was: after hover and then press it is still false.
void HtmlButtonImageData::DrawPressed(wxDC& dc, int x, int y) { DrawPicture(m_pressed, dc, x, y); }

} // namespace Dravnel::UI::Controls
