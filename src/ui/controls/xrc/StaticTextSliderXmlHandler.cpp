#include "ui/controls/xrc/StaticTextSliderXmlHandler.h"

#include "addinctrl/StaticText.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/event.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(StaticTextSliderXmlHandler, wxXmlResourceHandler);

StaticTextSliderXmlHandler::StaticTextSliderXmlHandler()
{
    XRC_ADD_STYLE(wxST_NO_AUTORESIZE);
    XRC_ADD_STYLE(wxALIGN_LEFT);
    XRC_ADD_STYLE(wxALIGN_RIGHT);
    XRC_ADD_STYLE(wxALIGN_CENTRE);
    AddWindowStyles();
}

wxObject* StaticTextSliderXmlHandler::DoCreateResource()
{
    StaticText* text = CreateStaticText();

    if (HasParam("slider"))
    {
        // The slider is looked up now, so only one made earlier in the layout is found. The
        // name is read raw: the text reading would turn its underscores into mnemonics.
        wxWindow* slider = wxWindow::FindWindowByName(GetParamValue("slider"), text->GetParent());
        if (slider)
        {
            slider->Bind(wxEVT_SCROLL_CHANGED, &StaticText::OnTextRefreshScroll, text);
            slider->Bind(wxEVT_SCROLL_THUMBTRACK, &StaticText::OnTextRefreshScroll, text);
        }
    }
    if (HasParam("multy"))
        text->SetMultiplier(GetFloat("multy"));
    if (HasParam("labels"))
        text->SetLabels(GetText("labels"));
    if (HasParam("format"))
        text->SetFormat(GetParamValue("format"));
    return text;
}

bool StaticTextSliderXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "StaticTextSlider"); }

} // namespace Dravnel::UI::Controls
