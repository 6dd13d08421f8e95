#include "ui/controls/xrc/CustomBarPanelXmlHandler.h"

#include "ui/controls/BarPanel.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/artprov.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CustomBarPanelXmlHandler, wxPanelXmlHandler);

CustomBarPanelXmlHandler::CustomBarPanelXmlHandler() = default;

wxObject* CustomBarPanelXmlHandler::DoCreateResource()
{
    auto* bar = MakeInstance<BarPanel>(m_instance);
    const wxString title = GetText("title");
    // Not joined with the resources folder: found the toolkit's way, next to the layout.
    const wxBitmap bitmap = GetBitmap("bitmap", wxART_OTHER);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle("style", wxTAB_TRAVERSAL);
    const wxString name = GetName();
    bar->Create(m_parentAsWindow, title, bitmap, GetID(), pos, size, style, name);
    // A window name, read raw: the text reading would turn its underscores into mnemonics.
    if (HasParam("managedPanel"))
        bar->SetNameManagedPanel(GetParamValue("managedPanel"));
    if (HasParam("indicator"))
        bar->SetShowBitmap(GetBool("indicator"));
    SetupWindow(bar);
    return bar;
}

bool CustomBarPanelXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "BarPanel"); }

} // namespace Dravnel::UI::Controls
