#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "StaticTextSlider": a StaticText that follows the slider named by "slider", which must come
/// earlier in the layout, in the label's parent or below it; a later or missing slider
/// leaves the label unbound, unreported.
/// UI thread only, while a resource set creates objects.
class StaticTextSliderXmlHandler : public ControlXmlHandler
{
public:
    StaticTextSliderXmlHandler();
    ~StaticTextSliderXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(StaticTextSliderXmlHandler);
};

} // namespace Dravnel::UI::Controls
