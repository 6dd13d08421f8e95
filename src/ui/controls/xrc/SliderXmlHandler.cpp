/*
 * Builds a wxSlider from an XRC node. The constructor registers the style names a layout may use,
 * CanHandle claims the nodes by class name, and DoCreateResource reads the parameters, creates the
 * control and then applies the optional settings. Last, the slider goes to SliderWheel, which
 * hooks the native scale and so needs a created control.
 */
#include "ui/controls/xrc/SliderXmlHandler.h"

#include "ui/controls/xrc/SliderWheel.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/slider.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SliderXmlHandler, wxXmlResourceHandler);

SliderXmlHandler::SliderXmlHandler()
{
    XRC_ADD_STYLE(wxSL_HORIZONTAL);
    XRC_ADD_STYLE(wxSL_VERTICAL);
    XRC_ADD_STYLE(wxSL_AUTOTICKS);
    XRC_ADD_STYLE(wxSL_LABELS);
    XRC_ADD_STYLE(wxSL_LEFT);
    XRC_ADD_STYLE(wxSL_TOP);
    XRC_ADD_STYLE(wxSL_RIGHT);
    XRC_ADD_STYLE(wxSL_BOTTOM);
    XRC_ADD_STYLE(wxSL_BOTH);
    XRC_ADD_STYLE(wxSL_SELRANGE);
    XRC_ADD_STYLE(wxSL_INVERSE);
    AddWindowStyles();
}

wxObject* SliderXmlHandler::DoCreateResource()
{
    auto* slider = MakeInstance<wxSlider>(m_instance);
    const long value = GetLong("value");
    const long min = GetLong("min");
    const long max = GetLong("max", 100);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    // Missing numbers read as 0, but a missing "max" as 100: a node without any of them gives a
    // slider from 0 to 100 standing at 0.
    slider->Create(m_parentAsWindow, GetID(), value, min, max, pos, size, style, wxDefaultValidator, name);

    // The optional settings follow Create because they act on the native control; a parameter the
    // layout leaves out keeps the toolkit's default.
    if (HasParam("tickfreq"))
        slider->SetTickFreq(GetLong("tickfreq"));
    if (HasParam("pagesize"))
        slider->SetPageSize(GetLong("pagesize"));
    if (HasParam("linesize"))
        slider->SetLineSize(GetLong("linesize"));
    if (HasParam("thumb"))
        slider->SetThumbLength(GetLong("thumb"));
    if (HasParam("tick"))
        slider->SetTick(GetLong("tick"));
    if (HasParam("selmin") && HasParam("selmax"))
        slider->SetSelection(GetLong("selmin"), GetLong("selmax"));
    SetupWindow(slider);
    // Options pages and the request editor scroll: the wheel scrolls them over a slider too.
    SliderWheel::PassToPageWhenUnfocused(slider);
    return slider;
}

bool SliderXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "Slider"); }

} // namespace Dravnel::UI::Controls
