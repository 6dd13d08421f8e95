#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "StaticText": the program's StaticText.
/// UI thread only, while a resource set creates objects.
class StaticTextXmlHandler : public ControlXmlHandler
{
public:
    StaticTextXmlHandler();
    ~StaticTextXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(StaticTextXmlHandler);
};

} // namespace Dravnel::UI::Controls
