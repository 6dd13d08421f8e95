#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "RadioBox": the program's RadioBox, made without value ids (its owner sets
/// them), with the "item" elements of its "content" as buttons. An item may carry a
/// "tooltip", a "helptext" (an empty one still counts), "enabled" and "hidden". The item
/// lists belong to the object being created and are dropped once it is made. UI thread
/// only, while a resource set creates objects.
class RadioBoxXmlHandler : public wxXmlResourceHandler
{
public:
    RadioBoxXmlHandler();
    ~RadioBoxXmlHandler() override = default;

    /// Serves both the "RadioBox" object and, while its content is read, each "item".
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    void ClearItems();

    bool m_insideBox = false;
    // One entry per item read, in item order.
    wxArrayString m_labels;
    wxArrayString m_tooltips;
    wxArrayString m_helptexts;
    wxArrayInt m_hasHelptext;
    wxArrayInt m_isEnabled;
    wxArrayInt m_isShown;

    wxDECLARE_DYNAMIC_CLASS(RadioBoxXmlHandler);
};

} // namespace Dravnel::UI::Controls
