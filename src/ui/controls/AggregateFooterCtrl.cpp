#include "ui/controls/AggregateFooterCtrl.h"

#include "data/ExchangeRateInfo.h"
#include "data/MeasureNS.h"
#include "data/MeasureUI.h"
#include "data/ThousandsText.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>

namespace Dravnel::UI::Controls
{

namespace
{

const wxColour backgroundColour(128, 133, 142);
const wxColour squareFrame(182, 182, 182);
const wxColour squareColours[] = {{52, 113, 48}, {106, 128, 155}, {185, 0, 9}};
const int squareSize = 11;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AggregateFooterCtrl, wxControl)
    EVT_SIZE(AggregateFooterCtrl::OnSize)
    EVT_PAINT(AggregateFooterCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(AggregateFooterCtrl::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    AggregateFooterCtrl::AggregateFooterCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size)
{
    m_information.lastSearch = wxDateTime::Now();
    m_information.minimumPrice = 0.0;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE, wxDefaultValidator, "AggregateFooterCtrl");
}

void AggregateFooterCtrl::OnSize(wxSizeEvent&) { Refresh(false); }

wxString AggregateFooterCtrl::FormatPrice(double price, int currency)
{
    return Core::WithThousandsSeparators(price, 1) +
           Core::MeasureUI::GetMeasureString(static_cast<Core::MeasureNS::MeasureType>(currency), false);
}

void AggregateFooterCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC window(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const int currency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();

    // One off-screen picture per paint, copied in one step: the strip does not flicker
    // while the list above it scrolls.
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(backgroundColour));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxFont bold = m_font.Bold();
    dc.SetFont(m_font);
    const int y = (size.y - dc.GetTextExtent("gH").y) / 2;
    int x = 5;

    const wxString none("-");
    const bool valid = m_information.valid;
    const struct
    {
        wxString label;
        wxString value;
        int square; // index into squareColours, or -1
    } items[] = {
        {_("Last Search: "), valid ? m_information.lastSearch.Format("%c") : none, -1},
        {_("Number: "), wxString::Format("%lld", static_cast<long long>(m_information.count)), -1},
        {_("Min price: "), valid ? FormatPrice(m_information.minimumPrice, currency) : none, 0},
        {_("Middle price: "), valid ? FormatPrice(m_information.middlePrice, currency) : none, 1},
        {_("Max price: "), valid ? FormatPrice(m_information.maximumPrice, currency) : none, 2},
    };
    for (const auto& item : items)
    {
        if (m_useHighlight && item.square >= 0)
        {
            dc.SetPen(wxPen(squareFrame, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(squareColours[item.square], wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(x, y - 1, squareSize, squareSize);
            x += 15;
        }
        dc.SetFont(m_font);
        dc.DrawText(item.label, x, y);
        x += dc.GetTextExtent(item.label).x;
        dc.SetFont(bold);
        dc.DrawText(item.value, x, y);
        x += dc.GetTextExtent(item.value).x + 2 * m_gap;
    }
    window.Blit(0, 0, size.x, size.y, &dc, 0, 0);
}

} // namespace Dravnel::UI::Controls
