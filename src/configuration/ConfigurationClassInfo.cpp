/*
 * Deletes the fields together with the class; callers only borrow the pointers.
 */
#include "configuration/ConfigurationClassInfo.h"

namespace Dravnel::Configuration
{

ConfigurationClassInfo::~ConfigurationClassInfo()
{
    for (auto& entry : m_fields)
        delete entry.second;
}

FieldInfo* ConfigurationClassInfo::GetField(const wxString& name) const
{
    auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : found->second;
}

void ConfigurationClassInfo::AddField(const wxString& name, FieldInfo* field)
{
    FieldInfo*& slot = m_fields[name];
    // Storing the same pointer again must not delete it; a new name's slot starts null.
    if (slot != field)
        delete slot;
    slot = field;
}

} // namespace Dravnel::Configuration
