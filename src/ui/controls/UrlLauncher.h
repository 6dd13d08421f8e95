#pragma once

#include <functional>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The one way the program hands an address to the desktop: only http and https addresses
/// go out as web pages, only "callto:", "tel:" and "skype:" addresses as calls and only
/// "mailto:" addresses as new mails; anything
/// else (a "file:" or "javascript:" text taken from a page) is refused and logged. Logs and
/// message boxes show an address without its query (`Shown`). Tests replace the opener.
/// Main thread only.
class UrlLauncher
{
public:
    /// Receives an accepted address; true when the desktop took it.
    using Opener = std::function<bool(const wxString& url)>;

    /// Hands an http or https address to the desktop's browser through "xdg-open", as
    /// OpenCall does: false when refused or when the program could not be started; when no
    /// browser opens it, the user is told once "xdg-open" ended.
    static bool Open(const wxString& url);
    /// Hands a call address to the desktop's handler for its scheme: "xdg-open" gets the
    /// address as its one argument, started directly (no shell reads the address). False
    /// when refused or when the program could not be started; when the desktop has no
    /// program for the address, the user is told in a message box once "xdg-open" ended.
    static bool OpenCall(const wxString& address);
    /// Hands a "mailto:" address to the desktop's mail program through "xdg-open", as
    /// OpenCall does. False when refused or when the program could not be started.
    static bool OpenMail(const wxString& address);
    /// True for an absolute http or https address with a host.
    static bool IsWebAddress(const wxString& url);
    /// True for a "callto:", "tel:" or "skype:" address (scheme in any case).
    static bool IsCallAddress(const wxString& address);
    /// True for a "mailto:" address (scheme in any case) with something after the colon.
    static bool IsMailAddress(const wxString& address);
    /// The address as the log and the user see it: without its query and fragment, which
    /// may carry a credential (the maker's opinion and account pages carry the user code).
    static wxString Shown(const wxString& address);
    /// Replaces the opener of web, call and mail addresses (an empty one restores the desktop's).
    static void SetOpener(Opener opener);

private:
    static Opener& GetOpener();
};

} // namespace Dravnel::UI::Controls
