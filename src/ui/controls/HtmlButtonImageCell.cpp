/*
 * Draws a picture button in its current look and mirrors its data into an optional linked record.
 * The look operations first store the look through SetLook, which asks for a repaint, then draw at
 * once on the context given. The repaint comes back through Draw, which picks the picture from the
 * stored look and also refreshes the record's position.
 */
#include "ui/controls/HtmlButtonImageCell.h"

#include "ui/controls/HtmlButtonImageData.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlButtonImageCell, HtmlButtonCell);

HtmlButtonImageCell::HtmlButtonImageCell(wxHtmlWindowInterface* window, const wxBitmap* normal, const wxBitmap* hover,
                                         const wxBitmap* pressed, int align)
    : HtmlButtonCell(window), m_normal(normal), m_hover(hover), m_pressed(pressed),
      m_bmpWidth(normal ? normal->GetWidth() : 0), m_bmpHeight(hover ? hover->GetHeight() : 0)
{
    m_Width = m_bmpWidth;
    m_Height = m_bmpHeight;
    m_Descent = DescentFromAlign(align, m_Height);
}

const wxBitmap* HtmlButtonImageCell::GetPicture(Look look) const
{
    switch (look)
    {
    case LOOK_HOVER:
        return m_hover;
    case LOOK_PRESSED:
        return m_pressed ? m_pressed : m_hover;
    default:
        // ShowHover swaps the picture of the normal look only; the size was fixed in the
        // constructor and does not follow.
        return m_showHover ? m_hover : m_normal;
    }
}

void HtmlButtonImageCell::DrawPicture(const wxBitmap* bitmap, wxDC& dc, int x, int y) const
{
    if (bitmap && bitmap->IsOk())
        dc.DrawBitmap(*bitmap, x + m_PosX, y + m_PosY, true);
}

void HtmlButtonImageCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    DrawPicture(GetPicture(m_look), dc, x, y);
    // Layout can move the cell after the link was made, so the position is copied again with each
    // drawing.
    DoSynchronization();
}

void HtmlButtonImageCell::DrawRestore(wxDC& dc, int x, int y)
{
    SetLook(LOOK_NORMAL);
    DrawPicture(GetPicture(LOOK_NORMAL), dc, x, y);
}

void HtmlButtonImageCell::DrawHover(wxDC& dc, int x, int y)
{
    SetLook(LOOK_HOVER);
    DrawPicture(m_hover, dc, x, y);
}

void HtmlButtonImageCell::DrawPressed(wxDC& dc, int x, int y)
{
    SetLook(LOOK_PRESSED);
    DrawPicture(m_pressed, dc, x, y);
}

void HtmlButtonImageCell::DoSynchronization()
{
    if (!m_synchData)
        return;
    m_synchData->m_x = m_PosX;
    m_synchData->m_y = m_PosY;
}

void HtmlButtonImageCell::SetSynchData(HtmlButtonImageData* data)
{
    m_synchData = data;
    if (!data)
        return;
    // Copied once: an action or ShowHover set after this call does not reach the record, only
    // later positions do.
    data->m_action = m_action;
    data->m_normal = m_normal;
    data->m_hover = m_hover;
    data->m_pressed = m_pressed;
    data->m_showHover = m_showHover;
    data->m_width = m_Width;
    data->m_height = m_Height;
    DoSynchronization();
}

} // namespace Dravnel::UI::Controls
