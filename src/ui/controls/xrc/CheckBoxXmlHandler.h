#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "CheckBox": the program's CheckBox; its value ids come from its owner, not the layout.
/// UI thread only, while a resource set creates objects.
class CheckBoxXmlHandler : public ControlXmlHandler
{
public:
    CheckBoxXmlHandler();
    ~CheckBoxXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CheckBoxXmlHandler);
};

} // namespace Dravnel::UI::Controls
