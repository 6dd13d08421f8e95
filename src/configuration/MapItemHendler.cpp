/*
 * Turns an "item" element into a MapItem and back, leaving each "merge" child to MapMergeHendler.
 * Reading is all or nothing: a missing name or file, a foreign child or an invalid merge logs a
 * line and yields null.
 */
#include "configuration/MapItemHendler.h"

#include "configuration/MapItem.h"
#include "configuration/MapMergeHendler.h"

#include <memory>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

MapItem* MapItemHendler::CreateItem(wxXmlNode* node, Settings* settings, const wxString& resourcesDir)
{
    if (!node)
        return nullptr;
    if (node->GetName() != "item")
    {
        wxLogError("Not expected \"%s\" tag. It is expected \"%s\" tag!", node->GetName(), "item");
        return nullptr;
    }
    const wxString name = node->GetAttribute("name");
    const wxString title = node->GetAttribute("title");
    // Name and "xrc" are required, but an empty title is accepted.
    if (name.empty())
    {
        wxLogError("The attribute \"%s\" of \"%s\" tag is empty!", "name", "item");
        return nullptr;
    }
    const wxString xrc = node->GetAttribute("xrc");
    if (xrc.empty())
    {
        wxLogError("The attribute \"%s\" of \"%s\" tag is empty!", "xrc", "item");
        return nullptr;
    }

    // With the folder "res" and xrc "pages/mail.xrc", the item gets "res/pages/mail.xrc" where the
    // separator is a slash. The smart pointer deletes the item and the merges added so far on any
    // early return below.
    auto item = std::make_unique<MapItem>(name, title, resourcesDir + wxFileName::GetPathSeparator() + xrc);
    const wxString image = node->GetAttribute("image");
    if (!image.empty())
        item->SetImage(wxAtoi(image));

    // A page without children is valid and simply has no bindings.
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetName() != "merge")
        {
            wxLogError("The \"%s\" tag name=\"%s\" is contains not valid child tag=\"%s\"!", "item", name,
                       child->GetName());
            return nullptr;
        }
        MapMerge* merge = MapMergeHendler::CreateMerge(child, settings);
        if (!merge)
        {
            wxLogError("The \"%s\" tag \"%s\"=\"%s\" contains some not valid \"%s\" tag!", "item", "name", name,
                       "merge");
            return nullptr;
        }
        item->Add(merge);
    }
    // Ownership passes to the caller here, once nothing can fail any more.
    return item.release();
}

wxXmlNode* MapItemHendler::CreateNode(MapItem* item)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "item");
    node->AddAttribute("name", item->GetName());
    node->AddAttribute("title", item->GetTitle());
    node->AddAttribute("xrc", item->GetXrc());
    // Children are appended in array order, so the merges keep their order when written.
    for (MapMerge* merge : item->GetMapMergeArray())
        node->AddChild(MapMergeHendler::CreateNode(merge));
    return node;
}

} // namespace Dravnel::Configuration
