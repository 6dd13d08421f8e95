/*
 * Turns a "group" element into a tree of MapGroup objects and back. CreateMapGroup walks the
 * children in file order, hands pages to MapItemHendler and calls itself for nested groups. One
 * invalid element anywhere below makes every enclosing call return null, so the caller gets a
 * whole tree or nothing.
 */
#include "configuration/MapGroupHendler.h"

#include "configuration/MapGroup.h"
#include "configuration/MapItem.h"
#include "configuration/MapItemHendler.h"

#include <memory>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

MapGroup* MapGroupHendler::CreateMapGroup(wxXmlNode* node, Settings* settings, const wxString& resourcesDir)
{
    if (!node)
        return nullptr;
    if (node->GetName() != "group")
    {
        wxLogError("Not expected \"%s\" tag. It is expected \"%s\" tag!", node->GetName(), "group");
        return nullptr;
    }
    const wxString name = node->GetAttribute("name");
    if (name.empty())
    {
        wxLogError("The attribute \"%s\" of \"%s\" tag is empty!", "name", "group");
        return nullptr;
    }

    // Held by a smart pointer until the end, so each early return below also deletes the parts
    // already added.
    auto group = std::make_unique<MapGroup>(name);
    const wxString image = node->GetAttribute("image");
    // Without the attribute the image stays -1; text that is no number gives 0.
    if (!image.empty())
        group->SetImage(wxAtoi(image));

    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    {
        const wxString tag = child->GetName();
        if (tag == "item")
        {
            MapItem* item = MapItemHendler::CreateItem(child, settings, resourcesDir);
            if (!item)
            {
                // The level below has already logged the cause; this line adds the group's name,
                // so the log reads from the innermost element outwards.
                wxLogError("The \"%s\" tag \"%s\"=\"%s\" contains some not valid \"%s\" tag!", "group", "name", name,
                           "item");
                return nullptr;
            }
            group->Add(item);
        }
        else if (tag == "group")
        {
            MapGroup* subGroup = CreateMapGroup(child, settings, resourcesDir);
            if (!subGroup)
            {
                wxLogError("The \"%s\" tag \"%s\"=\"%s\" contains some not valid \"%s\" tag!", "group", "name", name,
                           "group");
                return nullptr;
            }
            group->Add(subGroup);
        }
        else
        {
            wxLogError("Unexpected tag \"%s\"!", tag);
            return nullptr;
        }
    }
    return group.release();
}

// Recurses like the reader. The array is a copy of pointers only, so the parts stay with the
// group, while the new child nodes pass to their parent node.
wxXmlNode* MapGroupHendler::CreateNode(MapGroup* group)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "group");
    node->AddAttribute("name", group->GetName());
    for (MapPart* part : group->GetArray())
        node->AddChild(part->IsItem() ? MapItemHendler::CreateNode(part->GetItem()) : CreateNode(part->GetGroup()));
    return node;
}

} // namespace Dravnel::Configuration
