/*
 * Keeps, by site and page, the ids of new, total and deleted offers, on the page's own record and
 * on one record per search request. Apart from Cliar, an operation that edits these lists takes
 * the lock, calls BeginChange for a fresh revision, changes the lists and touches the records
 * concerned, which stamps them and adds to a log. GetChangesSince turns the end of that log into a
 * CounterChanges, so a view holding an older revision learns what to read again. Only PageRecord
 * creates page records, so a page has to be set up before its requests.
 */
#include "data/CounterHash.h"

#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <algorithm>
#include <atomic>

namespace Dravnel::Core
{

CounterHash* CounterHash::m_instance = nullptr;

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

// Pages without a site share the site id 0.
size_t SiteId(const WebPage* page) { return page->GetWebSite() ? page->GetWebSite()->GetId() : 0; }

/// One sequence for every counters object, so that a revision read from one never names a
/// state of another (tests and restarts of the model make new ones).
std::atomic<uint64_t> revisions{0};

uint64_t NextRevision() { return ++revisions; }
} // namespace

// Revisions start at 1, so a view that begins with 0 lies below m_cleared and is told that
// everything changed.
CounterHash::CounterHash() : m_revision(NextRevision()), m_cleared(m_revision) {}

CounterHash::~CounterHash()
{
    Cliar();
    if (m_instance == this)
        m_instance = nullptr;
}

CounterHash* CounterHash::GetInstance()
{
    if (!m_instance)
        m_instance = new CounterHash();
    return m_instance;
}

// The destructor resets m_instance, so a later GetInstance builds a new object.
void CounterHash::Free() { delete m_instance; }

SiteCounter* CounterHash::FindSite(size_t siteId) const
{
    const auto found = m_sites.find(siteId);
    return found == m_sites.end() ? nullptr : found->second.get();
}

// Looks a page up without creating anything; null for a null page or one that has no record yet.
// The caller holds m_lock and may use the pointer only while it does.
PageCounter* CounterHash::FindPage(const WebPage* page) const
{
    if (!page)
        return nullptr;
    SiteCounter* site = FindSite(SiteId(page));
    if (!site)
        return nullptr;
    const auto found = site->pages.find(page->GetId());
    return found == site->pages.end() ? nullptr : found->second.get();
}

PageCounter& CounterHash::PageRecord(const WebPage* page)
{
    const WebSite* webSite = page->GetWebSite();
    // The subscript adds an empty slot for an unknown id, which is filled right below. Whether the
    // site is global is settled when its record is created and not looked at again for an existing
    // one.
    std::unique_ptr<SiteCounter>& site = m_sites[SiteId(page)];
    if (!site)
        site = std::make_unique<SiteCounter>(webSite && webSite->GetType() == WebSite::WEB_SITE_GLOBAL);
    std::unique_ptr<PageCounter>& counter = site->pages[page->GetId()];
    if (!counter)
    {
        counter = std::make_unique<PageCounter>();
        counter->siteId = SiteId(page);
        counter->pageId = page->GetId();
        // A new record is logged even while its lists are empty. Callers must have called
        // BeginChange, so that the entry carries their revision.
        TouchOwn(*counter);
    }
    return *counter;
}

// Opens a new operation. Touching compares a record's stamp with m_revision to see whether it is
// already logged, so an operation that skipped this call would lose the entries of records the
// previous one had touched.
void CounterHash::BeginChange() { m_revision = NextRevision(); }

void CounterHash::Log(const PageCounter& page, ChangeEntry::What what, size_t criteriaId)
{
    if (m_log.size() >= kLogLimit)
    {
        // Views that last looked before the dropped entries are told that everything changed.
        const auto kept = m_log.begin() + static_cast<std::ptrdiff_t>(kLogLimit / 2);
        // Read before the erase, which invalidates the iterator. If the dropped entries end at
        // revision 40, a view at 39 gets everything, while a view at 40 needs only newer entries.
        m_logFloor = (kept - 1)->revision;
        m_log.erase(m_log.begin(), kept);
    }
    m_log.push_back(ChangeEntry{m_revision, page.siteId, page.pageId, criteriaId, what});
}

