/*
 * Builds a wxButton from its layout node: the constructor registers the style names,
 * CreateWithText makes the control, then the default flag, the pictures and the common window
 * settings are applied to it.
 */
#include "ui/controls/xrc/ButtonXmlHandler.h"

#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/button.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(ButtonXmlHandler, wxXmlResourceHandler);

// GetStyle can only translate style names registered here, so a flag new to the layouts has to be
// added first.
ButtonXmlHandler::ButtonXmlHandler()
{
    XRC_ADD_STYLE(wxBU_LEFT);
    XRC_ADD_STYLE(wxBU_RIGHT);
    XRC_ADD_STYLE(wxBU_TOP);
    XRC_ADD_STYLE(wxBU_BOTTOM);
    XRC_ADD_STYLE(wxBU_EXACTFIT);
    AddStyle("wxFLAT_COLOUR", FlatColourStyle);
    AddWindowStyles();
}

wxObject* ButtonXmlHandler::DoCreateResource()
{
    auto* button = CreateWithText<wxButton>("label");

    if (GetBool("default"))
        button->SetDefault();
    if (HasParam("bitmap"))
    {
        // Must come before GetBitmap, which reads the same parameter node.
        JoinResourcesPicture(GetParamNode("bitmap"));
        const wxBitmap bitmap = GetBitmap("bitmap", wxART_BUTTON);
        button->SetBitmap(wxBitmapBundle(bitmap), GetDirection("bitmapposition"));
    }
    if (HasParam("disabled_bitmap"))
    {
        JoinResourcesPicture(GetParamNode("disabled_bitmap"));
        button->SetBitmapDisabled(wxBitmapBundle(GetBitmap("disabled_bitmap", wxART_BUTTON)));
    }
    SetupWindow(button);
    return button;
}

bool ButtonXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "Button"); }

} // namespace Dravnel::UI::Controls
