/*
 * Builds a CheckComboBox by entering DoCreateResource at two levels. The outer call walks the
 * "content" node, each "item" there re-enters the handler and adds its text to m_strList, and the
 * outer call then creates the control from that list.
 */
#include "ui/controls/xrc/CheckComboCtrlXmlHandler.h"

#include "addinctrl/CheckComboBox.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/xml/xml.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CheckComboCtrlXmlHandler, wxXmlResourceHandler);

CheckComboCtrlXmlHandler::CheckComboCtrlXmlHandler()
{
    XRC_ADD_STYLE(wxCB_SORT);
    XRC_ADD_STYLE(wxCB_READONLY);
    XRC_ADD_STYLE(wxTE_PROCESS_ENTER);
    XRC_ADD_STYLE(wxCC_SPECIAL_DCLICK);
    XRC_ADD_STYLE(wxCC_STD_BUTTON);
    AddWindowStyles();
}

wxObject* CheckComboCtrlXmlHandler::DoCreateResource()
{
    if (m_class != "CheckComboBox")
    {
        // An "item" of the content being read.
        m_strList.Add(ResourceText(m_resource, GetNodeContent(m_node)));
        return nullptr;
    }

    // The flag limits the claim on "item" to this walk, because other handlers use the same
    // element name.
    m_insideBox = true;
    CreateChildrenPrivately(nullptr, GetParamNode("content"));
    m_insideBox = false;
    auto* combo = MakeInstance<CheckComboBox>(m_instance);
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    combo->Create(m_parentAsWindow, GetID(), pos, size, m_strList, style, wxDefaultValidator, name);
    SetupWindow(combo);
    // The handler outlives this object, so items left here would appear in the next box.
    m_strList.Clear();
    return combo;
}

bool CheckComboCtrlXmlHandler::CanHandle(wxXmlNode* node)
{
    return IsOfClass(node, "CheckComboBox") || (m_insideBox && node->GetName() == "item");
}

} // namespace Dravnel::UI::Controls
