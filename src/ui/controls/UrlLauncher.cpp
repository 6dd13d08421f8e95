#include "ui/controls/UrlLauncher.h"

#include <wx/log.h>
#include <wx/uri.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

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

void UrlLauncher::SetOpener(Opener opener) { GetOpener() = std::move(opener); }

} // namespace Dravnel::UI::Controls
