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

/// One argument of an "Exec" value, quoted as desktop entries quote: the whole text in
/// double quotes, with '"', '`', '$' and '\' escaped, and '%' doubled so that no part of a
/// path is read as a field code.
wxString Quoted(const wxString& argument)
{
    wxString quoted = "\"";
    for (const wxUniChar c : argument)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

const char* const DataFolderVariable = "DRAVNEL_HOME=";

/// The arguments of an entry's "Exec" line, unquoted, field codes' "%%" as "%"; empty when
/// the file is no desktop entry or has no command.
std::vector<wxString> CommandOf(const wxString& entryFile)
{
    std::vector<wxString> command;
    KeyFile entry = NewKeyFile();
    if (!g_key_file_load_from_file(entry.get(), entryFile.fn_str(), G_KEY_FILE_NONE, nullptr))
        return command;
    std::unique_ptr<gchar, decltype(&g_free)> exec(g_key_file_get_string(entry.get(), EntryGroup, "Exec", nullptr),
                                                   g_free);
    if (!exec)
        return command;
    // Desktop entries quote their arguments like the shell's double quotes.
    gint count = 0;
    gchar** arguments = nullptr;
    if (!g_shell_parse_argv(exec.get(), &count, &arguments, nullptr))
        return command;
    for (gint i = 0; i < count; ++i)
    {
        wxString argument = wxString::FromUTF8(arguments[i]);
        argument.Replace("%%", "%");
        command.push_back(argument);
    }
    g_strfreev(arguments);
    return command;
}

/// Where the program stands in a command: past "env" and its settings.
size_t ProgramIndex(const std::vector<wxString>& command)
{
    if (command.empty() || command[0] != "env")
        return 0;
    size_t index = 1;
    while (index < command.size() && command[index].Contains("="))
        ++index;
    return index;
}

} // namespace

const char* const LoginItems::EntryName = "dravnel.desktop";

LoginItems::LoginItems(const wxString& folder, const wxString& executable, const wxString& dataFolder)
    : m_folder(folder), m_executable(executable), m_dataFolder(dataFolder)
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
    // A program set up on a data folder of its own starts on it at login too.
    const wxString exec = m_dataFolder.empty()
                              ? Quoted(m_executable)
                              : "env " + Quoted(DataFolderVariable + m_dataFolder) + " " + Quoted(m_executable);
    g_key_file_set_string(entry.get(), EntryGroup, "Exec", exec.utf8_str());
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
        if (ProgramOf(path) == m_executable && DataFolderOf(path) == m_dataFolder)
            paths.push_back(path);
    }
    return paths;
}

wxString LoginItems::ProgramOf(const wxString& entryFile)
{
    const std::vector<wxString> command = CommandOf(entryFile);
    const size_t index = ProgramIndex(command);
    return index < command.size() ? command[index] : wxString();
}

wxString LoginItems::DataFolderOf(const wxString& entryFile)
{
    const std::vector<wxString> command = CommandOf(entryFile);
    const size_t program = ProgramIndex(command);
    for (size_t i = 1; i < program; ++i)
        if (command[i].StartsWith(DataFolderVariable))
            return command[i].Mid(wxStrlen(DataFolderVariable));
    return wxString();
}

} // namespace Dravnel
