#pragma once

#include <glib.h>
#include <wx/string.h>

namespace Dravnel
{

/// The text of a GLib error ("unknown error" without one); frees the error.
wxString TakeMessage(GError* error);

} // namespace Dravnel
