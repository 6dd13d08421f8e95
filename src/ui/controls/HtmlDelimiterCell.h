#pragma once

#include <wx/html/htmlcell.h>

class wxBitmap;

namespace Dravnel::UI::Controls
{

/// A dotted line across the width offered to it (the "DELIMITER" tag): whole tiles only.
class HtmlDelimiterCell : public wxHtmlCell
{
public:
    /// `tile` is not owned (the shared dotted-line picture); `align` is a wxHTML_ALIGN_ value.
    HtmlDelimiterCell(wxHtmlWindowInterface* window, wxBitmap* tile, int align);

    void Layout(int width) override;
    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

private:
    wxBitmap* m_bitmap; // not owned
    int m_bitmapWidth;
    int m_bitmapHeight;
    wxHtmlWindowInterface* m_windowInterface; // not owned

    wxDECLARE_ABSTRACT_CLASS(HtmlDelimiterCell);
};

} // namespace Dravnel::UI::Controls
