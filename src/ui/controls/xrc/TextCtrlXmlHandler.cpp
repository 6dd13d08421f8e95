/*
 * Turns an XRC node into a wxTextCtrl. DoCreateResource has the control made with the text of
 * "value", applies the common window settings and then the length limit, if the layout has one.
 */
#include "ui/controls/xrc/TextCtrlXmlHandler.h"

#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/textctrl.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(TextCtrlXmlHandler, wxXmlResourceHandler);

// A style name that is not registered here is reported by the resource set and its flag is left
// out. That includes other spellings: wxTE_CENTRE is known, wxTE_CENTER is not.
TextCtrlXmlHandler::TextCtrlXmlHandler()
{
    XRC_ADD_STYLE(wxTE_NO_VSCROLL);
    XRC_ADD_STYLE(wxTE_PROCESS_ENTER);
    XRC_ADD_STYLE(wxTE_PROCESS_TAB);
    XRC_ADD_STYLE(wxTE_MULTILINE);
    XRC_ADD_STYLE(wxTE_PASSWORD);
    XRC_ADD_STYLE(wxTE_READONLY);
    XRC_ADD_STYLE(wxHSCROLL);
    XRC_ADD_STYLE(wxTE_RICH);
    XRC_ADD_STYLE(wxTE_RICH2);
    XRC_ADD_STYLE(wxTE_AUTO_URL);
    XRC_ADD_STYLE(wxTE_NOHIDESEL);
    XRC_ADD_STYLE(wxTE_LEFT);
    XRC_ADD_STYLE(wxTE_CENTRE);
    XRC_ADD_STYLE(wxTE_RIGHT);
    XRC_ADD_STYLE(wxTE_DONTWRAP);
    XRC_ADD_STYLE(wxTE_CHARWRAP);
    XRC_ADD_STYLE(wxTE_WORDWRAP);
    // Defined by wx only for 2.8 compatibility, as 0: kept so that layouts naming it still load.
    AddStyle("wxTE_AUTO_SCROLL", 0);
    AddWindowStyles();
}

wxObject* TextCtrlXmlHandler::DoCreateResource()
{
    auto* text = CreateWithText<wxTextCtrl>("value");
    SetupWindow(text);
    // Without the parameter the length stays unlimited.
    if (HasParam("maxlength"))
        text->SetMaxLength(GetLong("maxlength"));
    return text;
}

bool TextCtrlXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "TextCtrl"); }

} // namespace Dravnel::UI::Controls
