#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

namespace Dravnel::UI::Controls
{

/// A row of stars that sets a whole-number rating with the mouse or the arrow keys, drawn
/// over the piece of the ancestor's background. It sends no event: the owner reads
/// GetValue. Main thread only.
class RatingCtrl : public wxControl
{
public:
    /// Prepares the pictures and handlers; Create makes the window.
    RatingCtrl();
    ~RatingCtrl() override = default;

    /// Stores the range and the value (unchecked) and sets the hand cursor.
    bool Create(wxWindow* parent, int id, int value, int minimum, int maximum, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE, const wxString& name = "RatingCtrl");

    /// Index modulo 3: 0 the empty star (which sets the star width), 1 the full star; any
    /// other remainder changes nothing. No repaint.
    void SetStarImage(wxBitmap picture, int index);
    int GetValue() const { return m_value; }
    /// Stores the value when it lies in minimum..maximum; no repaint, no event.
    void SetValue(int value);

    /// The value a click at client x gives.
    int ValueAt(int x) const;

protected:
    void Init();
    wxSize DoGetBestSize() const override;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);

private:
    wxBitmap m_emptyStar;
    wxBitmap m_fullStar;
    int m_starWidth = 0;
    int m_value = 0;
    /// The value under the mouse when the tooltip was last set.
    int m_hoverValue = 0;
    int m_minimum = 0;
    int m_maximum = 0;

    wxDECLARE_DYNAMIC_CLASS(RatingCtrl);
};

} // namespace Dravnel::UI::Controls
