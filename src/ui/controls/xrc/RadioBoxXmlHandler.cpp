/*
 * Builds a RadioBox from nested "item" elements. While "content" is walked, DoCreateResource is
 * re-entered per item and appends one entry to each of six parallel lists; the outer call creates
 * the box from the labels, then applies the other lists button by button and empties them all.
 */
#include "ui/controls/xrc/RadioBoxXmlHandler.h"

#include "addinctrl/RadioBox.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/xml/xml.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(RadioBoxXmlHandler, wxXmlResourceHandler);

RadioBoxXmlHandler::RadioBoxXmlHandler()
{
    XRC_ADD_STYLE(wxRA_SPECIFY_COLS);
    XRC_ADD_STYLE(wxRA_HORIZONTAL);
    XRC_ADD_STYLE(wxRA_SPECIFY_ROWS);
    XRC_ADD_STYLE(wxRA_VERTICAL);
    AddWindowStyles();
}

wxObject* RadioBoxXmlHandler::DoCreateResource()
{
    if (m_class != "RadioBox")
    {
        // An "item" of the content being read.
        m_labels.Add(ResourceText(m_resource, GetNodeContent(m_node)));
        const wxString tooltip = m_node->GetAttribute("tooltip");
        // An empty tooltip is still stored, which keeps the lists aligned; the loop below skips
        // it.
        m_tooltips.Add(tooltip.empty() ? tooltip : ResourceText(m_resource, tooltip));
        wxString helptext;
        const bool hasHelptext = m_node->GetAttribute("helptext", &helptext);
        m_helptexts.Add(hasHelptext ? ResourceText(m_resource, helptext) : helptext);
        m_hasHelptext.Add(hasHelptext ? 1 : 0);
        m_isEnabled.Add(GetBoolAttr("enabled", true) ? 1 : 0);
        // Stored inverted: a "hidden" of 1 gives 0 here, and a missing attribute gives 1.
        m_isShown.Add(GetBoolAttr("hidden", false) ? 0 : 1);
        return nullptr;
    }

    const long selection = GetLong("selection", -1);
    m_insideBox = true;
    CreateChildrenPrivately(nullptr, GetParamNode("content"));
    m_insideBox = false;
    auto* box = MakeInstance<RadioBox>(m_instance);
    const wxString label = GetText("label");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long dimension = GetLong("dimension", 1);
    const long style = GetStyle();
    const wxString name = GetName();
    box->Create(m_parentAsWindow, GetID(), label, pos, size, m_labels, nullptr, dimension, style, wxDefaultValidator,
                name);
    // Without a "selection" the box keeps the choice that Create made.
    if (selection != -1)
        box->SetSelection(selection);
    SetupWindow(box);
    // Buttons are addressed by index, so this has to follow Create; entry i of every list
    // describes button i.
    for (size_t i = 0; i < m_labels.size(); ++i)
    {
        const unsigned item = static_cast<unsigned>(i);
        if (!m_tooltips[i].empty())
            box->SetItemToolTip(item, m_tooltips[i]);
        if (m_hasHelptext[i])
            box->SetItemHelpText(item, m_helptexts[i]);
        if (!m_isShown[i])
            box->Show(item, false);
        if (!m_isEnabled[i])
            box->Enable(item, false);
    }
    ClearItems();
    return box;
}

bool RadioBoxXmlHandler::CanHandle(wxXmlNode* node)
{
    return IsOfClass(node, "RadioBox") || (m_insideBox && node->GetName() == "item");
}

// The lists must be emptied together. If m_tooltips kept three old entries, the next box would
// show the old first tooltip on its first button, as its own would start at index 3.
void RadioBoxXmlHandler::ClearItems()
{
    m_labels.Clear();
    m_tooltips.Clear();
    m_helptexts.Clear();
    m_hasHelptext.Clear();
    m_isEnabled.Clear();
    m_isShown.Clear();
}

} // namespace Dravnel::UI::Controls
