/*
 * Shortens a text to a pixel width by measuring it again with one more character each time.
 */
#include "ui/aui/wxAuiChopText.h"

#include <wx/dc.h>

namespace Dravnel::UI::Controls
{

wxString wxAuiChopText(wxDC& dc, const wxString& text, int maxWidth)
{
    if (dc.GetTextExtent(text).x <= maxWidth)
        return text;
    const wxString ellipsis = "...";
    size_t length = 0;
    while (length < text.length() && dc.GetTextExtent(text.Left(length + 1) + ellipsis).x <= maxWidth)
        ++length;
    // With length 0 the dots alone may still be wider than maxWidth.
    return text.Left(length) + ellipsis;
}

} // namespace Dravnel::UI::Controls
