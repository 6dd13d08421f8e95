#pragma once

#include <wx/bitmap.h>
#include <wx/renderer.h>

namespace Dravnel::UI::Controls
{

/// The program's renderer, returned by the application as the native one: item
/// selection, check boxes, list headers, text-field borders and tree expanders in the
/// program's colours and pictures; everything else as the toolkit's default renderer
/// draws it. On GTK only generic and owner-drawn controls ask it; native widgets ignore
/// it. Main thread only.
class Renderer : public wxDelegateRendererNative
{
public:
    Renderer();

    /// A vertical gradient (239, 239, 247) to (222, 222, 231) with a (186, 191, 200)
    /// outline, whatever the flags; sets the window's colours. Draws no label; returns 0.
    int DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0,
                         wxHeaderSortIconType sortArrow = wxHDR_SORT_ICON_NONE,
                         wxHeaderButtonParams* params = nullptr) override;
    /// The expanded or collapsed triangle at the rectangle's top-left corner.
    void DrawTreeItemButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;
    /// One of the four 13 x 13 box pictures at the rectangle's top-left corner.
    void DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;
    wxSize GetCheckBoxSize(wxWindow* win, int flags = 0) override;
    /// No fill when not selected; (129, 152, 177) when focused, else (199, 206, 214); a
    /// focus rectangle for the current row of a focused list.
    void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;
    void DrawFocusRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;
    /// A (134, 134, 134) frame with the dc's current brush.
    void DrawTextCtrl(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;

private:
    /// The check-box pictures by [ticked][disabled], decoded at first use (they are drawn
    /// for every row of a list).
    const wxBitmap& CheckBoxPicture(bool ticked, bool disabled);

    wxBitmap m_checkBoxes[2][2];
};

} // namespace Dravnel::UI::Controls
