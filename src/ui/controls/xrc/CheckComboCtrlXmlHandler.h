#pragma once

#include <wx/arrstr.h>
#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "CheckComboBox": the program's CheckComboBox with the "item" elements of its
/// "content" as items. The items belong to the object being created and are dropped once it
/// is made. UI thread only, while a resource set creates objects.
class CheckComboCtrlXmlHandler : public wxXmlResourceHandler
{
public:
    CheckComboCtrlXmlHandler();
    ~CheckComboCtrlXmlHandler() override = default;

    /// Serves both the "CheckComboBox" object and, while its content is read, each "item".
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    bool m_insideBox = false;
    wxArrayString m_strList;

    wxDECLARE_DYNAMIC_CLASS(CheckComboCtrlXmlHandler);
};

} // namespace Dravnel::UI::Controls
