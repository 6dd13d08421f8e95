#include "ui/controls/HtmlPriceCell.h"

#include "ui/controls/HtmlButtonBitmaps.h"

#include <memory>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlPriceCell, wxHtmlCell);

HtmlPriceCell::HtmlPriceCell(wxHtmlWindowInterface* window, const wxString& label, wxColour labelColour, bool isLong)
    : m_windowInterface(window), m_label(label), m_labelColour(labelColour), m_long(isLong)
{
    m_Width = isLong ? 145 : 114;
    m_Height = 31;
    m_Descent = 0;
    SetCanLiveOnPagebreak(false);
}

HtmlPriceCell::~HtmlPriceCell()
{
    for (int attempt = 0; m_drawing && attempt < 11; ++attempt)
        wxMilliSleep(5);
}

void HtmlPriceCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    m_drawing = true;
    const int width = m_long ? 145 : 114;
    const wxBitmap* panel = m_long ? g_btmPriceLong : g_btmPrice;
    const wxFont font(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    const wxColour colour = m_labelColour.IsOk() ? m_labelColour : dc.GetTextForeground();
    const wxRect area(18, 0, width - 18, 31);

    // On the screen the panel is scaled into its rectangle and the text drawn through a
    // graphics context, so that both are smoothed. Any other DC (a printer, a print file)
    // gets both through the DC itself: its own scale then places them with the rest of the
    // page, where a context made on it would not follow that scale.
    std::unique_ptr<wxGraphicsContext> gc;
    if (auto* window = dynamic_cast<wxWindowDC*>(&dc))
        gc.reset(wxGraphicsContext::Create(*window));
    else if (auto* memory = dynamic_cast<wxMemoryDC*>(&dc))
        gc.reset(wxGraphicsContext::Create(*memory));
    if (gc)
    {
        gc->PushState();
        gc->Translate(x + m_PosX, y + m_PosY);
        if (panel && panel->IsOk())
            gc->DrawBitmap(*panel, 0, 0, width, 31);
        gc->SetFont(font, colour);
        double textWidth = 0;
        double textHeight = 0;
        gc->GetTextExtent(m_label, &textWidth, &textHeight);
        gc->DrawText(m_label, area.x + (area.width - textWidth) / 2, area.y + (area.height - textHeight) / 2);
        gc->PopState();
    }
    else
    {
        const wxPoint origin(x + m_PosX, y + m_PosY);
        if (panel && panel->IsOk())
            dc.DrawBitmap(wxBitmap(panel->ConvertToImage().Scale(width, 31, wxIMAGE_QUALITY_HIGH)), origin, true);
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawLabel(m_label, wxRect(area.GetPosition() + origin, area.GetSize()), wxALIGN_CENTER);
    }
    m_drawing = false;
}

} // namespace Dravnel::UI::Controls
