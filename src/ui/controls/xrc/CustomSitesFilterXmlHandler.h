#pragma once

#include <wx/xrc/xh_tree.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "SitesFilter": a SitesFilter, handing back the chooser's sizer instead of the chooser, so
/// that a sizer item of the layout places the whole group; the layout's window settings
/// apply to both of its trees.
/// UI thread only, while a resource set creates objects.
class CustomSitesFilterXmlHandler : public wxTreeCtrlXmlHandler
{
public:
    CustomSitesFilterXmlHandler();
    ~CustomSitesFilterXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CustomSitesFilterXmlHandler);
};

} // namespace Dravnel::UI::Controls
