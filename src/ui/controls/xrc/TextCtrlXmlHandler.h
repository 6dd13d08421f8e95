#pragma once

#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

/// XRC handler of "TextCtrl": a wxTextCtrl with an optional length limit ("maxlength"); reads no hint.
/// UI thread only, while a resource set creates objects.
class TextCtrlXmlHandler : public ControlXmlHandler
{
public:
    TextCtrlXmlHandler();
    ~TextCtrlXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(TextCtrlXmlHandler);
};

} // namespace Dravnel::UI::Controls
