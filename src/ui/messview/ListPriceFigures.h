#pragma once

#include "data/AggregateInformation.h"

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace Dravnel::Core
{
class CatalogItem;
class ItemsInGroupsBase;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// A sum of doubles kept exactly, as a few non-overlapping parts, so that adding and taking
/// away values in any order gives the same, correctly rounded, result as summing the values
/// present in one go. Finite values only.
class ExactSum
{
public:
    void Add(double value);
    void Subtract(double value) { Add(-value); }
    /// The sum rounded to the nearest double.
    double GetValue() const;
    void Clear() { m_parts.clear(); }

private:
    /// Ascending magnitude, no two overlapping.
    std::vector<double> m_parts;
};

/// The figures of an offer list's price footer (count, lowest, mean and highest price in the
/// display currency, and the newest creation time of the listed offers), kept up to date by what changes in the list
/// instead of recounting the whole list on every reload. A price counts only when it can be shown in the display
/// currency (in it, or through a known rate): prices in other currencies are counted as
/// offers but never mixed into the figures at a made-up rate. The figures remember which
/// list and which revision of its rows they stand for, and the rate they used for every
/// currency; whoever changes the list reports the offers that came or went, and anything
/// else (a re-read, a changed or newly known rate, an extreme price leaving) makes the next
/// reload count the list afresh. Window-free; main thread only, like the list's rows.
class ListPriceFigures
{
public:
    /// Counts every offer of the list afresh.
    void Recount(const Core::ItemsInGroupsBase& items);
    /// Whether the figures stand for this list at `revision` of its rows, with the current
    /// exchange rates: only then may offers be added or taken away.
    bool Follows(const Core::ItemsInGroupsBase& items, uint64_t revision) const;
    /// An offer that came into the counted list.
    void Add(const Core::CatalogItem& offer);
    /// An offer that left the counted list.
    void Remove(const Core::CatalogItem& offer);
    /// The list's rows changed by the offers reported since: the figures follow its current
    /// revision.
    void Seen(const Core::ItemsInGroupsBase& items);
    /// The next reload counts afresh.
    void Invalidate() { m_stale = true; }

    /// What an offer adds to the figures; two offers with equal entries count alike.
    struct Entry
    {
        double price = 0.0;
        int currency = 0;
        /// The creation time in milliseconds since 1970; `NoTime` for an offer without one.
        int64_t created = NoTime;
        bool operator==(const Entry& other) const;
    };
    static constexpr int64_t NoTime = std::numeric_limits<int64_t>::min();
    static Entry EntryOf(const Core::CatalogItem& offer);
    /// An offer changed in place from `before` to what it holds now.
    void Change(const Entry& before, const Core::CatalogItem& offer);

    /// The figures as the footer shows them; their time is the newest creation time of the
    /// listed offers (invalid for a list without one).
    Core::AggregateInformation GetInformation() const;

private:
    void AddEntry(const Entry& entry);
    void RemoveEntry(const Entry& entry);
    /// The price in the display currency, noting the rate used; false for a price that
    /// cannot be shown in it.
    bool Value(const Entry& entry, double& value);
    /// The rate from the currency into the display currency, or not-a-number when there is
    /// none known.
    double RateOf(int currency) const;

    const Core::ItemsInGroupsBase* m_list = nullptr;
    /// Set once the figures may be wrong; only a recount clears it.
    bool m_stale = true;
    uint64_t m_revision = 0;
    int64_t m_count = 0;
    /// The offers whose price is in the figures.
    int64_t m_priced = 0;
    /// The newest creation time counted; an offer of that time leaving recounts.
    int64_t m_newest = NoTime;
    ExactSum m_sum;
    /// Infinite or undefined prices, summed as they come; such a price leaving recounts.
    double m_nonFinite = 0.0;
    bool m_anyNonFinite = false;
    Core::AggregateInformation m_extremes;
    /// The rate into the display currency used for each currency counted (not-a-number
    /// for a currency without one).
    std::map<int, double> m_rates;
    int m_systemCurrency = 0;
};

} // namespace Dravnel::UI
