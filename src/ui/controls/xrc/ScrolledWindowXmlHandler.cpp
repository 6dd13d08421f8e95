#include "ui/controls/xrc/ScrolledWindowXmlHandler.h"

#include "addinctrl/ScrolledPanel.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(ScrolledWindowXmlHandler, wxXmlResourceHandler);

ScrolledWindowXmlHandler::ScrolledWindowXmlHandler()
{
    XRC_ADD_STYLE(wxHSCROLL);
    XRC_ADD_STYLE(wxVSCROLL);
    XRC_ADD_STYLE(wxTAB_TRAVERSAL);
    // The toolkit's constant: recursive validation is always on since wx 3.1, and the
    // name is kept (as 0) so that older layouts still load.
    XRC_ADD_STYLE(wxWS_EX_VALIDATE_RECURSIVELY);
    AddWindowStyles();
}

wxObject* ScrolledWindowXmlHandler::DoCreateResource()
{
    auto* panel = MakeInstance<ScrolledPanel>(m_instance);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle("style", wxHSCROLL | wxVSCROLL);
    panel->Create(m_parentAsWindow, GetID(), pos, size, style);
    SetupWindow(panel);
    CreateChildren(panel);
    if (HasParam("scrollrate"))
    {
        const wxSize rate = GetSize("scrollrate");
        panel->SetScrollRate(rate.x, rate.y);
    }
    return panel;
}

bool ScrolledWindowXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "ScrolledWindow"); }

} // namespace Dravnel::UI::Controls
