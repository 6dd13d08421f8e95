#pragma once

#include "configuration/FieldInfo.h"

#include <wx/hashmap.h>

namespace Dravnel::Configuration
{

WX_DECLARE_STRING_HASH_MAP(FieldInfo*, FieldInfoHashMap);

/// One settings class: its fields by name (case-sensitive). Owns the fields.
class ConfigurationClassInfo
{
public:
    ConfigurationClassInfo() : m_fields(100) {}
    ~ConfigurationClassInfo();
    ConfigurationClassInfo(const ConfigurationClassInfo&) = delete;
    ConfigurationClassInfo& operator=(const ConfigurationClassInfo&) = delete;

    /// The field, or null when the class has none of that name (not logged).
    FieldInfo* GetField(const wxString& name) const;
    /// Stores the field, taking ownership; replaces (and deletes) a field of the same name.
    void AddField(const wxString& name, FieldInfo* field);
    /// A copy of the map sharing the fields; the class keeps ownership.
    FieldInfoHashMap GetHash() const { return m_fields; }

private:
    FieldInfoHashMap m_fields;
};

} // namespace Dravnel::Configuration
