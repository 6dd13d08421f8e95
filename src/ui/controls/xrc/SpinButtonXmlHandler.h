#pragma once

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "SpinButton": the program's SpinButton. No resource set of the program registers it.
/// UI thread only, while a resource set creates objects.
class SpinButtonXmlHandler : public wxXmlResourceHandler
{
public:
    SpinButtonXmlHandler();
    ~SpinButtonXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(SpinButtonXmlHandler);
};

} // namespace Dravnel::UI::Controls
