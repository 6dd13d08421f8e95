#pragma once

#include <wx/string.h>

class wxVariant;

namespace Dravnel
{

class IDockIconHost;

/// The program's presence on the desktop, in one place for the windows and the application
/// object: the main window shown or hidden to the tray (the choice kept in the settings for
/// the next start),
/// the start at login (an autostart entry for this executable) and bringing the program to
/// the front. The user's config folder is `$XDG_CONFIG_HOME` (`~/.config` when unset), read
/// at each call. Main thread only.
class MacAppExtends
{
public:
    /// The windows that show and hide (not owned; null until the main window exists, and
    /// again once it is gone). Without one only the choice is stored.
    static void SetDockIconHost(IDockIconHost* host);

    /// Stores the choice ("HideDockIcon" is the opposite of show), then shows and raises the
    /// main window, or hides it.
    static void ShowDockIcon(bool show);
    /// Stores the choice only, leaving the windows as they are: the program ends with the
    /// main window hidden (true) or shown, and the next start follows it.
    static void KeepDockIconHidden(bool hidden);
    /// The stored choice, read at start: true when the main window starts hidden.
    static bool IsDockIconHidden();
    /// Moves a choice that an older release kept in `ChoiceFile` into the settings, once.
    static void TakeOverOldChoice();
    /// Brings the main window to the front.
    static void Activate();

    /// Adds the autostart entry for this executable (on), or removes every entry that
    /// starts it (off).
    static void StartAtLogin(bool on);
    static bool IsStartAtLogin();
    /// The body of the start-at-login setting's listener: a value that converts to a bool
    /// is applied through StartAtLogin and accepted; anything else is refused.
    static bool SetStartAtLoginSetting(const wxVariant& value);

    /// The user's config folder, without a trailing separator.
    static wxString ConfigHome();
    /// The key file in which older releases kept the dock icon choice.
    static wxString ChoiceFile();
    /// The desktop's autostart folder.
    static wxString AutostartFolder();
};

} // namespace Dravnel
