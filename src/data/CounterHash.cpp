#include "data/CounterHash.h"

#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

namespace Dravnel::Core
{

CounterHash* CounterHash::m_instance = nullptr;

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

size_t SiteId(const WebPage* page) { return page->GetWebSite() ? page->GetWebSite()->GetId() : 0; }
} // namespace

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

void CounterHash::Free() { delete m_instance; }

SiteCounter* CounterHash::FindSite(size_t siteId) const
{
    const auto found = m_sites.find(siteId);
    return found == m_sites.end() ? nullptr : found->second.get();
}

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
    std::unique_ptr<SiteCounter>& site = m_sites[SiteId(page)];
    if (!site)
        site = std::make_unique<SiteCounter>(webSite && webSite->GetType() == WebSite::WEB_SITE_GLOBAL);
    std::unique_ptr<PageCounter>& counter = site->pages[page->GetId()];
    if (!counter)
        counter = std::make_unique<PageCounter>();
    return *counter;
}

MsgCounts* CounterHash::FindCriteria(const SearchCriteria* criteria) const
{
    const PageCounter* page = criteria ? FindPage(criteria->GetPage()) : nullptr;
    return page ? page->FindCriteria(criteria->GetId()) : nullptr;
}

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
    if (!counter)
        counter = std::make_unique<SiteCounter>(site->GetType() == WebSite::WEB_SITE_GLOBAL);
}

void CounterHash::InitCounts(const WebPage* page, ArraySortedSizeT newIds, ArraySortedSizeT allIds)
{
    Lock lock(m_lock);
    PageRecord(page).own.SetIds(std::move(newIds), std::move(allIds));
}

void CounterHash::InitDeletedCounts(const WebPage* page, ArraySortedSizeT deletedNewIds, ArraySortedSizeT deletedAllIds)
{
    Lock lock(m_lock);
    PageRecord(page).own.SetDeletedIds(std::move(deletedNewIds), std::move(deletedAllIds));
}

void CounterHash::InitCounts(const SearchCriteria* criteria, ArraySortedSizeT newIds, ArraySortedSizeT allIds)
{
    Lock lock(m_lock);
    if (PageCounter* page = FindPage(criteria->GetPage()))
        page->CriteriaRecord(criteria->GetId()).SetIds(std::move(newIds), std::move(allIds));
}

void CounterHash::InitDeletedCounts(const SearchCriteria* criteria, ArraySortedSizeT deletedNewIds,
                                    ArraySortedSizeT deletedAllIds)
{
    Lock lock(m_lock);
    if (PageCounter* page = FindPage(criteria->GetPage()))
        page->CriteriaRecord(criteria->GetId()).SetDeletedIds(std::move(deletedNewIds), std::move(deletedAllIds));
}

void CounterHash::RemoveCriteriaCounts(const SearchCriteria* criteria)
{
    Lock lock(m_lock);
    if (PageCounter* page = FindPage(criteria->GetPage()))
        page->criterias.erase(criteria->GetId());
}

std::optional<MsgCounts> CounterHash::GetMessageCounts(const SearchCriteria* criteria) const
{
    Lock lock(m_lock);
    if (const MsgCounts* record = FindCriteria(criteria))
        return *record;
    return std::nullopt;
}

void CounterHash::AddNewMessages(const SearchCriteria* criteria, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    const WebPage* page = criteria->GetPage();
    const WebPage* globalPage = page ? page->GetGlobalPage() : nullptr;
    std::vector<MsgCounts*> records;
    if (PageCounter* counter = FindPage(page))
        records.push_back(&counter->own);
    // A child request's offers are counted on its parent (a global request on the global
    // page), never on the child's own record.
    if (criteria->GetParentId() != 0)
    {
        const SearchCriteria* parent = criteria->GetParent();
        const WebPage* parentPage = parent && parent->GetPage() ? parent->GetPage() : globalPage;
        if (PageCounter* counter = FindPage(parentPage))
            records.push_back(counter->FindCriteria(criteria->GetParentId()));
    }
    else
        records.push_back(FindCriteria(criteria));
    if (PageCounter* counter = FindPage(globalPage))
        records.push_back(&counter->own);
    for (MsgCounts* record : records)
        if (record)
            for (size_t id : ids)
                record->AddNewMessage(id);
}

