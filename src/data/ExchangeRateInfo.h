#pragma once

#include "data/RateSources.h"
#include "data/Rates.h"

#include <atomic>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The process-wide exchange rates between the currencies 800 (US dollar), 801 (euro) and
/// 802 (rouble), the rate sources and the current one, and the system (display) currency.
/// Rates, sources and the system currency are changed on the main thread; worker threads
/// read single rates and the system currency, which are atomic values.
class ExchangeRateInfo
{
public:
    /// Frees every source and every rate with its pairs; forgets the single instance.
    ~ExchangeRateInfo();
    ExchangeRateInfo(const ExchangeRateInfo&) = delete;
    ExchangeRateInfo& operator=(const ExchangeRateInfo&) = delete;

    /// Created on first use: system currency 800, only the manual source, and every rate
    /// 1.0, unknown but for a currency in itself.
    static ExchangeRateInfo* GetInstance();
    /// Deletes the single instance at shut-down.
    static void Free();

    int GetSystemCurrency() const { return m_systemCurrency; }
    void SetSystemCurrency(int currency) { m_systemCurrency = currency; }

    const RateSources& GetSources() const { return m_sources; }
    /// Takes ownership and inserts the source just before the manual one, which stays last.
    void AddSource(RateSource* source);
    void AddSource(const wxString& id, const wxString& url, const wxString& label);
    /// Frees every source but the manual one, before a login delivers them again.
    void ClearSources();
    const wxString& GetSourceId() const { return m_sourceId; }
    void SetSourceId(const wxString& id) { m_sourceId = id; }
    /// Position of the first source with the current id, or -1.
    int GetCurrentSourceIndex() const;
    /// The current id becomes that of the source at `position`; a position past the list
    /// changes nothing.
    void UpdateSourceId(size_t position);

    /// One unit of `currency` is worth `rate` units of `base`, a rate known from now on.
    /// An id outside the table is logged and ignored.
    void SetRate(int currency, int base, double rate);
    /// The worth of one unit of `currency` in units of `base`, known or not; 1.0, logged,
    /// for an id outside the table (-1 included).
    double GetRate(int currency, int base) const;
    /// Whether an amount in `currency` can be shown in `base`: the same currency of the
    /// table, or a known, positive rate. False without a log line for any other id.
    bool CanConvert(int currency, int base) const;
    /// The rates per base currency 800, 801, 802, for storing.
    const Rates& GetRates() const { return m_rates; }
    /// The pairs of one base currency; null for an id outside the table.
    const RateCurrencyPairs* GetRates(int base) const;
    const wxArrayInt& GetCurrencies() const { return m_currencies; }

    /// Set when a fetch brought new rates that the offer views have not taken up yet.
    bool WasUpdated() const { return m_updated; }
    void SetUpdated(bool updated) { m_updated = updated; }
    /// HTML information text listing 100 units of every other currency in `base`.
    wxString GetUpdatedRateText(int base) const;

private:
    ExchangeRateInfo();

    /// The rate of a base currency, or null for an id outside the table.
    Rate* FindRate(int base) const;

    std::atomic<int> m_systemCurrency;
    RateSources m_sources;
    wxString m_sourceId;
    Rates m_rates;
    wxArrayInt m_currencies;
    std::atomic<bool> m_updated;

    static ExchangeRateInfo* m_instance;
};

} // namespace Dravnel::Core
