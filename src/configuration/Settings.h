#pragma once

#include "configuration/ConfigurationClassInfo.h"

#include <wx/hashmap.h>

namespace Dravnel::Configuration
{

WX_DECLARE_STRING_HASH_MAP(ConfigurationClassInfo*, ConfClassInfoHashMap);

/// The process-wide settings store: settings classes by name. Owns the classes.
/// Filled once at start from the settings file; main thread only afterwards.
/// The application object deletes the instance at exit, after writing the file.
class Settings
{
public:
    static Settings* GetInstance();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The class, or null after logging "Cannot find '%s' in setting.".
    ConfigurationClassInfo* GetClass(const wxString& name) const;
    /// Stores the class, taking ownership; replaces (and deletes) a class of the same name.
    void AddClass(const wxString& name, ConfigurationClassInfo* info);
    /// Deletes every class and its fields.
    void Crear();
    /// A copy of the map sharing the classes; the store keeps ownership.
    ConfClassInfoHashMap GetHash() const { return m_classes; }

    /// The field of a class, or null (the missing class is logged by GetClass).
    FieldInfo* GetField(const wxString& className, const wxString& fieldName) const;

private:
    Settings() : m_classes(100) {}

    ConfClassInfoHashMap m_classes;
    static Settings* m_instance;
};

} // namespace Dravnel::Configuration
