#pragma once

#include "data/RateCurrencyPair.h"

#include <vector>

namespace Dravnel::Core
{

/// An ordered array of currency pairs; owns nothing (a Rate owns its pairs).
class RateCurrencyPairs
{
public:
    /// Appends the pair `count` times.
    void Add(RateCurrencyPair* pair, size_t count = 1) { m_items.insert(m_items.end(), count, pair); }
    size_t GetCount() const { return m_items.size(); }
    RateCurrencyPair* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<RateCurrencyPair*> m_items;
};

} // namespace Dravnel::Core
