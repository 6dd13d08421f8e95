#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "Button": a wxButton with the program's style name, pictures named below the resources folder
/// and a picture for the disabled state.
/// UI thread only, while a resource set creates objects.
class ButtonXmlHandler : public ControlXmlHandler
{
public:
    ButtonXmlHandler();
    ~ButtonXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(ButtonXmlHandler);
};

} // namespace Dravnel::UI::Controls
