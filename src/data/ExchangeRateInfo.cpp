/*
 * Keeps one table of exchange rates per base currency, together with the list of sources for them,
 * in a single instance created on first use. A lookup goes through FindRate to the table of the
 * base and then to the pair of the currency. The manual source is created first and stays last in
 * the list, which both adding and clearing sources rely on.
 */
#include "data/ExchangeRateInfo.h"

#include "data/ClassValue.h"
#include "data/MeasureNS.h"

#include <cmath>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

ExchangeRateInfo* ExchangeRateInfo::m_instance = nullptr;

namespace
{

constexpr int FIRST_CURRENCY = MeasureNS::CURRENCY_USD;
constexpr int LAST_CURRENCY = MeasureNS::CURRENCY_RUB;

bool IsKnownCurrency(int currency) { return currency >= FIRST_CURRENCY && currency <= LAST_CURRENCY; }

} // namespace

ExchangeRateInfo::ExchangeRateInfo() : m_systemCurrency(FIRST_CURRENCY), m_updated(false)
{
    // Must exist before any other source is added, because AddSource inserts in front of the last
    // entry.
    m_sources.Add(new RateSource(wxString(), wxString(), _("Set up manually")));
    for (int currency = FIRST_CURRENCY; currency <= LAST_CURRENCY; ++currency)
        m_currencies.Add(currency);
    for (int base : m_currencies)
    {
        Rate* rate = new Rate(base);
        // Every pair starts at 1.0, but only that of a currency with itself is marked as known, so
        // CanConvert can refuse the placeholders.
        for (int currency : m_currencies)
            rate->GetPairs().Add(new RateCurrencyPair(currency, 1.0, currency == base));
        m_rates.Add(rate);
    }
}

ExchangeRateInfo::~ExchangeRateInfo()
{
    for (size_t i = 0; i < m_sources.GetCount(); ++i)
        delete m_sources[i];
    m_sources.Clear();
    for (size_t i = 0; i < m_rates.GetCount(); ++i)
        delete m_rates[i];
    m_rates.Clear();
    // Clearing the pointer lets GetInstance build a new object after Free.
    if (m_instance == this)
        m_instance = nullptr;
}

ExchangeRateInfo* ExchangeRateInfo::GetInstance()
{
    if (!m_instance)
        m_instance = new ExchangeRateInfo();
    return m_instance;
}

void ExchangeRateInfo::Free() { delete m_instance; }

// Takes ownership of the source; the destructor or ClearSources deletes it.
void ExchangeRateInfo::AddSource(RateSource* source) { m_sources.Insert(source, m_sources.GetCount() - 1); }

void ExchangeRateInfo::ClearSources()
{
    // The manual source is saved from deletion and put back as the only entry.
    RateSource* manual = m_sources[m_sources.GetCount() - 1];
    for (size_t i = 0; i + 1 < m_sources.GetCount(); ++i)
        delete m_sources[i];
    m_sources.Clear();
    m_sources.Add(manual);
}

void ExchangeRateInfo::AddSource(const wxString& id, const wxString& url, const wxString& label)
{
    AddSource(new RateSource(id, url, label));
}

// Gives -1 when no source in the list has the stored id, for example after its source was cleared.
int ExchangeRateInfo::GetCurrentSourceIndex() const
{
    for (size_t i = 0; i < m_sources.GetCount(); ++i)
        if (m_sources[i]->GetId() == m_sourceId)
            return static_cast<int>(i);
    return -1;
}

void ExchangeRateInfo::UpdateSourceId(size_t position)
{
    if (position < m_sources.GetCount())
        m_sourceId = m_sources[position]->GetId();
}

// Tables are stored in currency order, so the offset from the first currency is the position. The
// range check has to come first.
Rate* ExchangeRateInfo::FindRate(int base) const
{
    return IsKnownCurrency(base) ? m_rates[static_cast<size_t>(base - FIRST_CURRENCY)] : nullptr;
}

void ExchangeRateInfo::SetRate(int currency, int base, double rate)
{
    Rate* table = FindRate(base);
    RateCurrencyPair* pair = table ? table->GetPair(currency) : nullptr;
    if (!pair)
    {
        wxLogError("Invalid currency!");
        return;
    }
    pair->SetRate(rate);
}

double ExchangeRateInfo::GetRate(int currency, int base) const
{
    const Rate* table = FindRate(base);
    const RateCurrencyPair* pair = table ? table->GetPair(currency) : nullptr;
    if (!pair)
    {
        wxLogError("Invalid currency!");
        // A neutral factor, so multiplying by it leaves an amount unchanged.
        return 1.0;
    }
    return pair->GetRate();
}

bool ExchangeRateInfo::CanConvert(int currency, int base) const
{
    const Rate* table = FindRate(base);
    const RateCurrencyPair* pair = table ? table->GetPair(currency) : nullptr;
    if (!pair)
        return false;
    const double rate = pair->GetRate();
    // A currency always converts to itself; other pairs need a known, positive and finite rate,
    // which also rules out NaN.
    return currency == base || (pair->IsKnown() && rate > 0.0 && std::isfinite(rate));
}

const RateCurrencyPairs* ExchangeRateInfo::GetRates(int base) const
{
    const Rate* table = FindRate(base);
    return table ? &table->GetPairs() : nullptr;
}

wxString ExchangeRateInfo::GetUpdatedRateText(int base) const
{
    wxString text = _("Currency rates were updated:") + "<BR>";
    const RateCurrencyPairs* pairs = GetRates(base);
    if (!pairs)
        return text;
    for (size_t i = 0; i < pairs->GetCount(); ++i)
    {
        // Shows the price of 100 units, so a rate of 0.25 appears as 25.00; the base itself is
        // left out.
        const RateCurrencyPair* pair = (*pairs)[i];
        if (pair->GetCurrency() == base)
            continue;
        text << "<BR>&nbsp;&nbsp;&nbsp;&nbsp;100&nbsp;" << ClassValue::GetISOCurrency(pair->GetCurrency()) << "&gt;"
             << ClassValue::GetISOCurrency(base) << ": " << wxString::Format("%.2f", pair->GetRate() * 100);
    }
    return text;
}

} // namespace Dravnel::Core
