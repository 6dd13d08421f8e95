#pragma once

#include <wx/arrstr.h>
#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// XRC handler of "ComboBox": the program's ComboBox with the "item" elements of its
/// "content" as items. The items belong to the object being created and are dropped once it
/// is made. UI thread only, while a resource set creates objects.
class ComboBoxXmlHandler : public wxXmlResourceHandler
{
public:
    ComboBoxXmlHandler();
    ~ComboBoxXmlHandler() override = default;

    /// Serves both the "ComboBox" object and, while its content is read, each "item".
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    bool m_insideBox = false;
    wxArrayString m_strList;

    wxDECLARE_DYNAMIC_CLASS(ComboBoxXmlHandler);
};

} // namespace Dravnel::UI::Controls
