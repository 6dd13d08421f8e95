#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Dravnel::Core
{

class CatalogItem;
struct CatalogItemInformation;
struct CatalogItemsInformation;
class SearchCriteria;

/// What the search-request tree needs of a batch's request to decide, later and on the main
/// thread, whether the batch falls under the node on screen. The request itself belongs to
/// the command that raised the batch and is only lent for the call, so its ids are copied.
struct FoundOffersRequest
{
    /// The ids of the request, its page and site, and of its parent request and the page's
    /// global page with that page's site (0 where there is none).
    static FoundOffersRequest Of(const SearchCriteria* criteria);

    bool known = false;
    size_t requestId = 0;
    size_t parentId = 0;
    bool hasParent = false;
    size_t pageId = 0;
    size_t siteId = 0;
    size_t globalPageId = 0;
    size_t globalSiteId = 0;
    bool hasGlobalPage = false;
};

/// One record handed from an engine worker to the main thread: a found-offer batch (the
/// request's ids and the batch's offers) or a single-offer update (a copy of the offer and
/// its change bits).
struct FoundOffersEntry
{
    FoundOffersEntry();
    ~FoundOffersEntry();
    FoundOffersEntry(FoundOffersEntry&&) noexcept;
    FoundOffersEntry& operator=(FoundOffersEntry&&) noexcept;

    bool isBatch = false;
    FoundOffersRequest request;
    /// The batch's offers, owned here until the main thread parks or frees them.
    std::vector<std::unique_ptr<CatalogItem>> offers;
    /// The updated offer's copy, owned.
    std::unique_ptr<CatalogItem> offer;
    int kind = 0;
};

/// The hand-over list between the engine's workers, which raise found-offer batches and
/// single-offer updates, and the main thread, which applies them to the offer list in
/// arrival order. Workers append under the list's lock and ask for one wake-up of the main
/// thread while none is pending; the main thread takes the whole list at once.
///
/// Threads: `AddBatch`, `AddUpdate` from any thread; `Take`, `Close` and the figures from
/// any thread too (the main thread in practice). After `Close` nothing is kept: offers that
/// arrive are freed at once and no wake-up is asked for.
class FoundOffersHandOver
{
public:
    /// `wake` is called on the adding thread, outside the lock, once per empty-to-pending
    /// change; it must be safe from any thread (a queued event, `CallAfter`).
    explicit FoundOffersHandOver(std::function<void()> wake);
    /// Frees what is still waiting.
    ~FoundOffersHandOver();
    FoundOffersHandOver(const FoundOffersHandOver&) = delete;
    FoundOffersHandOver& operator=(const FoundOffersHandOver&) = delete;

    /// Takes the batch's offers and frees its offer list (the list pointer becomes null);
    /// the batch's request stays the caller's. A batch without offers is recorded too.
    void AddBatch(CatalogItemsInformation& batch);
    /// Copies the update's offer, which stays the caller's.
    void AddUpdate(const CatalogItemInformation& update);
    /// Every waiting entry in arrival order; the list is empty afterwards and the next
    /// addition asks for a new wake-up.
    std::deque<FoundOffersEntry> Take();
    /// Frees what waits and refuses later entries.
    void Close();

    /// Entries waiting now.
    size_t GetCount() const;
    /// The most entries that ever waited at once.
    size_t GetPeak() const;

private:
    /// Appends under the lock and wakes the main thread when this made the list pending.
    void Push(FoundOffersEntry entry);

    std::function<void()> m_wake;
    mutable std::mutex m_lock;
    std::deque<FoundOffersEntry> m_entries;
    bool m_wakePending = false;
    bool m_closed = false;
    size_t m_peak = 0;
};

} // namespace Dravnel::Core
