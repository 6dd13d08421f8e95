#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The program's folders, read once. The resources folder is the folder that holds the
/// read-only "rc" folder: next to the executable when installed, else the source tree when
/// run from the build. Everything the program writes goes to the user data folder instead.
/// Paths have no trailing separator.
class StandardPaths
{
public:
    /// The single instance; the first call (on the main thread) reads the paths. Deleting
    /// it forgets it.
    static StandardPaths* GetInstance();

    /// Reads the paths and creates the user data folder when it is missing.
    StandardPaths();
    ~StandardPaths();
    StandardPaths(const StandardPaths&) = delete;
    StandardPaths& operator=(const StandardPaths&) = delete;

    wxString GetResourcesDir() const { return m_resourcesDir; }
    wxString GetExecutablePath() const { return m_executablePath; }
    /// Where the settings file, the database, photos, logs and caches live: $DRAVNEL_HOME,
    /// else $XDG_DATA_HOME/dravnel, else ~/.local/share/dravnel.
    wxString GetUserDataDir() const { return m_userDataDir; }

    /// The first of the two folders that holds an "rc" folder; the executable's folder,
    /// with a warning, when neither does.
    static wxString FindResourcesDir(const wxString& executableDir, const wxString& sourceDir);
    /// The user data folder named by the environment; does not create it.
    static wxString FindUserDataDir();

private:
    wxString m_resourcesDir;
    wxString m_executablePath;
    wxString m_userDataDir;
};

} // namespace Dravnel::Core