void CounterHash::AddNewMessage(const SearchCriteria* criteria, size_t id)
{
    ArraySizeT ids;
    ids.Add(id);
    AddNewMessages(criteria, ids);
}

void CounterHash::DeleteInPage(const WebPage* page, const ArraySizeT& ids)
{
    PageCounter* counter = FindPage(page);
    if (!counter)
        return;
    for (size_t id : ids)
    {
        counter->own.Delete(id);
        for (auto& criteria : counter->criterias)
            criteria.second->Delete(id);
    }
}

void CounterHash::DeleteMessage(const SearchCriteria* criteria, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    const WebPage* page = criteria->GetPage();
    DeleteInPage(page, ids);
    for (const SearchCriteria* child : criteria->GetChildren())
        if (child->GetPage() != page)
            DeleteInPage(child->GetPage(), ids);
    if (page && page->GetGlobalPage())
        DeleteInPage(page->GetGlobalPage(), ids);
}

void CounterHash::DeleteMessage(const WebPage* page, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    DeleteInPage(page, ids);
    if (page->GetGlobalPage())
        DeleteInPage(page->GetGlobalPage(), ids);
    else
        for (const WebPage* child : page->GetChildren())
            DeleteInPage(child, ids);
}

void CounterHash::DeleteMessage(const WebSite* site, const ArraySizeT& ids)
{
    Lock lock(m_lock);
    for (const WebPage* page : site->GetWebPages())
        DeleteMessage(page, ids);
}

void CounterHash::ChangeEveryRecord(const ArraySizeT& ids, void (MsgCounts::*change)(size_t))
{
    ForEachPage(
        [&ids, change](PageCounter& page)
        {
            for (size_t id : ids)
            {
                (page.own.*change)(id);
                for (auto& criteria : page.criterias)
                    (*criteria.second.*change)(id);
            }
        });
}

void CounterHash::RestoreMessage(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    ChangeEveryRecord(ids, &MsgCounts::Restore);
}

void CounterHash::DeleteDeletedMessage(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    ChangeEveryRecord(ids, &MsgCounts::ForgetDeleted);
}

void CounterHash::ReadMessage(size_t id)
{
    Lock lock(m_lock);
    ForEachPage(
        [id](PageCounter& page)
        {
            // An unread offer is either in the new lists or, once deleted, in the deleted-new
            // lists; reading it takes it out of whichever holds it.
            ArraySortedSizeT& (MsgCounts::*list)() = &MsgCounts::GetNewCatalogIds;
            if (!MsgCounts::RemoveId(page.own.GetNewCatalogIds(), id))
            {
                if (!MsgCounts::RemoveId(page.own.GetDeletedNewCatalogIds(), id))
                    return;
                list = &MsgCounts::GetDeletedNewCatalogIds;
            }
            for (auto& criteria : page.criterias)
                MsgCounts::RemoveId((*criteria.second.*list)(), id);
        });
}

void CounterHash::ReadMessages(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    ForEachPage(
        [&ids](PageCounter& page)
        {
            for (size_t id : ids)
                if (MsgCounts::RemoveId(page.own.GetNewCatalogIds(), id))
                    for (auto& criteria : page.criterias)
                        MsgCounts::RemoveId(criteria.second->GetNewCatalogIds(), id);
        });
}

void CounterHash::UnReadMessages(const ArraySizeT& ids)
{
    Lock lock(m_lock);
    ForEachPage(
        [&ids](PageCounter& page)
        {
            for (size_t id : ids)
            {
                if (page.own.GetAllCatalogIds().Index(id) < 0)
                    continue;
                page.own.GetNewCatalogIds().Add(id);
                for (auto& criteria : page.criterias)
                    if (criteria.second->GetAllCatalogIds().Index(id) >= 0)
                        criteria.second->GetNewCatalogIds().Add(id);
            }
        });
}

CounterHash::Counts CounterHash::GetMessageCount(const WebSite* site) const
{
    Lock lock(m_lock);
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
}

} // namespace Dravnel::Core
