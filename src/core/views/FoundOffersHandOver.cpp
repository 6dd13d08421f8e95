/*
 * Turns the batches and single-offer updates that workers raise into self-contained entries and
 * queues them under one mutex until they are taken. Both adding methods build their entry before
 * the lock is held and end in Push, which calls the wake-up only for the first entry since the
 * last Take. Take and Close swap the deque out whole, so the lock is held briefly however many
 * entries wait.
 */
#include "core/views/FoundOffersHandOver.h"

#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItemsInformation.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <algorithm>
#include <utility>

namespace Dravnel::Core
{

FoundOffersRequest FoundOffersRequest::Of(const SearchCriteria* criteria)
{
    // Stays as it is, with known false, for a null request. The has-flags tell a missing parent or
    // global page from one whose id is 0.
    FoundOffersRequest request;
    if (!criteria)
        return request;
    request.known = true;
    request.requestId = criteria->GetId();
    if (const SearchCriteria* parent = criteria->GetParent())
    {
        request.hasParent = true;
        request.parentId = parent->GetId();
    }
    if (const WebPage* page = criteria->GetPage())
    {
        request.pageId = page->GetId();
        if (const WebSite* site = page->GetWebSite())
            request.siteId = site->GetId();
        if (const WebPage* global = page->GetGlobalPage())
        {
            request.hasGlobalPage = true;
            request.globalPageId = global->GetId();
            if (const WebSite* globalSite = global->GetWebSite())
                request.globalSiteId = globalSite->GetId();
        }
    }
    return request;
}

// Defaulted here, not in the header, because deleting the owned offers needs the complete
// CatalogItem type.
FoundOffersEntry::FoundOffersEntry() = default;
FoundOffersEntry::~FoundOffersEntry() = default;
FoundOffersEntry::FoundOffersEntry(FoundOffersEntry&&) noexcept = default;
FoundOffersEntry& FoundOffersEntry::operator=(FoundOffersEntry&&) noexcept = default;

FoundOffersHandOver::FoundOffersHandOver(std::function<void()> wake) : m_wake(std::move(wake)) {}

FoundOffersHandOver::~FoundOffersHandOver() = default;

void FoundOffersHandOver::AddBatch(CatalogItemsInformation& batch)
{
    FoundOffersEntry entry;
    entry.isBatch = true;
    entry.request = FoundOffersRequest::Of(batch.criteria);
    if (batch.items)
    {
        entry.offers.reserve(batch.items->GetCount());
        for (CatalogItem* offer : *batch.items)
            entry.offers.emplace_back(offer);
        // The entry owns the offers by now and the array owns none, so only the list itself is
        // freed here.
        batch.items->Clear();
        delete batch.items;
        batch.items = nullptr;
    }
    Push(std::move(entry));
}

void FoundOffersHandOver::AddUpdate(const CatalogItemInformation& update)
{
    if (!update.item)
        return;
    FoundOffersEntry entry;
    // The copy lets the entry outlive the caller's offer.
    entry.offer.reset(update.item->Clone());
    entry.kind = update.kind;
    Push(std::move(entry));
}

std::deque<FoundOffersEntry> FoundOffersHandOver::Take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::deque<FoundOffersEntry> taken;
    taken.swap(m_entries);
    // Cleared under the same lock as the swap, so an entry pushed afterwards asks for a new
    // wake-up and cannot be left waiting unnoticed. Three additions before one Take cause a single
    // wake-up.
    m_wakePending = false;
    return taken;
}

void FoundOffersHandOver::Close()
{
    // Declared outside the locked block, so the offers are destroyed after the lock is released.
    std::deque<FoundOffersEntry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closed = true;
        dropped.swap(m_entries);
    }
}

size_t FoundOffersHandOver::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

size_t FoundOffersHandOver::GetPeak() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_peak;
}

void FoundOffersHandOver::Push(FoundOffersEntry entry)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed)
            return; // the entry's offers are freed on leaving
        m_entries.push_back(std::move(entry));
        // Counts the entry just added; Take does not reset it.
        m_peak = std::max(m_peak, m_entries.size());
        if (!m_wakePending)
        {
            m_wakePending = true;
            wake = true;
        }
    }
    // Outside the lock: the wake-up may queue an event, which takes the toolkit's own lock.
    if (wake && m_wake)
        m_wake();
}

} // namespace Dravnel::Core
