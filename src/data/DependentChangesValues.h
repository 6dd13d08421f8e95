#pragma once

#include "data/ArrayParameterValueIds.h"

namespace Dravnel::Core
{

/// Which values of which parameters a dependent change allows or forbids.
class DependentChangesValues
{
public:
    enum Scope
    {
        /// All ("*"): the list is empty and no values change.
        SCOPE_ALL = 1,
        SCOPE_LISTED = 2,
        SCOPE_LISTED_REVERSED = 3
    };

    DependentChangesValues(int scope, bool show) : m_scope(scope), m_show(show) {}

    ArrayParameterValueIds& GetValuesIds() { return m_values; }
    const ArrayParameterValueIds& GetValuesIds() const { return m_values; }
    int GetScope() const { return m_scope; }
    /// True allows exactly the listed values, false forbids them.
    bool IsShow() const { return m_show; }
    bool IsEffectiveShow() const { return m_scope == SCOPE_LISTED_REVERSED ? !m_show : m_show; }

private:
    ArrayParameterValueIds m_values;
    int m_scope;
    bool m_show;
};

} // namespace Dravnel::Core
