#pragma once

#include "data/Rate.h"

#include <vector>

namespace Dravnel::Core
{

/// An ordered array of rates, one per base currency; owns nothing (ExchangeRateInfo
/// owns its rates).
class Rates
{
public:
    /// Appends the rate `count` times.
    void Add(Rate* rate, size_t count = 1) { m_items.insert(m_items.end(), count, rate); }
    size_t GetCount() const { return m_items.size(); }
    Rate* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<Rate*> m_items;
};

} // namespace Dravnel::Core
