/*
 * Turns the children of the root element into classes of the single settings store, and the store
 * back into a new document. The content of each class is left to ConfigurationClassInfoHendler.
 * The element name serves as the key of the class in both directions.
 */
#include "configuration/SettingsHendler.h"

#include "configuration/ConfigurationClassInfoHendler.h"
#include "configuration/Settings.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

Settings* SettingsHendler::CreateSettings(wxXmlDocument* document)
{
    if (!document)
        return nullptr;
    wxXmlNode* root = document->GetRoot();
    if (!root)
    {
        wxLogError("Root node is NULL!");
        return nullptr;
    }
    if (root->GetName() != "settings")
    {
        wxLogError("Invalid root node in XML settings file!");
        return nullptr;
    }
    if (!root->GetChildren())
    {
        wxLogError("It has no classes in the settings file!");
        return nullptr;
    }
    Settings* settings = Settings::GetInstance();
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    {
        ConfigurationClassInfo* info = ConfigurationClassInfoHendler::CreateConfClass(child);
        if (!info)
        {
            wxLogError("The settings file contains some not valid classes!");
            // The classes before this one are already in the store; emptying it keeps half a file
            // from passing as the settings.
            settings->Crear();
            return nullptr;
        }
        settings->AddClass(child->GetName(), info);
    }
    return settings;
}

wxXmlDocument* SettingsHendler::CreateXmlDocument(Settings* settings)
{
    auto* document = new wxXmlDocument();
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "settings");
    root->AddAttribute("version", "1.0.0.0");
    // The copied map points at the store's own class objects, so the store must keep them until
    // the nodes are built.
    const ConfClassInfoHashMap classes = settings->GetHash();
    wxArrayString names;
    for (const auto& entry : classes)
        if (entry.second)
            names.Add(entry.first);
    // A hash map has no order to rely on; sorting keeps the classes in the same order from one
    // save to the next.
    names.Sort();
    for (const wxString& name : names)
        root->AddChild(ConfigurationClassInfoHendler::CreateNode(classes.find(name)->second, name));
    document->SetRoot(root);
    return document;
}

} // namespace Dravnel::Configuration
