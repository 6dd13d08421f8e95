#include "appextends/LoginItems.h"

#include "appextends/GLibError.h"

#include <glib.h>
#include <memory>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel
{

namespace
{

const char* const EntryGroup = "Desktop Entry";

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

KeyFile NewKeyFile() { return KeyFile(g_key_file_new(), g_key_file_free); }

/// The "Exec" value that starts the executable, quoted as desktop entries quote: the
/// whole path in double quotes, with '"', '`', '$' and '\' escaped, and '%' doubled so
/// that no part of a path is read as a field code.
wxString ExecValue(const wxString& executable)
{
    wxString quoted = "\"";
    for (const wxUniChar c : executable)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

} // namespace

const char* const LoginItems::EntryName = "dravnel.desktop";

LoginItems::LoginItems(const wxString& folder, const wxString& executable) : m_folder(folder), m_executable(executable)
{
}

bool LoginItems::Add() const
{
    if (!wxFileName::Mkdir(m_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        wxLogError("The autostart folder \"%s\" cannot be created.", m_folder);
        return false;
    }
    KeyFile entry = NewKeyFile();
    g_key_file_set_string(entry.get(), EntryGroup, "Type", "Application");
    g_key_file_set_string(entry.get(), EntryGroup, "Name", "Dravnel");
    g_key_file_set_string(entry.get(), EntryGroup, "Exec", ExecValue(m_executable).utf8_str());
    const wxString path = wxFileName(m_folder, EntryName).GetFullPath();
    GError* error = nullptr;
    if (!g_key_file_save_to_file(entry.get(), path.fn_str(), &error))
    {
        wxLogError("The autostart entry \"%s\" cannot be written: %s", path, TakeMessage(error));
        return false;
    }
    return true;
}

bool LoginItems::RemoveAll() const
{
    bool removed = true;
    for (const wxString& path : Matching())
    {
        if (!wxRemoveFile(path))
        {
            wxLogError("The autostart entry \"%s\" cannot be removed.", path);
            removed = false;
        }
    }
    return removed;
}

bool LoginItems::Exists() const { return !Matching().empty(); }

std::vector<wxString> LoginItems::Matching() const
{
    std::vector<wxString> paths;
    if (!wxDir::Exists(m_folder))
        return paths;
    wxDir dir(m_folder);
    wxString name;
    for (bool found = dir.GetFirst(&name, "*.desktop", wxDIR_FILES); found; found = dir.GetNext(&name))
    {
        const wxString path = wxFileName(m_folder, name).GetFullPath();
        if (ProgramOf(path) == m_executable)
            paths.push_back(path);
    }
    return paths;
}

wxString LoginItems::ProgramOf(const wxString& entryFile)
{
    KeyFile entry = NewKeyFile();
    if (!g_key_file_load_from_file(entry.get(), entryFile.fn_str(), G_KEY_FILE_NONE, nullptr))
        return wxString();
    std::unique_ptr<gchar, decltype(&g_free)> exec(g_key_file_get_string(entry.get(), EntryGroup, "Exec", nullptr),
                                                   g_free);
    if (!exec)
        return wxString();
    // Desktop entries quote their arguments like the shell's double quotes.
    gint count = 0;
    gchar** arguments = nullptr;
    if (!g_shell_parse_argv(exec.get(), &count, &arguments, nullptr))
        return wxString();
    wxString program = wxString::FromUTF8(arguments[0]);
    g_strfreev(arguments);
    program.Replace("%%", "%");
    return program;
}

} // namespace Dravnel
