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

wxString PrintFileFolder::FileName(const wxString& title)
{
    wxString name;
    for (wxUniChar c : title)
    {
        if (c == '/')
            c = '-';
        else if (c < 0x20 || wxIsspace(c))
            c = ' ';
        if (c != ' ' || (!name.empty() && !name.EndsWith(" ")))
            name += c;
    }
    name.Trim(true);
    return name.empty() ? wxString("Dravnel") : name;
}

void PrintFileFolder::Apply(wxPrintData& data, const wxString& title)
{
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
    if (!settings)
        return;
    // A file chosen in the print dialog comes back as the output address, which GTK would
    // offer again whatever is printed next: its folder stays, the name follows the offer.
    // GTK takes the folder as a path and builds the address from it and the name.
    wxString folder;
    if (const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI))
        if (gchar* path = g_filename_from_uri(uri, nullptr, nullptr))
        {
            folder = wxFileName(wxString(path, wxConvFile)).GetPath();
            g_free(path);
        }
    if (folder.empty() || !wxFileName::DirExists(folder))
        folder = Get();
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, folder.fn_str());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, FileName(title).utf8_str());
}

} // namespace Dravnel::UI