void CounterHash::TouchOwn(PageCounter& page)
{
    // One log entry per record and operation is enough: when a call changes ids 3 and 4 on a page,
    // the second touch ends here.
    if (page.own.GetRevision() == m_revision)
        return;
    page.own.SetRevision(m_revision);
    Log(page, ChangeEntry::OWN, 0);
}

void CounterHash::TouchCriteria(PageCounter& page, size_t criteriaId, MsgCounts& record)
{
    if (record.GetRevision() == m_revision)
        return;
    record.SetRevision(m_revision);
    Log(page, ChangeEntry::CRITERIA, criteriaId);
}

MsgCounts* CounterHash::FindCriteria(const SearchCriteria* criteria) const
{
    const PageCounter* page = criteria ? FindPage(criteria->GetPage()) : nullptr;
    return page ? page->FindCriteria(criteria->GetId()) : nullptr;
}

// Runs under the caller's lock. The visitor may edit counts but must not add or remove sites or
// pages, which would disturb the iteration.
template <class Visit> void CounterHash::ForEachPage(Visit visit)
{
    for (auto& site : m_sites)
        for (auto& page : site.second->pages)
            visit(*page.second);
}

void CounterHash::InitCounts(const WebSite* site)
{
    Lock lock(m_lock);
    std::unique_ptr<SiteCounter>& counter = m_sites[site->GetId()];
    // No counts change here, so no revision is taken; an existing record is left as it is.
    if (!counter)
        counter = std::make_unique<SiteCounter>(site->GetType() == WebSite::WEB_SITE_GLOBAL);
}

void CounterHash::InitCounts(const WebPage* page, ArraySortedSizeT newIds, ArraySortedSizeT allIds)
{
    Lock lock(m_lock);
    BeginChange();
    PageCounter& record = PageRecord(page);
    record.own.SetIds(std::move(newIds), std::move(allIds));
    // If PageRecord has just created the record, it is already stamped and this adds no second
    // entry.
    TouchOwn(record);
}

void CounterHash::InitDeletedCounts(const WebPage* page, ArraySortedSizeT deletedNewIds, ArraySortedSizeT deletedAllIds)
{
    Lock lock(m_lock);
    BeginChange();
    PageCounter& record = PageRecord(page);
    record.own.SetDeletedIds(std::move(deletedNewIds), std::move(deletedAllIds));
    TouchOwn(record);
}

void CounterHash::InitCounts(const SearchCriteria* criteria, ArraySortedSizeT newIds, ArraySortedSizeT allIds)
{
    Lock lock(m_lock);
    BeginChange();
    // Without a page record the lists are dropped, so the page's counts have to be initialised
    // before those of its requests.
    if (PageCounter* page = FindPage(criteria->GetPage()))
    {
        MsgCounts& record = page->CriteriaRecord(criteria->GetId());
        record.SetIds(std::move(newIds), std::move(allIds));
        TouchCriteria(*page, criteria->GetId(), record);
    }
}

void CounterHash::InitDeletedCounts(const SearchCriteria* criteria, ArraySortedSizeT deletedNewIds,
                                    ArraySortedSizeT deletedAllIds)
{
    Lock lock(m_lock);
    BeginChange();
    if (PageCounter* page = FindPage(criteria->GetPage()))
    {
        MsgCounts& record = page->CriteriaRecord(criteria->GetId());
        record.SetDeletedIds(std::move(deletedNewIds), std::move(deletedAllIds));
        TouchCriteria(*page, criteria->GetId(), record);
    }
}

void CounterHash::RemoveCriteriaCounts(const SearchCriteria* criteria)
{
    Lock lock(m_lock);
    BeginChange();
    PageCounter* page = FindPage(criteria->GetPage());
    // The record is gone and cannot be stamped, so the entry is logged directly. When there was no
    // such record, erase returns 0 and nothing is logged.
    if (page && page->criterias.erase(criteria->GetId()) > 0)
        Log(*page, ChangeEntry::REMOVED, criteria->GetId());
}

std::optional<MsgCounts> CounterHash::GetMessageCounts(const SearchCriteria* criteria) const
{
    Lock lock(m_lock);
    // Handed out as a copy, so the caller can use it after the lock is released.
    if (const MsgCounts* record = FindCriteria(criteria))
        return *record;
    return std::nullopt;
}

