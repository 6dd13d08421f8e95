/*
 * Turns an XRC node into a wxStaticBitmap. DoCreateResource first completes the picture's name in
 * the node, then loads the picture and creates the control with it.
 */
#include "ui/controls/xrc/StaticBitmapXmlHandler.h"

#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/artprov.h>
#include <wx/statbmp.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(StaticBitmapXmlHandler, wxXmlResourceHandler);

StaticBitmapXmlHandler::StaticBitmapXmlHandler() { AddWindowStyles(); }

wxObject* StaticBitmapXmlHandler::DoCreateResource()
{
    auto* picture = MakeInstance<wxStaticBitmap>(m_instance);
    // Pictures sit on painted panels: an erase first would flash the theme colour.
    picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Must precede GetBitmap, which reads the name from this same node.
    JoinResourcesPicture(GetParamNode("bitmap"));
    // The node's size is also the size wanted of the picture, so that both agree.
    const wxBitmap bitmap = GetBitmap("bitmap", wxART_OTHER, GetSize());
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    picture->Create(m_parentAsWindow, GetID(), bitmap, pos, size, style, name);
    SetupWindow(picture);
    return picture;
}

bool StaticBitmapXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "StaticBitmap"); }

} // namespace Dravnel::UI::Controls
