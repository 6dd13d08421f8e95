/*
 * Builds a ComboBox whose items are gathered first: DoCreateResource walks "content" with
 * m_insideBox set, is re-entered for each "item" to fill m_strList, and only then creates the
 * control.
 */
#include "ui/controls/xrc/ComboBoxXmlHandler.h"

#include "addinctrl/ComboBox.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/xml/xml.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(ComboBoxXmlHandler, wxXmlResourceHandler);

ComboBoxXmlHandler::ComboBoxXmlHandler()
{
    XRC_ADD_STYLE(wxCB_SIMPLE);
    XRC_ADD_STYLE(wxCB_SORT);
    XRC_ADD_STYLE(wxCB_READONLY);
    XRC_ADD_STYLE(wxCB_DROPDOWN);
    XRC_ADD_STYLE(wxTE_PROCESS_ENTER);
    AddWindowStyles();
}

wxObject* ComboBoxXmlHandler::DoCreateResource()
{
    if (m_class != "ComboBox")
    {
        // An "item" of the content being read.
        m_strList.Add(ResourceText(m_resource, GetNodeContent(m_node)));
        return nullptr;
    }

    // Here -1 means that the layout gives no selection.
    const long selection = GetLong("selection", -1);
    m_insideBox = true;
    CreateChildrenPrivately(nullptr, GetParamNode("content"));
    m_insideBox = false;
    auto* combo = MakeInstance<ComboBox>(m_instance);
    const wxString value = GetText("value");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    // The qualified name picks the wxComboBox overload directly, whatever Create the derived class
    // may declare.
    combo->wxComboBox::Create(m_parentAsWindow, GetID(), value, pos, size, m_strList, style, wxDefaultValidator, name);
    // The index refers to items that exist only after Create; a selection of 2 picks the third
    // entry.
    if (selection != -1)
        combo->SetSelection(selection);
    SetupWindow(combo);
    m_strList.Clear();
    return combo;
}

bool ComboBoxXmlHandler::CanHandle(wxXmlNode* node)
{
    return IsOfClass(node, "ComboBox") || (m_insideBox && node->GetName() == "item");
}

} // namespace Dravnel::UI::Controls
