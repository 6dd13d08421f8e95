#pragma once

#include "data/ArraySizeT.h"

namespace Dravnel::Core
{

/// Which parameters a dependent change shows or hides.
class DependentChangesParameters
{
public:
    enum Scope
    {
        /// Every parameter of the page ("*"); the id list is empty.
        SCOPE_ALL = 1,
        SCOPE_LISTED = 2,
        /// The listed parameters with the show flag taken the other way round.
        SCOPE_LISTED_REVERSED = 3
    };

    DependentChangesParameters(int scope, bool show) : m_scope(scope), m_show(show) {}

    ArraySizeT& GetParametersIds() { return m_ids; }
    const ArraySizeT& GetParametersIds() const { return m_ids; }
    int GetScope() const { return m_scope; }
    /// True shows (enables) the parameters, false hides them.
    bool IsShow() const { return m_show; }
    /// The show flag, inverted for scope 3.
    bool IsEffectiveShow() const { return m_scope == SCOPE_LISTED_REVERSED ? !m_show : m_show; }

private:
    ArraySizeT m_ids;
    int m_scope;
    bool m_show;
};

} // namespace Dravnel::Core
