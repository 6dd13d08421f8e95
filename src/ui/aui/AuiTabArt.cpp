#include "ui/aui/AuiTabArt.h"

#include "ui/aui/wxAuiChopText.h"

#include <wx/aui/auibook.h>
#include <wx/dc.h>

namespace Dravnel::UI
{

wxAuiTabArt* AuiTabArt::Clone() { return new AuiTabArt(*this); }

void AuiTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                        int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent)
{
    wxAuiGenericTabArt::DrawTab(dc, wnd, page, inRect, closeButtonState, outTabRect, outButtonRect, xExtent);
    if (page.caption.empty() || !wnd)
        return;
    // The generic art of wx 3.2 chooses the title colour itself, after any colour set on
    // the context: the title is drawn again over its own, in the program's colour, at the
    // place and with the font and cut that the generic art uses.
    const wxRect tab = *outTabRect;
    dc.SetFont(page.active ? m_selectedFont : m_normalFont);
    int textWidth = 0;
    int textHeight = 0;
    dc.GetTextExtent("ABCDEFXj", &textWidth, &textHeight);
    int textX = tab.x + wnd->FromDIP(8);
    if (page.bitmap.IsOk())
        textX += page.bitmap.GetPreferredLogicalSizeFor(wnd).x + wnd->FromDIP(3);
    const int closeWidth =
        closeButtonState != wxAUI_BUTTON_STATE_HIDDEN ? m_activeCloseBmp.GetPreferredLogicalSizeFor(wnd).x : 0;
    const wxString title = Controls::wxAuiChopText(dc, page.caption, tab.width - (textX - tab.x) - closeWidth);
    // The generic art's drawn tab starts 2 pixels below the tab rectangle and is 6 lower.
    const int textY = tab.y + 2 + (tab.height - 6) / 2 - textHeight / 2 - 1;
    dc.SetTextForeground(page.active ? wxColour(69, 90, 112) : wxColour(143, 149, 155));
    wxDCClipper clip(dc, tab);
    dc.DrawText(title, textX, textY);
}

} // namespace Dravnel::UI
