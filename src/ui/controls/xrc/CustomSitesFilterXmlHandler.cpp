/*
 * Creates a SitesFilter from its node, gives it an optional image list, applies the window
 * settings to its trees and returns a sizer as the created object.
 */
#include "ui/controls/xrc/CustomSitesFilterXmlHandler.h"

#include "ui/controls/SitesFilter.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CustomSitesFilterXmlHandler, wxTreeCtrlXmlHandler);

CustomSitesFilterXmlHandler::CustomSitesFilterXmlHandler() = default;

wxObject* CustomSitesFilterXmlHandler::DoCreateResource()
{
    auto* chooser = MakeInstance<SitesFilter>(m_instance);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    // These defaults count only when the node has no style; a given style replaces them.
    const long style = GetStyle("style", wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT);
    const wxString name = GetName();
    chooser->Create(m_parentAsWindow, GetID(), pos, size, style, wxDefaultValidator, name);
    // The tree takes ownership of the assigned list; null means that the layout names none.
    if (wxImageList* images = GetImageList())
        chooser->AssignImageList(images);
    SetupWindow(chooser);
    // The second tree is a window of its own and may be absent.
    if (chooser->GetAnotherTree())
        SetupWindow(chooser->GetAnotherTree());
    // The chooser's whole group, so that a sizer item of the layout places all of it.
    return chooser->GetSizer();
}

bool CustomSitesFilterXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "SitesFilter"); }

} // namespace Dravnel::UI::Controls
