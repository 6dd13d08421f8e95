#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The text as HTML character data or as a quoted attribute value (single or double
/// quotes): "&", "<", ">", '"' and "'" become character references, everything else is
/// kept. The one escaping of the program for texts from the sites and for paths put into
/// the pages it builds. Any thread.
wxString EscapeHtml(const wxString& text);

} // namespace Dravnel::Core
