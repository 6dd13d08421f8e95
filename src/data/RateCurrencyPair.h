#pragma once

#include <atomic>

namespace Dravnel::Core
{

/// The worth of one unit of a currency in units of the base currency of the Rate that
/// holds the pair, and whether that worth is known: a rate that no source, store or user
/// gave is a stand-in that converts nothing. Worker threads read the pair while the main
/// thread may set it, so both are kept as atomic values.
class RateCurrencyPair
{
public:
    RateCurrencyPair(int currency, double rate, bool known = true) : m_currency(currency), m_rate(rate), m_known(known)
    {
    }
    RateCurrencyPair(const RateCurrencyPair&) = delete;
    RateCurrencyPair& operator=(const RateCurrencyPair&) = delete;

    int GetCurrency() const { return m_currency; }
    double GetRate() const { return m_rate.load(std::memory_order_relaxed); }
    /// The rate becomes known.
    void SetRate(double rate)
    {
        m_rate.store(rate, std::memory_order_relaxed);
        m_known.store(true, std::memory_order_relaxed);
    }
    bool IsKnown() const { return m_known.load(std::memory_order_relaxed); }

private:
    int m_currency;
    std::atomic<double> m_rate;
    std::atomic<bool> m_known;
};

} // namespace Dravnel::Core
