/*
 * Reduces each offer to an entry of price, currency and creation time, converts the price at the
 * current rate, and folds it into running counts, extremes and an exact sum. `Recount` has to come
 * first, since it sets the display currency that every conversion uses. After that a caller checks
 * `Follows`, reports offers through `Add`, `Remove` or `Change`, and calls `Seen` to move to the
 * list's new revision. A removal that cannot be undone arithmetically marks the figures stale, and
 * later reports are then ignored until the next `Recount`.
 */
#include "ui/messview/ListPriceFigures.h"

#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/ItemsInGroupsBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dravnel::UI
{

// Adding 1e16, 1 and -1e16 leaves exactly 1, where plain doubles would give 0: the 1 lost in
// rounding 1e16 + 1 stays behind as a part of its own.
void ExactSum::Add(double value)
{
    // Each part meets the value in turn: their rounded sum goes on, the rounding error is
    // kept as a part (Shewchuk's exact summation).
    size_t kept = 0;
    for (double part : m_parts)
    {
        // The error formula below is exact only when `value` has the larger magnitude. `part` is a
        // copy, so the swap leaves the stored part alone.
        if (std::fabs(value) < std::fabs(part))
            std::swap(value, part);
        const double high = value + part;
        const double low = part - (high - value);
        // At most one error is kept per part read, so this overwrites only slots the loop has
        // already passed.
        if (low != 0.0)
            m_parts[kept++] = low;
        value = high;
    }
    m_parts.resize(kept);
    if (value != 0.0)
        m_parts.push_back(value);
}

double ExactSum::GetValue() const
{
    if (m_parts.empty())
        return 0.0;
    size_t n = m_parts.size();
    double high = m_parts[--n];
    double low = 0.0;
    // Goes from the largest part down and stops at the first rounding error, as the smaller parts
    // can then matter only in a tie.
    while (n > 0)
    {
        const double x = high;
        const double y = m_parts[--n];
        high = x + y;
        low = y - (high - x);
        if (low != 0.0)
            break;
    }
    // Half-way cases round to even on the whole sum, not on its first parts.
    if (n > 0 && ((low < 0.0 && m_parts[n - 1] < 0.0) || (low > 0.0 && m_parts[n - 1] > 0.0)))
    {
        // Doubling `low` moves `high` by exactly that amount only if `low` was half a step. With
        // parts 2^-60, 1 and 1e16, the tie first rounds to 1e16, and the tiny part lifts it to
        // 1e16 + 2.
        const double y = low * 2.0;
        const double x = high + y;
        if (y == x - high)
            high = x;
    }
    return high;
}

bool ListPriceFigures::Entry::operator==(const Entry& other) const
{
    // Equal bit for bit: an undefined price equals itself here.
    const bool samePrice = price == other.price || (std::isnan(price) && std::isnan(other.price));
    return samePrice && currency == other.currency && created == other.created;
}

ListPriceFigures::Entry ListPriceFigures::EntryOf(const Core::CatalogItem& offer)
{
    const wxDateTime& created = offer.GetDateCreated();
    return Entry{offer.GetPrice(), offer.GetCurrencyId(), created.IsValid() ? created.GetValue().GetValue() : NoTime};
}

double ListPriceFigures::RateOf(int currency) const
{
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    if (currency == m_systemCurrency)
        return 1.0;
    if (!rates->CanConvert(currency, m_systemCurrency))
        return std::numeric_limits<double>::quiet_NaN();
    return rates->GetRate(currency, m_systemCurrency);
}

bool ListPriceFigures::Value(const Entry& entry, double& value)
{
    const double rate = RateOf(entry.currency);
    // An unknown rate is noted too, so that `Follows` notices when it becomes known. `emplace`
    // keeps the rate first noted for a currency.
    m_rates.emplace(entry.currency, rate);
    if (std::isnan(rate))
        return false;
    value = entry.price * rate;
    return true;
}

void ListPriceFigures::AddEntry(const Entry& entry)
{
    ++m_count;
    m_newest = std::max(m_newest, entry.created);
    double value = 0.0;
    if (!Value(entry, value))
        return;
    ++m_priced;
    // With the running extreme as first argument, `std::max` and `std::min` keep it when `value`
    // is not-a-number.
    m_extremes.maximumPrice = std::max(m_extremes.maximumPrice, value);
    m_extremes.minimumPrice = std::min(m_extremes.minimumPrice, value);
    if (std::isfinite(value))
        m_sum.Add(value);
    else
    {
        m_nonFinite += value;
        m_anyNonFinite = true;
    }
}

void ListPriceFigures::RemoveEntry(const Entry& entry)
{
    double value = 0.0;
    // Uses today's rate, which matches the one added earlier only if `Follows` held beforehand.
    const bool priced = Value(entry, value);
    // The newest offer leaving needs the next newest, which only a recount finds.
    if (m_count == 0 || (priced && m_priced == 0) || (entry.created != NoTime && entry.created == m_newest))
    {
        Invalidate();
        return;
    }
    if (!priced)
    {
        --m_count;
        return;
    }
    // An extreme leaving needs the next one, which only a recount finds; so does a price
    // that cannot be taken back out of a sum.
    if (!std::isfinite(value) || value == m_extremes.minimumPrice || value == m_extremes.maximumPrice)
    {
        Invalidate();
        return;
    }
    --m_count;
    --m_priced;
    m_sum.Subtract(value);
}

void ListPriceFigures::Recount(const Core::ItemsInGroupsBase& items)
{
    m_stale = false;
    m_count = 0;
    m_priced = 0;
    m_newest = NoTime;
    m_sum.Clear();
    m_nonFinite = 0.0;
    m_anyNonFinite = false;
    m_extremes = Core::AggregateInformation();
    m_rates.clear();
    // Must be set before the loop, because `RateOf` converts into this currency.
    m_systemCurrency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    for (size_t row = 0; row < items.GetCount(); ++row)
    {
        const Core::ItemOrGroupData* entry = items[row];
        if (entry->IsGroup() || !entry->GetItem() || !entry->GetItem()->GetCatalogItem())
            continue;
        AddEntry(EntryOf(*entry->GetItem()->GetCatalogItem()));
    }
    Seen(items);
}

bool ListPriceFigures::Follows(const Core::ItemsInGroupsBase& items, uint64_t revision) const
{
    // `revision` may be the one from before a merge, which lets the caller add the merged offers
    // and then call `Seen`.
    if (m_stale || m_list != &items || m_revision != revision)
        return false;
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    if (rates->GetSystemCurrency() != m_systemCurrency)
        return false;
    for (const auto& [currency, rate] : m_rates)
    {
        const double now = RateOf(currency);
        if (!(now == rate || (std::isnan(now) && std::isnan(rate))))
            return false;
    }
    return true;
}

void ListPriceFigures::Add(const Core::CatalogItem& offer)
{
    if (!m_stale)
        AddEntry(EntryOf(offer));
}

void ListPriceFigures::Remove(const Core::CatalogItem& offer)
{
    if (!m_stale)
        RemoveEntry(EntryOf(offer));
}

void ListPriceFigures::Change(const Entry& before, const Core::CatalogItem& offer)
{
    const Entry after = EntryOf(offer);
    if (m_stale || before == after)
        return;
    RemoveEntry(before);
    // Taking out the old entry may have made the figures stale; the recount will then read the new
    // values from the list itself.
    if (!m_stale)
        AddEntry(after);
}

void ListPriceFigures::Seen(const Core::ItemsInGroupsBase& items)
{
    m_list = &items;
    m_revision = items.GetRevision();
    m_extremes.valid = items.GetCount() > 0;
}

Core::AggregateInformation ListPriceFigures::GetInformation() const
{
    Core::AggregateInformation information = m_extremes;
    information.count = m_count;
    information.pricedCount = m_priced;
    information.lastSearch = m_newest == NoTime ? wxDateTime() : wxDateTime(wxLongLong(m_newest));
    information.middlePrice = 0.0;
    if (m_priced > 0)
    {
        const double sum = m_anyNonFinite ? m_sum.GetValue() + m_nonFinite : m_sum.GetValue();
        // Divides by the priced offers, not by all: prices 10 and 20 plus one without a rate give
        // a mean of 15 and a count of 3.
        information.middlePrice = sum / static_cast<double>(m_priced);
    }
    return information;
}

} // namespace Dravnel::UI
