#pragma once

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "StaticBitmap": a wxStaticBitmap whose picture is named below the resources folder and
/// whose background is never erased before painting.
/// UI thread only, while a resource set creates objects.
class StaticBitmapXmlHandler : public wxXmlResourceHandler
{
public:
    StaticBitmapXmlHandler();
    ~StaticBitmapXmlHandler() override = default;

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(StaticBitmapXmlHandler);
};

} // namespace Dravnel::UI::Controls
