#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel
{

/// The program's entries among the desktop's autostart entries (a folder of ".desktop"
/// files, `$XDG_CONFIG_HOME/autostart`). An entry is the program's when the program its
/// "Exec" line starts is this executable, with the same data folder; entries that start
/// anything else are never touched. Main thread only.
class LoginItems
{
public:
    /// The entry file this class writes.
    static const char* const EntryName;

    /// `dataFolder`: the user data folder the program was started with through
    /// DRAVNEL_HOME, absolute; empty for the default one.
    LoginItems(const wxString& folder, const wxString& executable, const wxString& dataFolder = wxString());

    /// Writes the entry "dravnel.desktop" that starts the executable, through "env" with
    /// DRAVNEL_HOME set to the data folder when there is one, creating the folder; false,
    /// with an error line, when it cannot be written.
    bool Add() const;
    /// Removes every entry of the folder that starts the executable on the data folder;
    /// false, with an error line for each, when one could not be removed.
    bool RemoveAll() const;
    /// True when some entry of the folder starts the executable on the data folder.
    bool Exists() const;

    /// The program that an entry's "Exec" line starts, unquoted, past an "env" with its
    /// settings; empty when the file is no desktop entry or has no command.
    static wxString ProgramOf(const wxString& entryFile);
    /// The DRAVNEL_HOME that an entry's "Exec" line sets through "env"; empty when it sets
    /// none.
    static wxString DataFolderOf(const wxString& entryFile);

private:
    std::vector<wxString> Matching() const;

    wxString m_folder;
    wxString m_executable;
    wxString m_dataFolder;
};

} // namespace Dravnel
