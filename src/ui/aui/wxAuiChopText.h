#pragma once

#include <wx/string.h>

class wxDC;

namespace Dravnel::UI::Controls
{

/// The text as it fits into maxWidth pixels in the dc's font: whole when it fits, else its
/// longest beginning that still fits with "..." after it ("..." alone when none does).
wxString wxAuiChopText(wxDC& dc, const wxString& text, int maxWidth);

} // namespace Dravnel::UI::Controls
