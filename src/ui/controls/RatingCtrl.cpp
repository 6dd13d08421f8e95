/*
 * Shows a whole-number rating as a row of equally wide stars and changes it by click or arrow key.
 * Create must follow the constructor, which only loads pictures and binds handlers. Mouse
 * positions pass through ValueAt, and both mouse and keys store through SetValue, which refuses
 * values outside the range; the handlers then repaint, as SetValue does not. The width of the
 * empty star is the unit for drawing, hit testing and the best size alike.
 */
#include "ui/controls/RatingCtrl.h"

#include "addinctrl/BackGroundEvent.h"
#include "ui/artwork/Artwork.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(RatingCtrl, wxControl);

RatingCtrl::RatingCtrl() { Init(); }

void RatingCtrl::Init()
{
    m_emptyStar = Artwork::GetBitmap("RatingCtrl", "star_empty");
    m_fullStar = Artwork::GetBitmap("RatingCtrl", "star_full");
    m_starWidth = m_emptyStar.IsOk() ? m_emptyStar.GetWidth() : 14;
    Bind(wxEVT_PAINT, &RatingCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &RatingCtrl::OnEraseBackground, this);
    Bind(wxEVT_SET_FOCUS, &RatingCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &RatingCtrl::OnFocus, this);
    Bind(wxEVT_CHAR, &RatingCtrl::OnKey, this);
    Bind(wxEVT_LEFT_DOWN, &RatingCtrl::OnMouseLeftDown, this);
    // A quick second click arrives as a double click instead of a button press, so it is bound too
    // and no click is lost.
    Bind(wxEVT_LEFT_DCLICK, &RatingCtrl::OnMouseLeftDown, this);
    Bind(wxEVT_MOTION, &RatingCtrl::OnMouseMove, this);
}

bool RatingCtrl::Create(wxWindow* parent, int id, int value, int minimum, int maximum, const wxPoint& pos,
                        const wxSize& size, long style, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name))
        return false;
    // The range has to be stored before SetInitialSize, which may ask DoGetBestSize for a width
    // computed from the maximum: 5 stars of 14 pixels need 70.
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
    m_hoverValue = value;
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetInitialSize(size);
    return true;
}

void RatingCtrl::SetStarImage(wxBitmap picture, int index)
{
    switch (index % 3)
    {
    case 0:
        m_emptyStar = picture;
        m_starWidth = picture.GetWidth();
        InvalidateBestSize();
        break;
    case 1:
        m_fullStar = picture;
        break;
    default:
        break;
    }
}

void RatingCtrl::SetValue(int value)
{
    if (value >= m_minimum && value <= m_maximum)
        m_value = value;
}

int RatingCtrl::ValueAt(int x) const
{
    if (m_starWidth <= 0)
        return 0;
    // With 14-pixel stars, x from 0 to 7 gives 0, 8 to 13 gives 1 and 14 to 27 gives 2. The left
    // half of the first star is thus the way to choose 0. The result is not limited to the range.
    return x / m_starWidth + (x > m_starWidth / 2 ? 1 : 0);
}

wxSize RatingCtrl::DoGetBestSize() const
{
    return wxSize(m_starWidth * m_maximum, m_emptyStar.IsOk() ? m_emptyStar.GetHeight() : 0);
}

void RatingCtrl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    DrawBackgroundPiece(this, dc);
    // With a range of 0 to 5 and a value of 3, full stars go to positions 0, 1 and 2 and empty
    // ones to 3 and 4; the second loop carries on where the first stopped.
    int i = m_minimum;
    for (; i < m_value; ++i)
        dc.DrawBitmap(m_fullStar, i * m_starWidth, 0, true);
    for (; i < m_maximum; ++i)
        dc.DrawBitmap(m_emptyStar, i * m_starWidth, 0, true);
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(GetClientSize()), 0);
}

// Handling the event without skipping it suppresses the default erase, which would flicker before
// OnPaint covers the area.
void RatingCtrl::OnEraseBackground(wxEraseEvent&) {}

void RatingCtrl::OnFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void RatingCtrl::OnKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_TAB:
        HandleAsNavigationKey(event);
        break;
    case WXK_RIGHT:
        // At the maximum the step is refused by SetValue, so the rating stays put and does not
        // wrap around.
        SetValue(m_value + 1);
        Refresh();
        break;
    case WXK_LEFT:
        SetValue(m_value - 1);
        Refresh();
        break;
    default:
        event.Skip();
    }
}

void RatingCtrl::OnMouseLeftDown(wxMouseEvent& event)
{
    SetValue(ValueAt(event.GetX()));
    Refresh();
    event.Skip();
}

void RatingCtrl::OnMouseMove(wxMouseEvent& event)
{
    const int value = ValueAt(event.GetX());
    if (value != m_hoverValue)
        SetToolTip(wxString::Format(_("!!!Change it - %d"), value));
    m_hoverValue = value;
}

} // namespace Dravnel::UI::Controls
