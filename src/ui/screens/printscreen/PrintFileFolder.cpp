#include "ui/screens/printscreen/PrintFileFolder.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

wxString PrintFileFolder::Get()
{
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    return wxFileName::DirExists(documents) ? documents : wxGetHomeDir();
}

void PrintFileFolder::Apply(wxPrintData& data)
{
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (!native || !native->GetPrintConfig())
        return;
    // GTK keeps the folder as a URI.
    gchar* uri = g_filename_to_uri(Get().fn_str(), nullptr, nullptr);
    if (!uri)
        return;
    gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_DIR, uri);
    g_free(uri);
}

} // namespace Dravnel::UI
