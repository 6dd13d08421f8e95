#pragma once

#include "ui/controls/HtmlButtonCell.h"

#include <wx/anybutton.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

class wxGCDC;

namespace Dravnel::UI::Controls
{

/// A text button of an HTML page (the "BUTTON" tag): a rounded, shaded face with a bold
/// label, pre-drawn in its three looks when made, so that hover and press only draw a
/// bitmap. A click reports its id.
class HtmlButtonLabelCell : public HtmlButtonCell
{
public:
    /// `label` may mark a mnemonic with "&" ("&&" is a plain ampersand). The button is
    /// `width` wide, or the label's width + 15 when the label is wider; `background` fills
    /// the bitmaps around the face (white when not valid). Without a window (printing)
    /// the label is measured on a memory context.
    HtmlButtonLabelCell(wxHtmlWindowInterface* window, const wxString& label, int id, wxColour background, int width,
                        int align);

    int GetId() const { return m_id; }
    /// The label without its mnemonic markers.
    const wxString& GetLabel() const { return m_label; }
    /// Position of the mnemonic letter in the label, or -1.
    int GetAccelIndex() const { return m_accelIndex; }
    /// The pre-drawn face of a look.
    const wxBitmap& GetLookBitmap(Look look) const;
    /// The face colour (239, 239, 247).
    wxColour GetBackgroundColour() const;

    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;
    void DrawRestore(wxDC& dc, int x, int y) override;
    void DrawHover(wxDC& dc, int x, int y) override;
    void DrawPressed(wxDC& dc, int x, int y) override;

    /// The face of a look: a rounded rectangle with a vertical gradient; other states draw
    /// nothing.
    void DoDrawButtonBorder(wxGCDC& dc, const wxRect& rect, wxAnyButtonBase::State state);
    /// The label centred in the rectangle, its mnemonic underlined.
    void DoDrawButtonLabel(wxGCDC& dc, const wxRect& rect);

    /// The label font: 12 point Swiss bold.
    static wxFont GetLabelFont();

private:
    wxBitmap DrawLook(const wxColour& background, wxAnyButtonBase::State state);
    /// Sets the look and draws its face at once.
    void ShowLook(wxDC& dc, int x, int y, Look look);

    int m_accelIndex;
    wxString m_label;
    int m_id;
    wxBitmap m_hoverBitmap;
    wxBitmap m_pressedBitmap;
    wxBitmap m_normalBitmap;

    wxDECLARE_ABSTRACT_CLASS(HtmlButtonLabelCell);
};

} // namespace Dravnel::UI::Controls
