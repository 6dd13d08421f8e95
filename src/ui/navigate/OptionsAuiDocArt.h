#pragma once

#include <wx/aui/aui.h>

namespace Dravnel::UI
{
class ITreeBitmap;
}

namespace Dravnel::UI::Controls
{

/// The look of the navigator's captions: blue gradient when open, light grey when closed,
/// a lighter end under the mouse, the page's icon in a 40-pixel slot and the title cut with
/// "..." to fit.
class OptionsAuiDocArt : public wxAuiDefaultDockArt
{
public:
    OptionsAuiDocArt();

    /// Paints one caption; `icons` may be null. The hover state is the manager's.
    virtual void DrawCaption2(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane,
                              ITreeBitmap* icons, bool hovered);
    /// The caption background under the mouse.
    void DrawCaptionHoverBackground(wxDC& dc, const wxRect& rect, bool active);
};

} // namespace Dravnel::UI::Controls
