/*
 * Works out the program's folders once and keeps them in a shared instance. The constructor takes
 * the executable's path from wxWidgets and the data folder from the environment, then looks for
 * the resources and creates the data folder if needed. The two Find methods are static and can be
 * called without an instance.
 */
#include "data/StandardPaths.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

StandardPaths* s_instance = nullptr;

wxString WithoutTrailingSeparator(const wxString& path)
{
    wxString result = path;
    // Stopping at one character keeps the root "/" whole, while "/opt//" becomes "/opt".
    while (result.length() > 1 && wxFileName::IsPathSeparator(result.Last()))
        result.RemoveLast();
    return result;
}

bool HoldsRc(const wxString& dir)
{
    // With an empty folder name the test would look for "/rc" at the file system root.
    return !dir.empty() && wxFileName::DirExists(dir + wxFileName::GetPathSeparator() + "rc");
}

wxString NonEmptyEnv(const wxString& name)
{
    wxString value;
    // A variable that is unset and one that is set but empty both give an empty text, so callers
    // fall back in either case.
    if (!wxGetEnv(name, &value))
        return wxString();
    return value;
}

} // namespace

StandardPaths* StandardPaths::GetInstance()
{
    if (s_instance == nullptr)
        s_instance = new StandardPaths();
    return s_instance;
}

StandardPaths::StandardPaths()
    : m_executablePath(wxStandardPaths::Get().GetExecutablePath()), m_userDataDir(FindUserDataDir())
{
    // Assigned here because m_resourcesDir is declared before m_executablePath: in the initialiser
    // list it would be computed from a path not yet set.
    m_resourcesDir = FindResourcesDir(wxFileName(m_executablePath).GetPath(), DRAVNEL_SOURCE_DIR);
    // Missing parent folders are created too, and mode 0700 admits only the owner. A failure is
    // just logged, so the instance can name a folder that does not exist.
    if (!wxFileName::DirExists(m_userDataDir) && !wxFileName::Mkdir(m_userDataDir, 0700, wxPATH_MKDIR_FULL))
        wxLogError("Cannot create the data folder \"%s\"", m_userDataDir);
}

StandardPaths::~StandardPaths()
{
    // The constructor is public, so destroying a separately made object must leave the shared
    // instance registered.
    if (s_instance == this)
        s_instance = nullptr;
}

wxString StandardPaths::FindResourcesDir(const wxString& executableDir, const wxString& sourceDir)
{
    if (HoldsRc(executableDir))
        return WithoutTrailingSeparator(executableDir);
    if (HoldsRc(sourceDir))
        return WithoutTrailingSeparator(sourceDir);
    wxLogWarning("No \"rc\" folder next to \"%s\" nor in \"%s\"", executableDir, sourceDir);
    return WithoutTrailingSeparator(executableDir);
}

wxString StandardPaths::FindUserDataDir()
{
    const wxString home = NonEmptyEnv("DRAVNEL_HOME");
    if (!home.empty())
        return WithoutTrailingSeparator(home);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    wxString dataHome = NonEmptyEnv("XDG_DATA_HOME");
    // "data" is relative and gives way to ~/.local/share, whereas "/srv/data/" leads to
    // "/srv/data/dravnel". DRAVNEL_HOME above is taken as it is, with no subfolder added.
    if (dataHome.empty() || !wxFileName(dataHome).IsAbsolute())
        dataHome = wxGetHomeDir() + "/.local/share";
    return WithoutTrailingSeparator(dataHome) + "/dravnel";
}

} // namespace Dravnel::Core
