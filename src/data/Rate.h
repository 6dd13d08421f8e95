#pragma once

#include "data/RateCurrencyPairs.h"

namespace Dravnel::Core
{

/// The rates of every currency in one base currency; owns its pairs.
class Rate
{
public:
    explicit Rate(int baseCurrency) : m_baseCurrency(baseCurrency) {}
    ~Rate();
    Rate(const Rate&) = delete;
    Rate& operator=(const Rate&) = delete;

    int GetBaseCurrency() const { return m_baseCurrency; }
    /// The pairs in order; a pair added through it belongs to this rate.
    RateCurrencyPairs& GetPairs() { return m_pairs; }
    const RateCurrencyPairs& GetPairs() const { return m_pairs; }
    /// The pair of a currency, or null.
    RateCurrencyPair* GetPair(int currency) const;

private:
    int m_baseCurrency;
    RateCurrencyPairs m_pairs;
};

} // namespace Dravnel::Core
