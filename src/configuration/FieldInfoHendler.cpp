/*
 * Converts one field to and from its XML element, leaving the value's own form to
 * wxVariantHendler.
 */
#include "configuration/FieldInfoHendler.h"

#include "configuration/FieldInfo.h"
#include "configuration/wxVariantHendler.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

FieldInfo* FieldInfoHendler::CreateField(wxXmlNode* node)
{
    if (!node)
        return nullptr;
    wxVariantData* data = wxVariantHendler::CreateVariantData(node->GetChildren());
    if (!data)
    {
        wxLogError("Invalid value of filed name=\"%s\"!", node->GetName());
        return nullptr;
    }
    // The variant takes over the reference to the data, so nothing is released here.
    return new FieldInfo(wxVariant(data));
}

wxXmlNode* FieldInfoHendler::CreateNode(FieldInfo* field, const wxString& name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // A null variant has no data to write: its field becomes an element without children.
    if (!field->GetValue().IsNull())
        node->AddChild(wxVariantHendler::CreateNode(field->GetValue().GetData()));
    return node;
}

} // namespace Dravnel::Configuration
