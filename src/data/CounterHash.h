#pragma once

#include "data/ArraySizeT.h"
#include "data/CounterChanges.h"
#include "data/MsgCounts.h"
#include "data/SiteCounter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Dravnel::Core
{

class SearchCriteria;
class WebPage;
class WebSite;

/// The process-wide offer counters: for every site, page and search request the ids of its
/// new, all, deleted-new and deleted offers. Nothing here touches the database: the counters
/// are loaded from it at start-up and then kept in step by the callers.
///
/// Threads: workflow threads call AddNewMessages, several at once; the main thread calls the
/// rest. Every operation holds the counters' lock for its whole run, and records leave the
/// counters only as copies.
///
/// Every change of a record's lists gives the record a new revision, taken from one
/// process-wide sequence under the same lock, so that a view can ask which records changed
/// after the revision it last read (GetChangesSince) and re-read only those.
class CounterHash
{
public:
    /// A count pair: first the new (or deleted-new) count, then the total.
    using Counts = std::pair<uint64_t, uint64_t>;

    CounterHash();
    /// Releases every counter and forgets the single instance if this is it.
    ~CounterHash();
    CounterHash(const CounterHash&) = delete;
    CounterHash& operator=(const CounterHash&) = delete;

    /// Created empty on first use, during start-up before any worker runs.
    static CounterHash* GetInstance();
    /// Deletes the single instance at shut-down.
    static void Free();

    /// Creates the site's counter when missing, flagged global for site type 0.
    void InitCounts(const WebSite* site);
    /// Gives the page's own record the new and all lists, creating its counters when missing.
    void InitCounts(const WebPage* page, ArraySortedSizeT newIds, ArraySortedSizeT allIds);
    void InitDeletedCounts(const WebPage* page, ArraySortedSizeT deletedNewIds, ArraySortedSizeT deletedAllIds);
    /// Gives the request's record (created when missing) the lists; this is also how a
    /// caller rebuilds a request's lists. Nothing happens when the request's page has no
    /// counter yet.
    void InitCounts(const SearchCriteria* criteria, ArraySortedSizeT newIds, ArraySortedSizeT allIds);
    void InitDeletedCounts(const SearchCriteria* criteria, ArraySortedSizeT deletedNewIds,
                           ArraySortedSizeT deletedAllIds);
    /// Forgets the request's record.
    void RemoveCriteriaCounts(const SearchCriteria* criteria);
    /// A copy of the request's record; empty when it has none.
    std::optional<MsgCounts> GetMessageCounts(const SearchCriteria* criteria) const;

    /// Counts newly stored offers of the request on its page, on its parent request (or on
    /// itself when it has none) and on its page's global page.
    void AddNewMessages(const SearchCriteria* criteria, const ArraySizeT& ids);
    void AddNewMessage(const SearchCriteria* criteria, size_t id);
    /// Counts on the request's own record offers that another request found and that this
    /// request's condition takes as well: each id not counted there yet joins its all list,
    /// and its new list when it is among `unreadIds`. Nothing when the request has no record.
    void AddMatchedMessages(const SearchCriteria* criteria, const ArraySortedSizeT& unreadIds,
                            const ArraySortedSizeT& allIds);

    /// Moves the offers to the deleted lists of the request's page, its child requests'
    /// pages and its global page.
    void DeleteMessage(const SearchCriteria* criteria, const ArraySizeT& ids);
    /// ... of the page and its global page, or of the page and its child pages.
    void DeleteMessage(const WebPage* page, const ArraySizeT& ids);
    /// ... of every page of the site.
    void DeleteMessage(const WebSite* site, const ArraySizeT& ids);
    /// Moves the offers back from the deleted lists, everywhere.
    void RestoreMessage(const ArraySizeT& ids);
    /// Forgets the offers in the deleted lists, everywhere: they left the database.
    void DeleteDeletedMessage(const ArraySizeT& ids);
    /// Takes one offer out of the new lists, or else out of the deleted-new lists.
    void ReadMessage(size_t id);
    /// Takes the offers out of the new lists; deleted unread offers stay as they are.
    void ReadMessages(const ArraySizeT& ids);
    /// Puts offers that are in the all lists back into the new lists. Callers pass only
    /// read offers: an unread one would be counted twice.
    void UnReadMessages(const ArraySizeT& ids);

    /// Sums over the site's page records.
    Counts GetMessageCount(const WebSite* site) const;
    Counts GetMessageCount(const WebPage* page) const;
    /// (0, 0) when the request has no record.
    Counts GetMessageCount(const SearchCriteria* criteria) const;
    Counts GetDeletedMessageCount(const WebSite* site) const;
    /// The deleted offers of the global site's pages, where each is counted once.
    Counts GetDeletedMessageAllCount() const;

    /// Releases every counter.
    void Cliar();

    /// The revision of the newest change; counts read after this call include every change
    /// up to it.
    uint64_t GetRevision() const;
    /// The records changed after `since` (a revision this object or another counters object
    /// handed out before; 0 for none), and the revision they were collected at. Everything
    /// counts as changed for a revision older than this object's last emptying or creation.
    CounterChanges GetChangesSince(uint64_t since) const;

private:
    SiteCounter* FindSite(size_t siteId) const;
    PageCounter* FindPage(const WebPage* page) const;
    PageCounter& PageRecord(const WebPage* page);
    MsgCounts* FindCriteria(const SearchCriteria* criteria) const;
    /// Moves the ids to the deleted lists of the page's own and request records.
    void DeleteInPage(const WebPage* page, const ArraySizeT& ids);
    /// Calls `visit` with every page counter of every site.
    template <class Visit> void ForEachPage(Visit visit);
    /// Applies `change` to every id in every page's own and request records.
    void ChangeEveryRecord(const ArraySizeT& ids, bool (MsgCounts::*change)(size_t));

    /// One change of a record, in the log that GetChangesSince reads.
    struct ChangeEntry
    {
        enum What : uint8_t
        {
            OWN,
            CRITERIA,
            REMOVED
        };
        uint64_t revision;
        size_t siteId;
        size_t pageId;
        size_t criteriaId;
        What what;
    };
    /// The log keeps at most this many entries; dropping older ones makes views that have
    /// not looked since read everything again.
    static constexpr size_t kLogLimit = 1 << 16;

    /// Starts a changing operation: the records it changes get one new revision. Under the lock.
    void BeginChange();
    /// Marks the page's own record, or one of its request records, changed by the current
    /// operation, logged once per operation. Under the lock.
    void TouchOwn(PageCounter& page);
    void TouchCriteria(PageCounter& page, size_t criteriaId, MsgCounts& record);
    void Log(const PageCounter& page, ChangeEntry::What what, size_t criteriaId);

    std::unordered_map<size_t, std::unique_ptr<SiteCounter>> m_sites;
    mutable std::recursive_mutex m_lock;
    /// The newest revision given to a record, or to the emptying below.
    uint64_t m_revision;
    /// The revision of the creation or of the last Cliar: older revisions know nothing here.
    uint64_t m_cleared;
    /// Record changes in revision order, and the newest revision dropped from the front.
    std::vector<ChangeEntry> m_log;
    uint64_t m_logFloor = 0;

    static CounterHash* m_instance;
};

} // namespace Dravnel::Core
