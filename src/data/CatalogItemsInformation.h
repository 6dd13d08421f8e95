#pragma once

#include <cstddef>
#include <cstdint>

namespace Dravnel::Core
{

class ArrayCatalogs;
class SearchCriteria;

/// A batch of offers just found for a search request. A plain record copied by value: it
/// frees nothing itself. Whoever holds it owns the offer list and its offers (see
/// `DeleteOffers`); the criteria belong to the raising command while the batch travels
/// through `Statistic`, and to the sink once a clone is queued in `Inform`.
struct CatalogItemsInformation
{
    CatalogItemsInformation() = default;
    CatalogItemsInformation(SearchCriteria* criteria_, ArrayCatalogs* items_) : criteria(criteria_), items(items_) {}

    /// A new record owned by the caller with a clone of the criteria, a new list of clones
    /// of the offers in order, and both flags false.
    CatalogItemsInformation* Clone() const;
    /// Deletes every offer of the list and the list itself; the list pointer becomes null.
    /// The criteria are left alone.
    void DeleteOffers();
    /// The number of offers found: those in the list and those freed to bound memory.
    size_t GetCount() const;
    /// The number of offer copies the list holds; 0 without a list.
    size_t GetKeptCount() const;

    SearchCriteria* criteria = nullptr;
    ArrayCatalogs* items = nullptr;
    /// The batch has been shown to the user.
    bool shown = false;
    /// The batch has been mailed, or needs no mail.
    bool mailed = false;
    /// Offers found but no longer held: the sink freed their copies to bound its memory
    /// (see `Inform::SetKeptOffersLimit`). They still count.
    size_t freed = 0;
    /// The batch's place in the order of arrival, set by the sink as it queues it (from 1);
    /// a batch folded into an older one leaves only the older one's number.
    uint64_t serial = 0;
};

} // namespace Dravnel::Core
