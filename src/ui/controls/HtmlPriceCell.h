#pragma once

#include <wx/colour.h>
#include <wx/html/htmlcell.h>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The price label of an offer page (the "PRICE" tag): the text on a paper panel of the
/// shared picture set, 114 x 31 or, long, 145 x 31. Not a button. Main thread only.
class HtmlPriceCell : public wxHtmlCell
{
public:
    /// `window` is not owned and may be null; an invalid `labelColour` draws the text in the
    /// context's current text colour.
    HtmlPriceCell(wxHtmlWindowInterface* window, const wxString& label, wxColour labelColour, bool isLong);
    /// Waits up to about 55 ms for a running `Draw` to end.
    ~HtmlPriceCell() override;

    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

    const wxString& GetLabel() const { return m_label; }
    const wxColour& GetLabelColour() const { return m_labelColour; }
    bool IsLong() const { return m_long; }

private:
    wxHtmlWindowInterface* m_windowInterface; // not owned
    wxString m_label;
    wxColour m_labelColour;
    bool m_drawing = false;
    bool m_long;

    wxDECLARE_ABSTRACT_CLASS(HtmlPriceCell);
};

} // namespace Dravnel::UI::Controls
