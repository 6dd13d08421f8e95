#pragma once

#include <wx/xrc/xh_panel.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "BarPanel": a BarPanel, told only the name of the panel it shows and hides; it looks that
/// panel up when it first needs it, so the panel may come later in the layout. The
/// children of the node are not created.
/// UI thread only, while a resource set creates objects.
class CustomBarPanelXmlHandler : public wxPanelXmlHandler
{
public:
    CustomBarPanelXmlHandler();
    ~CustomBarPanelXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CustomBarPanelXmlHandler);
};

} // namespace Dravnel::UI::Controls
