/*
 * Registers the style names of "StaticText" nodes and leaves the creation to CreateStaticText,
 * which StaticTextSliderXmlHandler uses too.
 */
#include "ui/controls/xrc/StaticTextXmlHandler.h"

#include "addinctrl/StaticText.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(StaticTextXmlHandler, wxXmlResourceHandler);

StaticTextXmlHandler::StaticTextXmlHandler()
{
    XRC_ADD_STYLE(wxST_NO_AUTORESIZE);
    XRC_ADD_STYLE(wxALIGN_LEFT);
    XRC_ADD_STYLE(wxALIGN_RIGHT);
    XRC_ADD_STYLE(wxALIGN_CENTRE);
    // Added by name and value, as XRC_ADD_STYLE needs a constant spelled like the style.
    AddStyle("wxFLAT_COLOUR", FlatColourStyle);
    AddWindowStyles();
}

wxObject* StaticTextXmlHandler::DoCreateResource() { return CreateStaticText(); }

bool StaticTextXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "StaticText"); }

} // namespace Dravnel::UI::Controls
