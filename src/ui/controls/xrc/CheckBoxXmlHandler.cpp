/*
 * Turns a layout node into the program's CheckBox, with CreateWithText reading the label and
 * geometry and the checked state set on the created control.
 */
#include "ui/controls/xrc/CheckBoxXmlHandler.h"

#include "addinctrl/CheckBox.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CheckBoxXmlHandler, wxXmlResourceHandler);

CheckBoxXmlHandler::CheckBoxXmlHandler()
{
    XRC_ADD_STYLE(wxCHK_2STATE);
    XRC_ADD_STYLE(wxCHK_3STATE);
    XRC_ADD_STYLE(wxCHK_ALLOW_3RD_STATE_FOR_USER);
    XRC_ADD_STYLE(wxALIGN_RIGHT);
    AddStyle("wxFLAT_COLOUR", FlatColourStyle);
    AddWindowStyles();
}

wxObject* CheckBoxXmlHandler::DoCreateResource()
{
    auto* box = CreateWithText<CheckBox>("label");
    // A missing "checked" reads as false, so the box starts unticked.
    box->SetValue(GetBool("checked"));
    SetupWindow(box);
    return box;
}

bool CheckBoxXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "CheckBox"); }

} // namespace Dravnel::UI::Controls
