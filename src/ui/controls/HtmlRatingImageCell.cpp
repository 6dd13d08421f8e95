/*
 * Lays star pictures side by side in one cell and picks each from a value counted in half stars.
 * The empty picture alone sets the cell size, so without it the width and height are 0.
 */
#include "ui/controls/HtmlRatingImageCell.h"

#include "ui/controls/HtmlCellDescent.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlRatingImageCell, wxHtmlCell);

HtmlRatingImageCell::HtmlRatingImageCell(wxHtmlWindowInterface* window, wxBitmap* empty, int value, int align)
    : m_empty(empty), m_starWidth(empty && empty->IsOk() ? empty->GetWidth() : 0),
      m_starHeight(empty && empty->IsOk() ? empty->GetHeight() : 0), m_value(value), m_windowInterface(window)
{
    m_Width = m_starCount * m_starWidth;
    m_Height = m_starHeight;
    m_Descent = PictureCellDescent(align, m_Height);
    SetCanLiveOnPagebreak(false);
}

void HtmlRatingImageCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    const int full = m_value / 2;
    // Value 7 gives full 3 and half 4: stars 0 to 2 are full, star 3 is half, star 4 is empty.
    const int half = full + m_value % 2;
    for (int i = 0; i < m_starCount; ++i)
    {
        const wxBitmap* star = i < full ? m_full : i < half ? m_half : m_empty;
        if (star && star->IsOk())
            dc.DrawBitmap(*star, x + m_PosX + i * m_starWidth, y + m_PosY, true);
    }
}

} // namespace Dravnel::UI::Controls
