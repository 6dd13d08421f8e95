/*
 * Turns an XRC node into the program's SpinButton: the constructor registers the style names,
 * CanHandle claims the nodes, and DoCreateResource creates the button, then sets its value and
 * range.
 */
#include "ui/controls/xrc/SpinButtonXmlHandler.h"

#include "addinctrl/SpinButton.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SpinButtonXmlHandler, wxXmlResourceHandler);

SpinButtonXmlHandler::SpinButtonXmlHandler()
{
    XRC_ADD_STYLE(wxSP_HORIZONTAL);
    XRC_ADD_STYLE(wxSP_VERTICAL);
    XRC_ADD_STYLE(wxSP_ARROW_KEYS);
    XRC_ADD_STYLE(wxSP_WRAP);
    AddWindowStyles();
}

wxObject* SpinButtonXmlHandler::DoCreateResource()
{
    auto* spin = MakeInstance<SpinButton>(m_instance);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    // The default applies only when "style" is absent. A layout that gives one must name
    // wxSP_ARROW_KEYS again to keep the arrow keys.
    const long style = GetStyle("style", wxSP_VERTICAL | wxSP_ARROW_KEYS);
    const wxString name = GetName();
    spin->Create(m_parentAsWindow, GetID(), pos, size, style, name);
    spin->SetValue(GetLong("value"));
    spin->SetRange(GetLong("min"), GetLong("max", 100));
    SetupWindow(spin);
    return spin;
}

bool SpinButtonXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "SpinButton"); }

} // namespace Dravnel::UI::Controls
