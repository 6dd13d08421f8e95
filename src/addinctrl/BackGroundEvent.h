#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>

class wxDC;
class wxWindow;

/// The request by which a control asks its ancestors for the background picture it is
/// drawn over. Sent to the parent's handler; as a command event it climbs until a window
/// answers with SetBitmap (and does not skip). The bitmap belongs to the answering window
/// and is valid only while the asker paints: an asker never keeps the pointer.
class wxBackGroundEvent : public wxNotifyEvent
{
public:
    explicit wxBackGroundEvent(wxEventType eventType = wxEVT_NULL, int id = 0);
    wxBackGroundEvent(const wxBackGroundEvent& other) = default;

    wxEvent* Clone() const override { return new wxBackGroundEvent(*this); }

    void SetBitmap(wxBitmap* bitmap) { m_bitmap = bitmap; }

    /// The answer, not owned; null when no ancestor answered.
    wxBitmap* m_bitmap = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxBackGroundEvent);
};

wxDECLARE_EVENT(wxEVT_BACKGROUND_GET, wxBackGroundEvent);
typedef void (wxEvtHandler::*wxBackGroundEventFunction)(wxBackGroundEvent&);

namespace Dravnel::UI::Controls
{

/// Asks the window's ancestors for their background; null without a parent or an answer.
wxBitmap* RequestBackground(wxWindow* window);

/// The part of the parent's background under the window: the window's rectangle in its
/// parent's client coordinates, cut at the bitmap's edges. `offset` is where the piece goes
/// in the window's client area (positive where the window sticks out left or above).
/// False when there is no answer or nothing of the bitmap lies under the window.
bool GetBackgroundPiece(wxWindow* window, wxBitmap& piece, wxPoint& offset);

/// Draws the piece of the parent's background under the window, without a mask; false
/// when there was none.
bool DrawBackgroundPiece(wxWindow* window, wxDC& dc);

/// Makes `into` the parent's background as the window's children see it: a bitmap of the
/// window's client size with the parent's picture drawn shifted by the window's position.
/// False (and `into` unchanged) when the parent has no background to give.
bool ComposeParentBackground(wxWindow* window, wxBitmap& into);

} // namespace Dravnel::UI::Controls

/// Event-table entry for the background request.
#define EVT_BACKGROUND_GET_HANDLER(func)                                                                               \
    wx__DECLARE_EVT0(wxEVT_BACKGROUND_GET, wxEVENT_HANDLER_CAST(wxBackGroundEventFunction, func))
