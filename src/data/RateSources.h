#pragma once

#include "data/RateSource.h"

#include <vector>

namespace Dravnel::Core
{

/// An ordered array of rate sources; owns nothing (ExchangeRateInfo owns its sources).
class RateSources
{
public:
    /// Appends the source `count` times.
    void Add(RateSource* source, size_t count = 1) { m_items.insert(m_items.end(), count, source); }
    void Insert(RateSource* source, size_t position, size_t count = 1)
    {
        m_items.insert(m_items.begin() + position, count, source);
    }
    size_t GetCount() const { return m_items.size(); }
    RateSource* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<RateSource*> m_items;
};

} // namespace Dravnel::Core
