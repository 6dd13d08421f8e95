/*
 * Makes a wxRadioButton from its node, with the label and geometry read by CreateWithText and the
 * state and window settings applied afterwards.
 */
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
    auto* button = CreateWithText<wxRadioButton>("label");
    // A missing "value" reads as false, so the layout has to mark the chosen button.
    button->SetValue(GetBool("value"));
    SetupWindow(button);
    return button;
}

bool RadioButtonXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "RadioButton"); }

} // namespace Dravnel::UI::Controls
