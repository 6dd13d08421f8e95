/*
 * Turns a GLib error into a wxString, copying the text before the error that owns it is freed.
 */
#include "appextends/GLibError.h"

#include <glib.h>

namespace Dravnel
{

wxString TakeMessage(GError* error)
{
    const wxString message = error ? wxString::FromUTF8(error->message) : wxString("unknown error");
    if (error)
        g_error_free(error);
    return message;
}

} // namespace Dravnel
