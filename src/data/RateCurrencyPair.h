#pragma once

#include <atomic>

namespace Dravnel::Core
{

/// The worth of one unit of a currency in units of the base currency of the Rate that
/// holds the pair. Worker threads read the rate while the main thread may set it, so it
/// is kept as an atomic value.
class RateCurrencyPair
{
public:
    RateCurrencyPair(int currency, double rate) : m_currency(currency), m_rate(rate) {}
    RateCurrencyPair(const RateCurrencyPair&) = delete;
    RateCurrencyPair& operator=(const RateCurrencyPair&) = delete;

    int GetCurrency() const { return m_currency; }
    double GetRate() const { return m_rate.load(std::memory_order_relaxed); }
    void SetRate(double rate) { m_rate.store(rate, std::memory_order_relaxed); }

private:
    int m_currency;
    std::atomic<double> m_rate;
};

} // namespace Dravnel::Core
