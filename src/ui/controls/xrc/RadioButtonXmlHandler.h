#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "RadioButton": a wxRadioButton that also takes the program's style name.
/// UI thread only, while a resource set creates objects.
class RadioButtonXmlHandler : public ControlXmlHandler
{
public:
    RadioButtonXmlHandler();
    ~RadioButtonXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(RadioButtonXmlHandler);
};

} // namespace Dravnel::UI::Controls
