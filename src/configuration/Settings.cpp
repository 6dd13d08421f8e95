/*
 * Maps class names to heap objects that the map owns through raw pointers, so AddClass, Crear and
 * the destructor free what they drop; GetField finds the class through GetClass and then asks it
 * for the field.
 */
#include "configuration/Settings.h"

#include <wx/log.h>

namespace Dravnel::Configuration
{

Settings* Settings::m_instance = nullptr;

Settings* Settings::GetInstance()
{
    if (!m_instance)
        m_instance = new Settings();
    return m_instance;
}

Settings::~Settings()
{
    Crear();
    if (m_instance == this)
        m_instance = nullptr;
}

ConfigurationClassInfo* Settings::GetClass(const wxString& name) const
{
    auto found = m_classes.find(name);
    if (found == m_classes.end() || !found->second)
    {
        wxLogError("Cannot find '%s' in setting.", name);
        return nullptr;
    }
    return found->second;
}

void Settings::AddClass(const wxString& name, ConfigurationClassInfo* info)
{
    // For a new name operator[] makes a null slot, where the delete does nothing. Adding the
    // pointer that is already stored must not free it, hence the comparison.
    ConfigurationClassInfo*& slot = m_classes[name];
    if (slot != info)
        delete slot;
    slot = info;
}

void Settings::Crear()
{
    for (auto& entry : m_classes)
        delete entry.second;
    m_classes.clear();
}

FieldInfo* Settings::GetField(const wxString& className, const wxString& fieldName) const
{
    ConfigurationClassInfo* info = GetClass(className);
    return info ? info->GetField(fieldName) : nullptr;
}

} // namespace Dravnel::Configuration
