/*
 * Turns a class element into an object with a field for each distinct child name, and such an
 * object back into an element, leaving the values to FieldInfoHendler. Reading is all or nothing:
 * one child that gives no field fails the whole class. Writing skips null field pointers and goes
 * by name, so the order of a file read earlier is not kept.
 */
#include "configuration/ConfigurationClassInfoHendler.h"

#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfoHendler.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <memory>

namespace Dravnel::Configuration
{

ConfigurationClassInfo* ConfigurationClassInfoHendler::CreateConfClass(wxXmlNode* node)
{
    if (!node)
        return nullptr;
    if (!node->GetChildren())
    {
        wxLogError("It has no field for the class name=\"%s\"!", node->GetName());
        return nullptr;
    }
    // Holds the fields added so far, so the early return on a bad field frees them too.
    auto info = std::make_unique<ConfigurationClassInfo>();
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    {
        FieldInfo* field = FieldInfoHendler::CreateField(child);
        if (!field)
        {
            wxLogError("The configuration class name=\"%s\" contains some not valid field!", node->GetName());
            return nullptr;
        }
        // Of two children with one name the later wins: AddField deletes the earlier field.
        info->AddField(child->GetName(), field);
    }
    return info.release();
}

wxXmlNode* ConfigurationClassInfoHendler::CreateNode(ConfigurationClassInfo* info, const wxString& name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    const FieldInfoHashMap fields = info->GetHash();
    // Name order keeps the file byte-stable across saves; the hash map's own order
    // depends on the history of insertions.
    wxArrayString names;
    for (const auto& entry : fields)
        if (entry.second)
            names.Add(entry.first);
    names.Sort();
    for (const wxString& fieldName : names)
        node->AddChild(FieldInfoHendler::CreateNode(fields.find(fieldName)->second, fieldName));
    return node;
}

} // namespace Dravnel::Configuration
