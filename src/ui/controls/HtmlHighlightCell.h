#pragma once

#include "ui/controls/HighlightHtmlRenderingStyle.h"

#include <wx/html/htmlcell.h>

namespace Dravnel::UI::Controls
{

/// A switch of the "HIGHLIGHT" tag: the opening cell makes the words after it draw as
/// selected text on orange (250, 113, 0), the closing cell ("CLOSE") ends that. It has no
/// size; it acts on the rendering state of every drawing pass, visible or not.
class HtmlHighlightCell : public wxHtmlCell
{
public:
    explicit HtmlHighlightCell(bool close);

    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;
    void DrawInvisible(wxDC& dc, int x, int y, wxHtmlRenderingInfo& info) override;

    bool IsClose() const { return m_close; }

private:
    void Apply(wxHtmlRenderingInfo& info);

    bool m_close;
    HighlightHtmlRenderingStyle m_style;

    wxDECLARE_ABSTRACT_CLASS(HtmlHighlightCell);
};

} // namespace Dravnel::UI::Controls
