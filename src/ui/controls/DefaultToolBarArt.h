#pragma once

#include "ui/controls/ToolBarArt.h"

#include <wx/bitmap.h>
#include <wx/pen.h>

namespace Dravnel::UI::Controls
{

/// The toolbar's look: a blue-grey gradient with a grey top line, buttons of one fixed
/// size painted as their outlines with translucent fills per state, grey separators, a
/// dotted gripper and an overflow glyph.
class DefaultToolBarArt : public ToolBarArt
{
public:
    DefaultToolBarArt();

    /// A new art with the constructor's values, not a copy of the current settings.
    ToolBarArt* Clone() override;
    void SetFlags(unsigned int flags) override { m_flags = flags; }
    unsigned int GetFlags() override { return m_flags; }
    void SetFont(const wxFont& font) override { m_font = font; }
    wxFont GetFont() override { return m_font; }
    void SetTextOrientation(int orientation) override { m_textOrientation = orientation; }
    int GetTextOrientation() override { return m_textOrientation; }
    void SetButtonSize(const wxSize& size) override { m_buttonSize = size; }

    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawLabel(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) override;
    void DrawButton(wxGCDC& dc, wxWindow* wnd, ToolBarItem& item, const wxRect& rect) override;
    void DrawDropDownButton(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) override;
    void DrawControlLabel(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) override;
    void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawGripper(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawOverflowButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, int state) override;

    wxSize GetLabelSize(wxDC& dc, wxWindow* wnd, const ToolBarItem& item) override;
    wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const ToolBarItem& item) override;
    int GetElementSize(int elementId) override;
    void SetElementSize(int elementId, int size) override;

    int ShowDropDown(wxWindow* wnd, const ToolBarItemArray& items) override;

private:
    /// Height of the sample "ABCDHgj" and width of the label, both 0 without labels.
    void MeasureText(wxDC& dc, const ToolBarItem& item, int& textWidth, int& textHeight);
    void DrawItemLabel(wxDC& dc, const ToolBarItem& item, int textX, int textY);
    /// Picture and label positions: the picture centred in pictureRect for labels at the
    /// bottom, the label in the whole rect.
    void PlacePicture(const wxRect& pictureRect, const wxRect& rect, const wxSize& bmp, const wxSize& text,
                      wxPoint& bmpPos, wxPoint& textPos) const;

    wxBitmap m_buttonDropDownBmp;
    wxBitmap m_disabledButtonDropDownBmp;
    wxBitmap m_overflowBmp;
    wxColour m_baseColour;
    wxColour m_highlightColour;
    wxFont m_font;
    unsigned int m_flags = 0;
    int m_textOrientation = ToolBarTextBottom;
    wxPen m_gripperPen1;
    wxPen m_gripperPen2;
    wxPen m_gripperPen3;
    int m_separatorSize = 7;
    int m_gripperSize = 7;
    int m_overflowSize = 16;
    wxSize m_buttonSize = wxSize(0, 0);
};

} // namespace Dravnel::UI::Controls