// Counts found offers in up to three places: the own record of the request's page, the record of
// the owning request, and the own record of the global page. Missing records are skipped, not
// created.
void CounterHash::AddNewMessages(const SearchCriteria* criteria, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    const WebPage* page = criteria->GetPage();
    const WebPage* globalPage = page ? page->GetGlobalPage() : nullptr;
    if (ids.IsEmpty())
        return;
    const auto add = [&ids](MsgCounts& record)
    {
        for (size_t id : ids)
            record.AddNewMessage(id);
    };
    if (PageCounter* counter = FindPage(page))
    {
        add(counter->own);
        TouchOwn(*counter);
    }
    // A child request's offers are counted on its parent (a global request on the global
    // page), never on the child's own record.
    const size_t owner = criteria->GetParentId() != 0 ? criteria->GetParentId() : criteria->GetId();
    const SearchCriteria* parent = criteria->GetParentId() != 0 ? criteria->GetParent() : nullptr;
    // Request 12 with parent 5 counts under id 5 on the parent's page, or on the global page when
    // the parent object or its page is not there. A request without a parent counts under its own
    // id on its own page.
    const WebPage* ownerPage = criteria->GetParentId() == 0  ? page
                               : parent && parent->GetPage() ? parent->GetPage()
                                                             : globalPage;
    if (PageCounter* counter = FindPage(ownerPage))
        if (MsgCounts* record = counter->FindCriteria(owner))
        {
            add(*record);
            TouchCriteria(*counter, owner, *record);
        }
    if (PageCounter* counter = FindPage(globalPage))
    {
        add(counter->own);
        TouchOwn(*counter);
    }
}

void CounterHash::AddNewMessage(const SearchCriteria* criteria, size_t id)
{
    ArraySizeT ids;
    ids.Add(id);
    AddNewMessages(criteria, ids);
}

// Adds offers to the request's record only; the page's own record is not changed.
void CounterHash::AddMatchedMessages(const SearchCriteria* criteria, const ArraySortedSizeT& unreadIds,
                                     const ArraySortedSizeT& allIds)
{
    Lock lock(m_lock);
    BeginChange();
    PageCounter* page = criteria ? FindPage(criteria->GetPage()) : nullptr;
    MsgCounts* record = page ? page->FindCriteria(criteria->GetId()) : nullptr;
    if (!record)
        return;
    bool changed = false;
    for (size_t id : allIds)
    {
        // An id already counted is skipped even when unreadIds has it, so an offer that was read
        // does not become new again. With 3 and 4 counted, allIds 4, 5 and unreadIds 4, 5, only 5
        // is added, to both lists.
        if (record->GetAllCatalogIds().Index(id) >= 0)
            continue;
        record->GetAllCatalogIds().Add(id);
        if (unreadIds.Index(id) >= 0)
            record->GetNewCatalogIds().Add(id);
        changed = true;
    }
    if (changed)
        TouchCriteria(*page, criteria->GetId(), *record);
}

// Runs under the lock and revision of the caller; a null page or one without a record is ignored.
void CounterHash::DeleteInPage(const WebPage* page, const ArraySizeT& ids)
{
    PageCounter* counter = FindPage(page);
    if (!counter)
        return;
    bool own = false;
    // Delete stands first so that it runs for every id; the other way round, the || would skip the
    // ids after the first hit.
    for (size_t id : ids)
        own = counter->own.Delete(id) || own;
    if (own)
        TouchOwn(*counter);
    for (auto& [criteriaId, record] : counter->criterias)
    {
        bool changed = false;
        for (size_t id : ids)
            changed = record->Delete(id) || changed;
        if (changed)
            TouchCriteria(*counter, criteriaId, *record);
    }
}

void CounterHash::DeleteMessage(const SearchCriteria* criteria, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    const WebPage* page = criteria->GetPage();
    DeleteInPage(page, ids);
    // Children on the same page were covered by the call above; the others count on pages of their
    // own.
    for (const SearchCriteria* child : criteria->GetChildren())
        if (child->GetPage() != page)
            DeleteInPage(child->GetPage(), ids);
    if (page && page->GetGlobalPage())
        DeleteInPage(page->GetGlobalPage(), ids);
}

