#pragma once

#include <wx/html/htmlcell.h>

namespace Dravnel::UI::Controls
{

/// The rendering style of highlighted search words: the text in the theme's highlighted-text
/// colour on the background the rendering state holds. It remembers the style it replaced.
class HighlightHtmlRenderingStyle : public wxHtmlRenderingStyle
{
public:
    wxColour GetSelectedTextColour(const wxColour& clr) override;
    /// The colour given, unchanged.
    wxColour GetSelectedTextBgColour(const wxColour& clr) override;

    /// The style in effect before this one was installed (not owned), or null.
    wxHtmlRenderingStyle* m_previous = nullptr;
};

} // namespace Dravnel::UI::Controls
