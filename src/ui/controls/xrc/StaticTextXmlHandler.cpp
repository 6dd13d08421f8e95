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
    AddStyle("wxFLAT_COLOUR", FlatColourStyle);
    AddWindowStyles();
}

wxObject* StaticTextXmlHandler::DoCreateResource()
{
    auto* text = MakeInstance<StaticText>(m_instance);
    const wxString label = GetText("label");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    text->Create(m_parentAsWindow, GetID(), label, pos, size, style, name);
    SetupWindow(text);
    const long wrap = GetLong("wrap", -1);
    if (wrap != -1)
        text->Wrap(wrap);
    return text;
}

bool StaticTextXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "StaticText"); }

} // namespace Dravnel::UI::Controls
