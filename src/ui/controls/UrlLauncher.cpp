#include "ui/controls/UrlLauncher.h"

#include <wx/log.h>
#include <wx/uri.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// Starts "xdg-open" with the address as its only argument. The argument vector goes to
/// the program as it is, so quotes, blanks or semicolons in a number taken from a web page
/// stay part of the address. The opener answers at once; the handler it starts is the
/// desktop's.
bool LaunchWithDesktop(const wxString& address)
{
    const wxString program = "xdg-open";
    const wchar_t* const arguments[] = {program.wc_str(), address.wc_str(), nullptr};
    if (wxExecute(arguments, wxEXEC_ASYNC) > 0)
        return true;
    wxLogError("The address \"%s\" could not be handed to xdg-open.", address);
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
        wxLogWarning("Refused to open '%s': not an http or https address.", url);
        return false;
    }
    const Opener& opener = GetOpener();
    const wxString address = url.Strip(wxString::both);
    return opener ? opener(address) : wxLaunchDefaultBrowser(address, 0);
}

bool UrlLauncher::OpenCall(const wxString& address)
{
    if (!IsCallAddress(address))
    {
        wxLogWarning("Refused to call '%s': not a callto, tel or skype address.", address);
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
        wxLogWarning("Refused to write to '%s': not a mailto address.", address);
        return false;
    }
    const Opener& opener = GetOpener();
    return opener ? opener(address) : LaunchWithDesktop(address);
}

void UrlLauncher::SetOpener(Opener opener) { GetOpener() = std::move(opener); }

} // namespace Dravnel::UI::Controls
