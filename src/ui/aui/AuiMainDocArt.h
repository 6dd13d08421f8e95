#pragma once

#include "ui/aui/ExtendedButtonStateHash.h"

#include <map>
// The whole library header: the dock art's own needs the pane type declared before it.
#include <wx/aui/aui.h>
#include <wx/bitmap.h>

namespace Dravnel::UI
{

/// The dock art of the program's docking manager: the program's colours, caption font and
/// sizes, a caption that can carry a picture and a page name, and the pictures of the
/// caption buttons (204..212) in their looks. It keeps its own copy of the buttons' states,
/// merged from every update and never cleared. Main thread only.
class AuiMainDocArt : public wxAuiDefaultDockArt
{
public:
    AuiMainDocArt();

    /// Draws one caption button; buttonState is the toolkit's (0 normal, 2 hover,
    /// 4 pressed). The toolkit's own close, maximise and pin buttons are drawn as the base
    /// does. Sets the pane's custom-button-1 flag while the button is enabled and clears
    /// it for a disabled one. Pressing any button un-toggles every button (bit 32) until the
    /// next update. Hovering an enabled button draws a box under it and sets the window's
    /// tool tip; every call first removes that tool tip.
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                        wxAuiPaneInfo& pane) override;
    /// Draws a pane caption: the caption background, a light inner edge on three sides, the
    /// pane's icon, then the caption picture and text (the art's text when set, else the
    /// given one), cut with "..." so that it never runs under the buttons.
    virtual void DrawCaption2(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                              wxAuiPaneInfo& pane);

    /// The picture (copied: senders lend it for the call only, and a page's saved captions
    /// move or go when it pops them; null for none) and the text of the caption.
    void UpdateCaption(wxBitmap* picture, const wxString& text);
    const wxString& GetCaptionText() const { return m_captionText; }
    const wxBitmap& GetCaptionPicture() const { return m_captionPicture; }
    /// Copies every entry of the map into the art's states; other ids keep theirs.
    void UpdateExtendedButtonsState(const ExtendedButtonStateHash* states);
    const ExtendedButtonStateHash& GetExtendedButtonsState() const { return m_states; }

    int GetSeparatorSize() const { return 4; }
    /// The width of a button's slot in the caption: the separator size or the button size.
    int GetSlotWidth(int id);
    /// The pictures of the buttons (24 x 24).
    wxSize GetButtonPictureSize() const { return m_pictureSize; }

private:
    /// One button's pictures; a look the button does not have is invalid.
    struct Looks
    {
        wxBitmap normal;
        wxBitmap disabled;
        wxBitmap pressed;
        wxBitmap applied;
        wxBitmap pressedApplied;
    };

    wxBitmap ChoosePicture(int id, int state, int buttonState) const;

    std::map<int, Looks> m_pictures;
    wxBitmap m_captionPicture;
    wxString m_captionText;
    ExtendedButtonStateHash m_states;
    wxSize m_pictureSize;
};

} // namespace Dravnel::UI
