/*
 * Turns requests to show, hide, raise or autostart the program into calls on three helpers: a
 * choice object built on ChoiceFile for each call, the borrowed window host, and a LoginItems
 * built anew from the environment and the executable's path. The host pointer is the only variable
 * kept here. Both file locations are derived from ConfigHome on each call, so a changed
 * XDG_CONFIG_HOME counts from the next one.
 */
#include "appextends/MacAppExtends.h"

#include "appextends/DockIconChoice.h"
#include "appextends/IDockIconHost.h"
#include "appextends/LoginItems.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/variant.h>

namespace Dravnel
{

namespace
{

IDockIconHost* g_host = nullptr; // not owned

LoginItems ThisProgramsItems()
{
    // The data folder the program was started on, as the program finds it, absolute: the
    // entry starts it there again.
    wxString dataFolder;
    if (wxGetEnv("DRAVNEL_HOME", &dataFolder) && !dataFolder.empty())
    {
        // DirName keeps the last component as a folder, and GetPath drops a trailing separator, so
        // "/data/x/" and "/data/x" give the same text. LoginItems compares that text exactly to
        // find the program's own entries.
        wxFileName folder = wxFileName::DirName(dataFolder);
        folder.MakeAbsolute();
        dataFolder = folder.GetPath();
    }
    return LoginItems(MacAppExtends::AutostartFolder(), wxStandardPaths::Get().GetExecutablePath(), dataFolder);
}

} // namespace

void MacAppExtends::SetDockIconHost(IDockIconHost* host) { g_host = host; }

void MacAppExtends::ShowDockIcon(bool show)
{
    DockIconChoice(ChoiceFile()).SetHidden(!show);
    if (!g_host)
        return;
    g_host->ShowMainWindow(show);
    if (show)
        g_host->RaiseMainWindow();
}

void MacAppExtends::KeepDockIconHidden(bool hidden) { DockIconChoice(ChoiceFile()).SetHidden(hidden); }

bool MacAppExtends::IsDockIconHidden() { return DockIconChoice(ChoiceFile()).IsHidden(); }

void MacAppExtends::TakeOverOldChoice() { DockIconChoice(ChoiceFile()).TakeOverLegacy(); }

void MacAppExtends::Activate()
{
    if (g_host)
        g_host->RaiseMainWindow();
}

void MacAppExtends::StartAtLogin(bool on)
{
    const LoginItems items = ThisProgramsItems();
    if (on)
        items.Add();
    else
        items.RemoveAll();
}

bool MacAppExtends::IsStartAtLogin() { return ThisProgramsItems().Exists(); }

bool MacAppExtends::SetStartAtLoginSetting(const wxVariant& value)
{
    bool on = false;
    if (!value.Convert(&on))
        return false;
    StartAtLogin(on);
    return true;
}

wxString MacAppExtends::ConfigHome()
{
    // Only an absolute XDG_CONFIG_HOME counts; the desktop's rule for a relative one is to
    // ignore it.
    wxString folder;
    // An empty value is not absolute either and falls through to ~/.config. "/home/u/cfg/" becomes
    // "/home/u/cfg", ready for the "/autostart" that callers append.
    if (wxGetEnv("XDG_CONFIG_HOME", &folder) && wxFileName(folder).IsAbsolute())
        return wxFileName::DirName(folder).GetPath();
    return wxFileName::DirName(wxFileName::GetHomeDir() + "/.config").GetPath();
}

wxString MacAppExtends::ChoiceFile() { return ConfigHome() + "/dravnel/dravnel.conf"; }

wxString MacAppExtends::AutostartFolder() { return ConfigHome() + "/autostart"; }

} // namespace Dravnel
