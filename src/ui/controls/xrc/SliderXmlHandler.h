#pragma once

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "Slider": a wxSlider; a selection is set only when both of its ends are given.
/// UI thread only, while a resource set creates objects.
class SliderXmlHandler : public wxXmlResourceHandler
{
public:
    SliderXmlHandler();
    ~SliderXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(SliderXmlHandler);
};

} // namespace Dravnel::UI::Controls
