/*
 * Lets a window draw the part of its parent's picture that lies beneath it. The helpers start from
 * RequestBackground, which sends the event synchronously and hands back a borrowed bitmap. One
 * path cuts out a piece for painting, the other composes a client-sized picture for the window's
 * own children.
 */
#include "addinctrl/BackGroundEvent.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_BACKGROUND_GET, wxBackGroundEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxBackGroundEvent, wxNotifyEvent);

wxBackGroundEvent::wxBackGroundEvent(wxEventType eventType, int id) : wxNotifyEvent(eventType, id) {}

namespace Dravnel::UI::Controls
{

wxBitmap* RequestBackground(wxWindow* window)
{
    wxWindow* parent = window ? window->GetParent() : nullptr;
    if (!parent)
        return nullptr;
    wxBackGroundEvent event(wxEVT_BACKGROUND_GET, 0);
    event.SetEventObject(window);
    parent->GetEventHandler()->ProcessEvent(event);
    // An invalid bitmap counts as no answer, so callers may use a non-null result unchecked.
    return event.m_bitmap && event.m_bitmap->IsOk() ? event.m_bitmap : nullptr;
}

bool GetBackgroundPiece(wxWindow* window, wxBitmap& piece, wxPoint& offset)
{
    wxRect rect = window->GetRect();
    wxBitmap* background = RequestBackground(window);
    if (!background)
        return false;
    offset = wxPoint(0, 0);
    if (rect.y < 0)
    {
        // The offset must be taken before y is reset: a window at y -10 and 30 high gets offset
        // 10, height 20 and y 0.
        offset.y = -rect.y;
        rect.height += rect.y;
        rect.y = 0;
    }
    if (rect.x < 0)
    {
        offset.x = -rect.x;
        rect.width += rect.x;
        rect.x = 0;
    }
    if (rect.x + rect.width > background->GetWidth())
        rect.width = background->GetWidth() - rect.x;
    if (rect.y + rect.height > background->GetHeight())
        rect.height = background->GetHeight() - rect.y;
    // A window wholly outside the bitmap ends up with no size here, and GetSubBitmap needs a
    // non-empty rectangle.
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    piece = background->GetSubBitmap(rect);
    return piece.IsOk();
}

bool DrawBackgroundPiece(wxWindow* window, wxDC& dc)
{
    wxBitmap piece;
    wxPoint offset;
    if (!GetBackgroundPiece(window, piece, offset))
        return false;
    dc.DrawBitmap(piece, offset, false);
    return true;
}

bool ComposeParentBackground(wxWindow* window, wxBitmap& into)
{
    wxBitmap* parentBackground = RequestBackground(window);
    if (!parentBackground)
        return false;
    const wxSize client = window->GetClientSize();
    into = wxBitmap(std::max(client.x, 1), std::max(client.y, 1));
    wxMemoryDC dc(into);
    dc.Clear();
    // With the window at (30, 40), its pixel (5, 5) shows the parent's pixel (35, 45).
    dc.DrawBitmap(*parentBackground, -window->GetPosition().x, -window->GetPosition().y, false);
    return true;
}

} // namespace Dravnel::UI::Controls
