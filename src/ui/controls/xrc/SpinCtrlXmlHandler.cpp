/*
 * Turns an XRC node into a wxSpinCtrl. DoCreateResource reads the parameters, creates the control
 * with its range, sets the step if one is given, and finally widens a control that the layout made
 * too narrow.
 */
#include "ui/controls/xrc/SpinCtrlXmlHandler.h"

#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/spinctrl.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SpinCtrlXmlHandler, wxXmlResourceHandler);

SpinCtrlXmlHandler::SpinCtrlXmlHandler()
{
    XRC_ADD_STYLE(wxSP_HORIZONTAL);
    XRC_ADD_STYLE(wxSP_VERTICAL);
    XRC_ADD_STYLE(wxSP_ARROW_KEYS);
    XRC_ADD_STYLE(wxSP_WRAP);
    XRC_ADD_STYLE(wxALIGN_LEFT);
    XRC_ADD_STYLE(wxALIGN_CENTER);
    XRC_ADD_STYLE(wxALIGN_RIGHT);
}

wxObject* SpinCtrlXmlHandler::DoCreateResource()
{
    auto* spin = MakeInstance<wxSpinCtrl>(m_instance);
    const wxString text = GetText("value");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle("style", wxSP_ARROW_KEYS | wxALIGN_RIGHT);
    const long min = GetLong("min");
    const long max = GetLong("max", 100);
    const long initial = GetLong("value");
    const wxString name = GetName();
    // "value" goes in twice, as text and as number: "25" gives the text "25" and the initial 25.
    spin->Create(m_parentAsWindow, GetID(), text, pos, size, style, min, max, initial, name);
    if (HasParam("increment"))
        spin->SetIncrement(GetLong("increment", 1));
    SetupWindow(spin);
    // Follows SetupWindow, which may set another font and so change the best width measured here.
    KeepBestWidth(spin);
    return spin;
}

bool SpinCtrlXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "SpinCtrl"); }

} // namespace Dravnel::UI::Controls
