#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel
{

/// The program's entries among the desktop's autostart entries (a folder of ".desktop"
/// files, `$XDG_CONFIG_HOME/autostart`). An entry is the program's when the program its
/// "Exec" line starts is this executable; entries that start anything else are never
/// touched. Main thread only.
class LoginItems
{
public:
    /// The entry file this class writes.
    static const char* const EntryName;

    LoginItems(const wxString& folder, const wxString& executable);

    /// Writes the entry "dravnel.desktop" that starts the executable, creating the folder;
    /// false, with an error line, when it cannot be written.
    bool Add() const;
    /// Removes every entry of the folder that starts the executable; false, with an error
    /// line for each, when one could not be removed.
    bool RemoveAll() const;
    /// True when some entry of the folder starts the executable.
    bool Exists() const;

    /// The program that an entry's "Exec" line starts, unquoted; empty when the file is no
    /// desktop entry or has no command.
    static wxString ProgramOf(const wxString& entryFile);

private:
    std::vector<wxString> Matching() const;

    wxString m_folder;
    wxString m_executable;
};

} // namespace Dravnel
