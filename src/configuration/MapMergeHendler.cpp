/*
 * Turns a "merge" element into a binding between a settings field and a control, and back.
 * CreateMerge checks the "field" child, resolves its name to a live field of the settings, then
 * checks the "ctrl" child. The merge is created last, so no failure path has anything to delete.
 */
#include "configuration/MapMergeHendler.h"

#include "configuration/MapMerge.h"
#include "configuration/Settings.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

MapMerge* MapMergeHendler::CreateMerge(wxXmlNode* node, Settings* settings)
{
    if (!node)
        return nullptr;
    if (node->GetName() != "merge")
    {
        wxLogError("Not expected \"%s\" tag. It is expected \"%s\" tag!", node->GetName(), "merge");
        return nullptr;
    }

    // The children are found by position: "field" must come first and "ctrl" directly after it.
    wxXmlNode* field = node->GetChildren();
    if (!field)
    {
        wxLogError("It has no \"%s\" child tag in the \"%s\" tag!", "field", "merge");
        return nullptr;
    }
    if (field->GetName() != "field")
    {
        wxLogError("Not expected \"%s\" tag. It is expected \"%s\" tag!", field->GetName(), "field");
        return nullptr;
    }

    // The field part may itself hold full stops: only the first one separates the class.
    const wxString fullName = field->GetAttribute("name");
    // "Mailing.Password" has its stop at 7, giving "Mailing" and "Password"; "A.b.c" gives "A" and
    // "b.c". Without a stop both parts are empty, so the one check below also covers names such as
    // ".x" and "x.".
    const int stop = fullName.Find('.');
    const wxString className = stop == wxNOT_FOUND ? wxString() : fullName.Left(stop);
    const wxString fieldName = stop == wxNOT_FOUND ? wxString() : fullName.Mid(stop + 1);
    if (className.empty() || fieldName.empty())
    {
        wxLogError("Not valid name=\"%s\" of \"%s\" tag!", fullName, "field");
        return nullptr;
    }

    // The settings must already hold their classes when the map is read, or the lookup fails and
    // the merge is rejected.
    ConfigurationClassInfo* info = settings->GetClass(className);
    if (!info)
    {
        wxLogError("Cannot find conf class=\"%s\", check settings file!", className);
        return nullptr;
    }
    FieldInfo* fieldInfo = info->GetField(fieldName);
    if (!fieldInfo)
    {
        wxLogError("Cannot find field=\"%s\" of conf class=\"%s\", check settings file!", fieldName, className);
        return nullptr;
    }

    wxXmlNode* ctrl = field->GetNext();
    if (!ctrl)
    {
        wxLogError("It has no \"%s\" child tag in the \"%s\" tag!", "ctrl", "merge");
        return nullptr;
    }
    if (ctrl->GetName() != "ctrl")
    {
        wxLogError("Not expected \"%s\" tag. It is expected \"%s\" tag!", ctrl->GetName(), "ctrl");
        return nullptr;
    }
    // Stores the resolved pointer, so the field must outlive the merge.
    return new MapMerge(fullName, ctrl->GetAttribute("name"), fieldInfo);
}

wxXmlNode* MapMergeHendler::CreateNode(MapMerge* merge)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "merge");
    auto* field = new wxXmlNode(wxXML_ELEMENT_NODE, "field");
    field->AddAttribute("name", merge->GetFullFieldName());
    // "field" is added before "ctrl" because the reader relies on that order.
    node->AddChild(field);
    auto* ctrl = new wxXmlNode(wxXML_ELEMENT_NODE, "ctrl");
    ctrl->AddAttribute("name", merge->GetCtrlName());
    node->AddChild(ctrl);
    return node;
}

} // namespace Dravnel::Configuration
