#include "factory/WorkFlowFactory.h"

#include "data/ValueData.h"
#include "data/ValueDataStringHashMap.h"

namespace Dravnel::Core
{

WorkFlowFactory* WorkFlowFactory::m_factory = nullptr;

WorkFlowFactory* WorkFlowFactory::GetInstance()
{
    if (!m_factory)
        m_factory = new WorkFlowFactory();
    return m_factory;
}

WorkFlowFactory::WorkFlowFactory() : m_defaultValues(100) {}

WorkFlowFactory::~WorkFlowFactory()
{
    for (auto& entry : m_defaultValues)
        entry.second->DeleteContents();
    m_defaultValues.clear();
    if (m_factory == this)
        m_factory = nullptr;
}

ValueDataStringHashMap* WorkFlowFactory::GetCommandDefaultValues(CommandType type) const
{
    const auto found = m_defaultValues.find(type);
    return found == m_defaultValues.end() ? nullptr : found->second.get();
}

void WorkFlowFactory::AddCommandDefaultValue(CommandType type, const wxString& name, ValueData* value)
{
    std::unique_ptr<ValueDataStringHashMap>& defaults = m_defaultValues[type];
    if (!defaults)
        defaults = std::make_unique<ValueDataStringHashMap>();
    ValueData*& slot = (*defaults)[name];
    delete slot;
    slot = value;
}

} // namespace Dravnel::Core
