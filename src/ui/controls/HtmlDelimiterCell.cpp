/*
 * Repeats one tile picture along a line as wide as the page offers. The height is fixed from the
 * tile at construction; the width follows each layout.
 */
#include "ui/controls/HtmlDelimiterCell.h"

#include "ui/controls/HtmlCellDescent.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlDelimiterCell, wxHtmlCell);

HtmlDelimiterCell::HtmlDelimiterCell(wxHtmlWindowInterface* window, wxBitmap* tile, int align)
    : m_bitmap(tile), m_bitmapWidth(tile && tile->IsOk() ? tile->GetWidth() : 0),
      m_bitmapHeight(tile && tile->IsOk() ? tile->GetHeight() : 0), m_windowInterface(window)
{
    m_Height = m_bitmapHeight;
    m_Descent = PictureCellDescent(align, m_Height);
    SetCanLiveOnPagebreak(false);
}

void HtmlDelimiterCell::Layout(int width)
{
    m_Width = width;
    wxHtmlCell::Layout(width);
}

void HtmlDelimiterCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    // Covers a null or invalid tile, and keeps the division below from dividing by zero.
    if (m_bitmapWidth <= 0)
        return;
    // A width of 100 with a 30 pixel tile gives 3 tiles and leaves 10 pixels blank.
    const int tiles = m_Width / m_bitmapWidth;
    for (int i = 0; i < tiles; ++i)
        dc.DrawBitmap(*m_bitmap, x + m_PosX + i * m_bitmapWidth, y + m_PosY, true);
}

} // namespace Dravnel::UI::Controls
