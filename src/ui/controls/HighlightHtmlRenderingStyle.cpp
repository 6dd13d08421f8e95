/*
 * Gives selected text the system's highlighted-text colour, ignoring the colour passed in, and
 * leaves the background colour as passed.
 */
#include "ui/controls/HighlightHtmlRenderingStyle.h"

#include <wx/settings.h>

namespace Dravnel::UI::Controls
{

wxColour HighlightHtmlRenderingStyle::GetSelectedTextColour(const wxColour&)
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
}

wxColour HighlightHtmlRenderingStyle::GetSelectedTextBgColour(const wxColour& clr) { return clr; }

} // namespace Dravnel::UI::Controls
