/*
 * Paints pane captions in layers: background, then icon, then title. The constructor puts the
 * palette into the base art's colour table, and both drawing methods read it back from there.
 * `DrawCaption2` picks the colours by the pane's active bit and leaves the background to the base
 * class, or to `DrawCaptionHoverBackground` under the mouse.
 */
#include "ui/navigate/OptionsAuiDocArt.h"

#include "ui/aui/wxAuiChopText.h"
#include "ui/navigate/ITreeBitmap.h"

#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// The icon slot at the left of a caption.
constexpr int IconSlot = 40;
const wxColour HoverInactiveEnd(243, 243, 243);

} // namespace

OptionsAuiDocArt::OptionsAuiDocArt()
{
    SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxColour(96, 125, 157));
    SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(68, 89, 116));
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(247, 247, 247));
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(231, 231, 231));
    SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, *wxWHITE);
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxColour(77, 77, 77));
}

void OptionsAuiDocArt::DrawCaption2(wxDC& dc, wxWindow*, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane,
                                    ITreeBitmap* icons, bool hovered)
{
    // `OptionsAuiManager::PlacedAllPanes` sets this bit on the pane it opens and clears it on the
    // others.
    const bool active = (pane.state & wxAuiPaneInfo::optionActive) != 0;
    // The hover background relies on this pen too: its plain rectangle would otherwise get an
    // outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(GetFont(wxAUI_DOCKART_CAPTION_FONT));

    wxRect background = rect;
    background.height += 1;
    if (hovered)
        DrawCaptionHoverBackground(dc, background, active);
    else
        DrawCaptionBackground(dc, background, active);

    dc.SetTextForeground(
        GetColour(active ? wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR : wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR));
    const wxBitmap* icon = icons ? (active ? icons->GetActiveIcon() : icons->GetIcon()) : nullptr;

    int textWidth = 0;
    int textHeight = 0;
    // A fixed sample with tall and hanging letters keeps titles at the same height whatever their
    // own letters. In a 28-pixel caption with a text height of 16, the text starts 14 - 8 - 1 = 5
    // pixels down.
    dc.GetTextExtent("ABCDEFHXfgkj", &textWidth, &textHeight);
    const int textY = rect.y + rect.height / 2 - textHeight / 2 - 1;

    const int buttonSize = GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    wxRect clip = rect;
    // Leaves a right margin and room for each button the pane has: 200 pixels with two 14-pixel
    // buttons leave 167.
    clip.width -= 5;
    for (const bool has : {pane.HasCloseButton(), pane.HasPinButton(), pane.HasMaximizeButton()})
        if (has)
            clip.width -= buttonSize;
    dc.SetClippingRegion(clip);

    if (icon && icon->IsOk())
    {
        const wxString shown = wxAuiChopText(dc, text, clip.width - icon->GetWidth() - 3);
        // Centred in the slot: a 16-pixel icon starts 12 pixels in, so titles line up whatever the
        // icon width.
        dc.DrawBitmap(*icon, rect.x + (IconSlot - icon->GetWidth()) / 2, rect.y + (rect.height - icon->GetHeight()) / 2,
                      true);
        dc.DrawText(shown, rect.x + IconSlot, textY);
    }
    else
        dc.DrawText(wxAuiChopText(dc, text, clip.width), rect.x + 3, textY);
    // The same `dc` goes on to paint other parts, which this clip would cut off.
    dc.DestroyClippingRegion();
}

void OptionsAuiDocArt::DrawCaptionHoverBackground(wxDC& dc, const wxRect& rect, bool active)
{
    const int gradient = GetMetric(wxAUI_DOCKART_GRADIENT_TYPE);
    const wxColour start =
        GetColour(active ? wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR : wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR);
    // A closed caption runs from grey 231 to 243 under the mouse.
    const wxColour end = active ? GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR) : HoverInactiveEnd;
    if (gradient == wxAUI_GRADIENT_NONE)
    {
        dc.SetBrush(wxBrush(active ? start : HoverInactiveEnd));
        dc.DrawRectangle(rect);
        return;
    }
    dc.GradientFillLinear(rect, start, end, gradient == wxAUI_GRADIENT_VERTICAL ? wxSOUTH : wxEAST);
}

} // namespace Dravnel::UI::Controls
