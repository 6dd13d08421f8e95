/*
 * Draws the buttons of a tab row and works out one fixed tab width from the room they leave.
 * SetSizingInfo takes the indent and the button widths off the row's width and hands the rest to
 * FixedTabWidth; DrawButton chooses a picture by button id and state, places it and reports its
 * rectangle. The maximised flag lies behind a shared pointer, so setting it on one art changes the
 * picture its clones draw next.
 */
#include "ui/aui/AuiBookTabArt.h"

#include "ui/artwork/Artwork.h"

#include <algorithm>
#include <wx/aui/auibook.h>
#include <wx/dc.h>

namespace Dravnel::UI
{
namespace
{

wxBitmap ButtonBitmap(const wxBitmapBundle& bundle, wxWindow* wnd)
{
    // Without a window there is no scale factor to go by, so the bundle's default size is taken.
    return wnd ? bundle.GetBitmapFor(wnd) : bundle.GetBitmap(wxDefaultSize);
}

int ButtonWidth(const wxBitmapBundle& bundle, wxWindow* wnd)
{
    return wnd ? bundle.GetPreferredLogicalSizeFor(wnd).x : bundle.GetDefaultSize().x;
}

} // namespace

AuiBookTabArt::AuiBookTabArt() : m_maximized(std::make_shared<bool>(false))
{
    auto pictures = std::make_shared<Pictures>();
    for (int look = 0; look < 3; ++look)
    {
        pictures->restore[look] = Artwork::GetBitmap("AuiBookTabArt", wxString::Format("btn_restore_%02d", look));
        pictures->minimize[look] = Artwork::GetBitmap("AuiBookTabArt", wxString::Format("btn_minimize_%02d", look));
    }
    m_pictures = pictures;
}

// The implicit copy constructor copies the shared pointers, not what they point to. The caller
// owns the new object.
wxAuiTabArt* AuiBookTabArt::Clone() { return new AuiBookTabArt(*this); }

int AuiBookTabArt::FixedTabWidth(int availableWidth, size_t tabCount)
{
    // With 600 pixels and 2 tabs the share of 300 is cut to 220. With 180 pixels and 3 tabs the
    // share of 60 is raised to 100, then cut to 90, so the half-width limit beats the minimum. The
    // cast keeps the division signed, since the width can be negative in a very narrow row.
    int width = 100;
    if (tabCount > 0)
        width = availableWidth / static_cast<int>(tabCount);
    width = std::max(width, 100);
    width = std::min(width, availableWidth / 2);
    return std::min(width, 220);
}

void AuiBookTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* wnd)
{
    int available = tabCtrlSize.x - GetIndentSize() - 4;
    if (m_flags & wxAUI_NB_CLOSE_BUTTON)
        available -= ButtonWidth(m_activeCloseBmp, wnd);
    if (m_flags & wxAUI_NB_WINDOWLIST_BUTTON)
        available -= ButtonWidth(m_activeWindowListBmp, wnd);
    // The normal restore picture's width is reserved in both states, so the tabs keep their width
    // when the flag changes; 28 is used when that picture did not load.
    if (m_flags & MaximizeButtonStyle)
        available -= m_pictures->restore[0].IsOk() ? m_pictures->restore[0].GetWidth() : 28;
    m_fixedTabWidth = FixedTabWidth(available, tabCount);
    m_tabCtrlHeight = tabCtrlSize.y;
}

void AuiBookTabArt::DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                               int orientation, wxRect* outRect)
{
    const bool disabled = (buttonState & wxAUI_BUTTON_STATE_DISABLED) != 0;
    wxBitmap picture;
    switch (bitmapId)
    {
    case wxAUI_BUTTON_CLOSE:
        picture = ButtonBitmap(disabled ? m_disabledCloseBmp : m_activeCloseBmp, wnd);
        break;
    case wxAUI_BUTTON_MAXIMIZE_RESTORE:
    {
        const wxBitmap* looks = *m_maximized ? m_pictures->minimize : m_pictures->restore;
        if (buttonState & wxAUI_BUTTON_STATE_HOVER)
            picture = looks[1];
        else if (buttonState & wxAUI_BUTTON_STATE_PRESSED)
            picture = looks[2];
        else
            picture = looks[0];
        break;
    }
    case wxAUI_BUTTON_WINDOWLIST:
        picture = ButtonBitmap(disabled ? m_disabledWindowListBmp : m_activeWindowListBmp, wnd);
        break;
    case wxAUI_BUTTON_LEFT:
        picture = ButtonBitmap(disabled ? m_disabledLeftBmp : m_activeLeftBmp, wnd);
        break;
    case wxAUI_BUTTON_RIGHT:
        picture = ButtonBitmap(disabled ? m_disabledRightBmp : m_activeRightBmp, wnd);
        break;
    default:
        break;
    }
    // An id without a case above, or a picture that did not load, draws nothing and leaves outRect
    // as the caller set it.
    if (!picture.IsOk())
        return;

    wxRect rect(wxPoint(0, 0), picture.GetSize());
    rect.x = orientation == wxLEFT ? inRect.x : inRect.x + inRect.width - picture.GetWidth();
    rect.y = (inRect.y + inRect.height) / 2 - picture.GetHeight() / 2;
    if (bitmapId == wxAUI_BUTTON_MAXIMIZE_RESTORE)
        rect.Offset(-5, -3);
    if (buttonState == wxAUI_BUTTON_STATE_PRESSED)
        rect.Offset(1, 1);
    // The reported rectangle includes the shifts above, so it matches what is on the screen.
    dc.DrawBitmap(picture, rect.x, rect.y, true);
    *outRect = rect;
}

} // namespace Dravnel::UI
