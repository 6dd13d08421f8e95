#include "ui/controls/xrc/RadioButtonXmlHandler.h"

#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/radiobut.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(RadioButtonXmlHandler, wxXmlResourceHandler);

RadioButtonXmlHandler::RadioButtonXmlHandler()
{
    XRC_ADD_STYLE(wxRB_GROUP);
    XRC_ADD_STYLE(wxRB_SINGLE);
    AddStyle("wxFLAT_COLOUR", FlatColourStyle);
    AddWindowStyles();
}

wxObject* RadioButtonXmlHandler::DoCreateResource()
{
    auto* button = MakeInstance<wxRadioButton>(m_instance);
    const wxString label = GetText("label");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    button->Create(m_parentAsWindow, GetID(), label, pos, size, style, wxDefaultValidator, name);
    button->SetValue(GetBool("value"));
    SetupWindow(button);
    return button;
}

bool RadioButtonXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "RadioButton"); }

} // namespace Dravnel::UI::Controls
