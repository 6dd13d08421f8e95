#include "ui/controls/UrlLauncher.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/uri.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// Tells the user, once the current event is handled, that nothing opened the address.
void TellNotOpened(const wxString& address)
{
    wxTheApp->CallAfter(
        [address]
        {
            wxMessageBox(wxString::Format(_("No program of this desktop opens \"%s:\" addresses: \"%s\" was "
                                            "not opened."),
                                          address.BeforeFirst(':'), UrlLauncher::Shown(address)),
                         _("Information"), wxOK | wxICON_WARNING);
        });
}

/// One started "xdg-open", watched until it ends: it ends with a status other than 0 when
/// the desktop has no program for the address (a web page without a browser, a call address
/// without a telephone program), and the user, who pressed a button and saw nothing happen,
/// is told.
/// Deletes itself when the opener has ended; wx reports that on the main thread.
class DesktopOpener : public wxProcess
{
public:
    explicit DesktopOpener(const wxString& address) : m_address(address) {}

    void OnTerminate(int, int status) override
    {
        if (status != 0)
        {
            wxLogError("xdg-open could not open \"%s\" (exit status %d): the desktop has no program for it.",
                       UrlLauncher::Shown(m_address), status);
            // Told once the opener's ending is handled, not inside it.
            TellNotOpened(m_address);
        }
        delete this;
    }

private:
    wxString m_address;
};

/// Starts "xdg-open" with the address as its only argument. The argument vector goes to
/// the program as it is, so quotes, blanks or semicolons in a number taken from a web page
/// stay part of the address. The opener answers at once; the handler it starts is the
/// desktop's.
bool LaunchWithDesktop(const wxString& address)
{
    // Looked up first: a program missing from the search path fails in the started child,
    // which writes wx's "execvp(...) failed" line to the terminal.
    wxPathList path;
    path.AddEnvList("PATH");
    const wxString program = path.FindAbsoluteValidPath("xdg-open");
    if (program.empty())
    {
        wxLogError("\"%s\" was not opened: no xdg-open on the search path (PATH) to hand it to.",
                   UrlLauncher::Shown(address));
        TellNotOpened(address);
        return false;
    }
    const wchar_t* const arguments[] = {program.wc_str(), address.wc_str(), nullptr};
    auto* opener = new DesktopOpener(address);
    if (wxExecute(arguments, wxEXEC_ASYNC, opener) > 0)
        return true;
    // Not started: wx has not taken the watcher.
    delete opener;
    wxLogError("The address \"%s\" could not be handed to xdg-open.", UrlLauncher::Shown(address));
    return false;
}

} // namespace

UrlLauncher::Opener& UrlLauncher::GetOpener()
{
    static Opener opener;
    return opener;
}

bool UrlLauncher::IsWebAddress(const wxString& url)
{
    const wxURI uri(url.Strip(wxString::both));
    const wxString scheme = uri.GetScheme().Lower();
    return (scheme == "http" || scheme == "https") && uri.HasServer() && !uri.GetServer().empty();
}

bool UrlLauncher::IsCallAddress(const wxString& address)
{
    const wxString scheme = address.BeforeFirst(':').Lower();
    return address.Contains(":") && (scheme == "callto" || scheme == "tel" || scheme == "skype");
}

bool UrlLauncher::Open(const wxString& url)
{
    if (!IsWebAddress(url))
    {
        wxLogWarning("Refused to open '%s': not an http or https address.", Shown(url));
        return false;
    }
    // Through xdg-open as calls and mails go: the toolkit's browser launch reports nothing
    // when no browser opens the page, and the user would see a button that does nothing.
    const Opener& opener = GetOpener();
    const wxString address = url.Strip(wxString::both);
    return opener ? opener(address) : LaunchWithDesktop(address);
}

bool UrlLauncher::OpenCall(const wxString& address)
{
    if (!IsCallAddress(address))
    {
        wxLogWarning("Refused to call '%s': not a callto, tel or skype address.", Shown(address));
        return false;
    }
    const Opener& opener = GetOpener();
    return opener ? opener(address) : LaunchWithDesktop(address);
}

bool UrlLauncher::IsMailAddress(const wxString& address)
{
    return address.BeforeFirst(':').Lower() == "mailto" && address.Contains(":") && !address.AfterFirst(':').empty();
}

bool UrlLauncher::OpenMail(const wxString& address)
{
    if (!IsMailAddress(address))
    {
        wxLogWarning("Refused to write to '%s': not a mailto address.", Shown(address));
        return false;
    }
    const Opener& opener = GetOpener();
    return opener ? opener(address) : LaunchWithDesktop(address);
}

wxString UrlLauncher::Shown(const wxString& address)
{
    // Cut at the first "?" or "#": what follows is the query or the fragment in every scheme
    // the launcher takes (a "?" cannot stand in a path or a host unencoded).
    const size_t end = address.find_first_of("?#");
    return end == wxString::npos ? address : address.Left(end);
}

void UrlLauncher::SetOpener(Opener opener) { GetOpener() = std::move(opener); }

} // namespace Dravnel::UI::Controls
