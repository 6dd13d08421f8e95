#pragma once

#include <functional>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The one way the program hands a web address to the desktop: only http and https
/// addresses go out; anything else (a "file:" or "javascript:" text taken from a page) is
/// refused and logged. Tests replace the opener. Main thread only.
class UrlLauncher
{
public:
    /// Receives an accepted address; true when the desktop took it.
    using Opener = std::function<bool(const wxString& url)>;

    /// Opens the address in the default browser when it is an http or https address; false
    /// when refused or when the opener failed.
    static bool Open(const wxString& url);
    /// True for an absolute http or https address with a host.
    static bool IsWebAddress(const wxString& url);
    /// Replaces the opener (an empty one restores wxLaunchDefaultBrowser).
    static void SetOpener(Opener opener);

private:
    static Opener& GetOpener();
};

} // namespace Dravnel::UI::Controls
