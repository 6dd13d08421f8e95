#pragma once

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "ScrolledWindow": a ScrolledPanel, the class of every options page, with its children
/// inside. The panel keeps its own window name "panel" whatever the layout names it.
/// UI thread only, while a resource set creates objects.
class ScrolledWindowXmlHandler : public wxXmlResourceHandler
{
public:
    ScrolledWindowXmlHandler();
    ~ScrolledWindowXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(ScrolledWindowXmlHandler);
};

} // namespace Dravnel::UI::Controls
