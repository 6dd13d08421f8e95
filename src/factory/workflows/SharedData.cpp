/*
 * Keeps named values in a list of maps reached by number; a write creates the maps it needs, and a
 * read past the end gives null.
 */
#include "factory/workflows/SharedData.h"

#include "data/ValueDataStringHashMap.h"

namespace Dravnel::Core
{

SharedData::~SharedData()
{
    for (ValueDataStringHashMap* values : m_items)
        values->DeleteContents();
    for (ValueDataStringHashMap* values : m_items)
        delete values;
    Clear();
}

void SharedData::SetValueData(size_t index, const wxString& name, ValueData* value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Index 2 in an empty store adds maps 0, 1 and 2.
    while (m_items.size() <= index)
        Add(new ValueDataStringHashMap());
    (*m_items[index])[name] = value;
}

ValueData* SharedData::GetValueData(size_t index, const wxString& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return index < m_items.size() ? m_items[index]->Find(name) : nullptr;
}

size_t SharedData::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_items.size();
}

} // namespace Dravnel::Core
