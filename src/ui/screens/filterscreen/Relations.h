#pragma once

#include "ui/screens/filterscreen/ParamControlRelation.h"

#include <cstddef>
#include <vector>

namespace Dravnel::UI
{

/// A growable list of relations in binding order. It does not delete its elements: the
/// criteria editor that fills it does.
class Relations
{
public:
    /// Appends the relation `copies` times.
    void Add(ParamControlRelation* relation, size_t copies = 1) { m_items.insert(m_items.end(), copies, relation); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    ParamControlRelation* operator[](size_t position) const { return m_items[position]; }
    ParamControlRelation* Item(size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<ParamControlRelation*> m_items;
};

} // namespace Dravnel::UI
