#pragma once

#include "ui/aui/ExtendedButtonStateHash.h"

#include <wx/panel.h>

class wxAuiManagerEvent;
class wxBackGroundEvent;

namespace Dravnel::UI
{

/// The base of every screen shown in the central pane: it reports which caption buttons
/// it wants and in which state, may carry a header placed above it, and turns a click on
/// a caption button into an event for itself. Its static handlers let any panel look
/// transparent over its parent. Main thread only.
class IScreen : public wxPanel
{
public:
    IScreen() = default;

    /// Writes a state for each caption button the screen shows; an id left out gets no
    /// button.
    virtual void FillButtonsState(ExtendedButtonStateHash& states) = 0;
    /// The header window above the screen (owned by the screen's window tree); none by default.
    virtual wxWindow* GetHeader() { return nullptr; }
    virtual bool IsHeaderVisible() { return false; }

    /// A click on an enabled caption button: Close (212) becomes a queued Cancel command
    /// of this screen; any other button a queued copy of the event. Both go to the
    /// screen's current event handler, after the click handling has returned.
    void OnAuiEvent(wxAuiManagerEvent& event);

    /// Background handlers for a panel that must look transparent over its parent; bound
    /// on that panel without a sink, so that the event's object is the panel. OnPaint and
    /// OnEraseBackgroundImplemented draw the piece of the parent's background under the
    /// panel; OnEraseBackground suppresses erasing; OnGetBack answers a child's request with
    /// the parent's background shifted to the panel's client area (one shared bitmap, valid
    /// until the next request) or skips it when the parent has none.
    static void OnPaint(wxPaintEvent& event);
    static void OnEraseBackground(wxEraseEvent& event);
    static void OnEraseBackgroundImplemented(wxEraseEvent& event);
    static void OnGetBack(wxBackGroundEvent& event);
    /// Frees the shared bitmap of OnGetBack (at exit).
    static void FreeSharedBackground();
};

} // namespace Dravnel::UI