void CounterHash::DeleteMessage(const WebPage* page, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    DeleteInPage(page, ids);
    // A page that has a global page passes the deletion up to it; one that has none passes it down
    // to its children.
    if (page->GetGlobalPage())
        DeleteInPage(page->GetGlobalPage(), ids);
    else
        for (const WebPage* child : page->GetChildren())
            DeleteInPage(child, ids);
}

void CounterHash::DeleteMessage(const WebSite* site, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    // The inner call locks again, which the recursive mutex allows, and takes a revision of its
    // own for each page. The outer lock keeps other threads from reading a half-finished site.
    for (const WebPage* page : site->GetWebPages())
        DeleteMessage(page, ids);
}

// Applies one MsgCounts operation for each id to every record. The ids do not say which pages hold
// them, so all pages are visited, and only records that report a change are logged.
void CounterHash::ChangeEveryRecord(const ArraySizeT& ids, bool (MsgCounts::*change)(size_t))
{
    ForEachPage(
        [this, &ids, change](PageCounter& page)
        {
            const auto apply = [&](MsgCounts& record)
            {
                bool changed = false;
                for (size_t id : ids)
                    changed = (record.*change)(id) || changed;
                return changed;
            };
            if (apply(page.own))
                TouchOwn(page);
            for (auto& [criteriaId, record] : page.criterias)
                if (apply(*record))
                    TouchCriteria(page, criteriaId, *record);
        });
}

void CounterHash::RestoreMessage(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    ChangeEveryRecord(ids, &MsgCounts::Restore);
}

void CounterHash::DeleteDeletedMessage(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    ChangeEveryRecord(ids, &MsgCounts::ForgetDeleted);
}

void CounterHash::ReadMessage(size_t id)
{
    Lock lock(m_lock);
    BeginChange();
    ForEachPage(
        [this, id](PageCounter& page)
        {
            // An unread offer is either in the new lists or, once deleted, in the deleted-new
            // lists; reading it takes it out of whichever holds it.
            ArraySortedSizeT& (MsgCounts::*list)() = &MsgCounts::GetNewCatalogIds;
            // The page's own record decides. If neither of its lists holds the id, the return
            // skips this page's requests and the walk goes on with the next page; otherwise the
            // requests are searched in the same kind of list through the member pointer.
            if (!MsgCounts::RemoveId(page.own.GetNewCatalogIds(), id))
            {
                if (!MsgCounts::RemoveId(page.own.GetDeletedNewCatalogIds(), id))
                    return;
                list = &MsgCounts::GetDeletedNewCatalogIds;
            }
            TouchOwn(page);
            for (auto& [criteriaId, record] : page.criterias)
                if (MsgCounts::RemoveId((*record.*list)(), id))
                    TouchCriteria(page, criteriaId, *record);
        });
}

// Unlike ReadMessage, this looks at the new lists only; ids in the deleted-new lists stay there.
void CounterHash::ReadMessages(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    ForEachPage(
        [this, &ids](PageCounter& page)
        {
            for (size_t id : ids)
                if (MsgCounts::RemoveId(page.own.GetNewCatalogIds(), id))
                {
                    TouchOwn(page);
                    for (auto& [criteriaId, record] : page.criterias)
                        if (MsgCounts::RemoveId(record->GetNewCatalogIds(), id))
                            TouchCriteria(page, criteriaId, *record);
                }
        });
}

void CounterHash::UnReadMessages(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    BeginChange();
    ForEachPage(
        [this, &ids](PageCounter& page)
        {
            for (size_t id : ids)
            {
                // Only an offer in the total list can become new again, so the new list gains no
                // id that the total lacks. The requests below are held to the same rule.
                if (page.own.GetAllCatalogIds().Index(id) < 0)
                    continue;
                page.own.GetNewCatalogIds().Add(id);
                TouchOwn(page);
                for (auto& [criteriaId, record] : page.criterias)
                    if (record->GetAllCatalogIds().Index(id) >= 0)
                    {
                        record->GetNewCatalogIds().Add(id);
                        TouchCriteria(page, criteriaId, *record);
                    }
            }
        });
}

