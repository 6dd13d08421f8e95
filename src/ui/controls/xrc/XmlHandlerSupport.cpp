/*
 * Helpers that the control handlers share for widths, picture names and translated text.
 */
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include "data/StandardPaths.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/window.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

void KeepBestWidth(wxWindow* window)
{
    const wxSize given = window->GetMinSize();
    const int best = window->GetBestSize().x;
    // With a best width of 75, a given 40 becomes 75, while 90 or an unset width stays. The height
    // is kept.
    if (given.x == wxDefaultCoord || given.x >= best)
        return;
    window->SetMinSize(wxSize(best, given.y));
    window->SetSize(wxSize(best, window->GetSize().y));
}

void JoinResourcesPicture(wxXmlNode* param)
{
    wxXmlNode* text = param ? param->GetChildren() : nullptr;
    // The name is the content of the parameter's first child. Joining an empty one would name the
    // folder itself.
    if (!text || text->GetContent().empty())
        return;
    text->SetContent(Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() +
                     text->GetContent());
}

wxString ResourceText(const wxXmlResource* resource, const wxString& text)
{
    // A text without a translation comes back unchanged.
    return (resource->GetFlags() & wxXRC_USE_LOCALE) ? wxGetTranslation(text, resource->GetDomain()) : text;
}

} // namespace Dravnel::UI::Controls
