#include "ui/controls/AggregateFooterCtrl.h"

#include "data/ExchangeRateInfo.h"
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
    m_information.minimumPrice = 0.0;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE, wxDefaultValidator, "AggregateFooterCtrl");
}

void AggregateFooterCtrl::OnSize(wxSizeEvent&) { Refresh(false); }

std::vector<std::pair<wxString, wxString>> AggregateFooterCtrl::GetItems() const
{
    const int currency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    const wxString none("-");
    // Prices show only for a list whose prices could be brought into the display currency,
    // with one decimal place ("10,000.0$"), the currency's sign right after the figure.
    const bool prices = m_information.valid && m_information.pricedCount > 0;
    const auto price = [&](double value)
    {
        return prices
                   ? Core::WithThousandsSeparators(value, 1) +
                         Core::MeasureUI::GetMeasureString(static_cast<Core::MeasureNS::MeasureType>(currency), false)
                   : none;
    };
    const wxDateTime& searched = m_information.lastSearch;
    return {
        {_("Last Search: "), searched.IsValid() ? searched.Format("%c") : none},
        {_("Number: "), wxString::Format("%lld", static_cast<long long>(m_information.count))},
        {_("Min price: "), price(m_information.minimumPrice)},
        {_("Middle price: "), price(m_information.middlePrice)},
        {_("Max price: "), price(m_information.maximumPrice)},
    };
}

void AggregateFooterCtrl::SetInformation(Core::AggregateInformation information)
{
    m_information = information;
    FitHeight();
}

void AggregateFooterCtrl::UseHighlight(bool use)
{
    m_useHighlight = use;
    FitHeight();
}

void AggregateFooterCtrl::FitHeight()
{
    // The parent places the strip at the height it asks for (its size handler); a strip not
    // on screen is placed when it shows.
    wxWindow* parent = GetParent();
    if (parent && IsShownOnScreen() && GetBestHeight(GetClientSize().x) != GetSize().y)
        parent->PostSizeEvent();
}

std::vector<AggregateFooterCtrl::Place>
AggregateFooterCtrl::Arrange(wxDC& dc, int width, const std::vector<std::pair<wxString, wxString>>& items) const
{
    const wxFont bold = m_font.Bold();
    std::vector<Place> places;
    int line = 0;
    int x = 5;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& [label, value] = items[i];
        int itemWidth = m_useHighlight && i >= 2 ? 15 : 0;
        dc.SetFont(m_font);
        itemWidth += dc.GetTextExtent(label).x;
        dc.SetFont(bold);
        itemWidth += dc.GetTextExtent(value).x;
        // Wrapped between items, never inside one; an item wider than the strip stands alone.
        if (x > 5 && x + itemWidth > width)
        {
            ++line;
            x = 5;
        }
        places.push_back({line, x});
        x += itemWidth + 2 * m_gap;
    }
    return places;
}

int AggregateFooterCtrl::DoGetBestClientHeight(int width) const
{
    if (width <= 0)
        return LineHeight;
    wxClientDC dc(const_cast<AggregateFooterCtrl*>(this));
    const std::vector<Place> places = Arrange(dc, width, GetItems());
    return places.empty() ? LineHeight : (places.back().line + 1) * LineHeight;
}

void AggregateFooterCtrl::Draw(wxDC& dc, const wxSize& size) const
{
    dc.SetBackground(wxBrush(backgroundColour));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxFont bold = m_font.Bold();
    dc.SetFont(m_font);
    const int textHeight = dc.GetTextExtent("gH").y;

    const std::vector<std::pair<wxString, wxString>> items = GetItems();
    const std::vector<Place> places = Arrange(dc, size.x, items);
    const int lines = places.empty() ? 1 : places.back().line + 1;
    // Each line is centred in its share of the height; one line in the whole strip.
    const int band = size.y / lines;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& [label, value] = items[i];
        const int y = places[i].line * band + (band - textHeight) / 2;
        int x = places[i].x;
        // The legend squares stand before the three prices, after time and number.
        const int square = i >= 2 ? static_cast<int>(i) - 2 : -1;
        if (m_useHighlight && square >= 0)
        {
            dc.SetPen(wxPen(squareFrame, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(squareColours[square], wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(x, y - 1, squareSize, squareSize);
            x += 15;
        }
        dc.SetFont(m_font);
        dc.DrawText(label, x, y);
        x += dc.GetTextExtent(label).x;
        dc.SetFont(bold);
        dc.DrawText(value, x, y);
    }
}

void AggregateFooterCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC window(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // One off-screen picture per paint, copied in one step: the strip does not flicker
    // while the list above it scrolls.
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    Draw(dc, size);
    window.Blit(0, 0, size.x, size.y, &dc, 0, 0);
}

} // namespace Dravnel::UI::Controls