CounterHash::Counts CounterHash::GetMessageCount(const WebSite* site) const
{
    Lock lock(m_lock);
    // First is the number of new offers, second the total. Both are summed over the pages' own
    // records, so an offer counted on two pages of the site counts twice.
    Counts counts{0, 0};
    if (const SiteCounter* counter = FindSite(site->GetId()))
        for (const auto& page : counter->pages)
        {
            counts.first += page.second->own.GetNewCatalogIds().GetCount();
            counts.second += page.second->own.GetAllCatalogIds().GetCount();
        }
    return counts;
}

CounterHash::Counts CounterHash::GetMessageCount(const WebPage* page) const
{
    Lock lock(m_lock);
    if (const PageCounter* counter = FindPage(page))
        return {counter->own.GetNewCatalogIds().GetCount(), counter->own.GetAllCatalogIds().GetCount()};
    return {0, 0};
}

// An unknown request and one without offers both give {0, 0}; GetMessageCounts can tell them
// apart.
CounterHash::Counts CounterHash::GetMessageCount(const SearchCriteria* criteria) const
{
    Lock lock(m_lock);
    if (const MsgCounts* record = FindCriteria(criteria))
        return {record->GetNewCatalogIds().GetCount(), record->GetAllCatalogIds().GetCount()};
    return {0, 0};
}

CounterHash::Counts CounterHash::GetDeletedMessageCount(const WebSite* site) const
{
    Lock lock(m_lock);
    Counts counts{0, 0};
    if (const SiteCounter* counter = FindSite(site->GetId()))
        for (const auto& page : counter->pages)
        {
            counts.first += page.second->own.GetDeletedNewCatalogIds().GetCount();
            counts.second += page.second->own.GetDeletedAllCatalogIds().GetCount();
        }
    return counts;
}

// Takes global sites only. Their pages are also given the offers found on the pages that refer to
// them, so adding the other sites would count those offers again.
CounterHash::Counts CounterHash::GetDeletedMessageAllCount() const
{
    Lock lock(m_lock);
    Counts counts{0, 0};
    for (const auto& site : m_sites)
        if (site.second->isGlobal)
            for (const auto& page : site.second->pages)
            {
                counts.first += page.second->own.GetDeletedNewCatalogIds().GetCount();
                counts.second += page.second->own.GetDeletedAllCatalogIds().GetCount();
            }
    return counts;
}

void CounterHash::Cliar()
{
    Lock lock(m_lock);
    m_sites.clear();
    m_log.clear();
    // The fresh revision puts every earlier reading below m_cleared, so the next GetChangesSince
    // reports everything although the log is empty.
    m_cleared = m_revision = NextRevision();
}

uint64_t CounterHash::GetRevision() const
{
    Lock lock(m_lock);
    return m_revision;
}

CounterChanges CounterHash::GetChangesSince(uint64_t since) const
{
    Lock lock(m_lock);
    CounterChanges changes;
    changes.m_revision = m_revision;
    // Below either mark the log no longer holds all the changes since then, so the page map stays
    // empty and the flag alone answers.
    if (since < m_cleared || since < m_logFloor)
    {
        changes.m_everything = true;
        return changes;
    }
    // Revisions in the log never fall, so a binary search finds the first newer entry: with
    // entries at 5, 5 and 8 and since 5, the walk starts at 8.
    const auto first =
        std::upper_bound(m_log.begin(), m_log.end(), since,
                         [](uint64_t revision, const ChangeEntry& entry) { return revision < entry.revision; });
    for (auto entry = first; entry != m_log.end(); ++entry)
    {
        CounterChanges::PageChange& change = changes.m_pages[{entry->siteId, entry->pageId}];
        switch (entry->what)
        {
        case ChangeEntry::OWN:
            change.own = true;
            // Site counts are sums of the pages' own records, so a changed request record alone
            // leaves the site out.
            changes.m_sites.insert(entry->siteId);
            break;
        case ChangeEntry::CRITERIA:
            change.criterias.insert(entry->criteriaId);
            break;
        case ChangeEntry::REMOVED:
            change.everyCriteria = true;
            break;
        }
    }
    return changes;
}

} // namespace Dravnel::Core
