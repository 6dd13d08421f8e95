#pragma once

#include <wx/html/htmlcell.h>

class wxBitmap;

namespace Dravnel::UI::Controls
{

/// Five stars for a rating counted in half stars (the "RATING" tag): full stars, at most one
/// half star, then empty ones.
class HtmlRatingImageCell : public wxHtmlCell
{
public:
    /// The star pictures are not owned; `align` is a wxHTML_ALIGN_ value.
    HtmlRatingImageCell(wxHtmlWindowInterface* window, wxBitmap* empty, int value, int align);

    void SetBitmapHalf(wxBitmap* half) { m_half = half; }
    void SetBitmapFull(wxBitmap* full) { m_full = full; }
    int GetValue() const { return m_value; }

    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

private:
    wxBitmap* m_empty;          // not owned
    wxBitmap* m_half = nullptr; // not owned
    wxBitmap* m_full = nullptr; // not owned
    int m_starWidth;
    int m_starHeight;
    int m_starCount = 5;
    int m_value;
    wxHtmlWindowInterface* m_windowInterface; // not owned

    wxDECLARE_ABSTRACT_CLASS(HtmlRatingImageCell);
};

} // namespace Dravnel::UI::Controls
