#pragma once

#include "data/DependentChangesParameters.h"
#include "data/DependentChangesValues.h"
#include "data/HookValues.h"

#include <memory>

namespace Dravnel::Core
{

/// One dependent change: a trigger with its parameter and value changes, all owned.
class DependentChangesItem
{
public:
    /// Takes ownership of the three parts (each may be null).
    DependentChangesItem(HookValues* hook, DependentChangesParameters* parameters, DependentChangesValues* values)
        : m_hook(hook), m_parameters(parameters), m_values(values)
    {
    }

    HookValues* GetHookValues() const { return m_hook.get(); }
    DependentChangesParameters* GetParameters() const { return m_parameters.get(); }
    DependentChangesValues* GetValues() const { return m_values.get(); }

private:
    std::unique_ptr<HookValues> m_hook;
    std::unique_ptr<DependentChangesParameters> m_parameters;
    std::unique_ptr<DependentChangesValues> m_values;
};

} // namespace Dravnel::Core
