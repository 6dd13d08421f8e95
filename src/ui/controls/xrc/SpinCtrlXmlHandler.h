#pragma once

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "SpinCtrl": a wxSpinCtrl with a step ("increment"). Takes no common window style names,
/// so a border name in its style is reported by the resource set.
/// UI thread only, while a resource set creates objects.
class SpinCtrlXmlHandler : public wxXmlResourceHandler
{
public:
    SpinCtrlXmlHandler();
    ~SpinCtrlXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(SpinCtrlXmlHandler);
};

} // namespace Dravnel::UI::Controls
