#pragma once

#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/ReadMostlyLock.h"
#include "data/WalkMarks.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class WebPage;

/// The process-wide duplicate index: per page, the duplicate key of every stored offer with
/// the offer's id. Two offers of one page with equal keys are the same offer.
///
/// Keys are built by one builder (BuildKeyValue) whether they are stored, filled from the
/// database or looked up, so a stored key and the key checked against it always match.
/// They live only in memory.
///
/// Threads: workflow threads check and reserve keys, several at once; the main thread
/// removes them. Every operation but the fill operations (InitUniqueParameterHash, InitHash,
/// AddToHashNoCriticalSection), which run while no worker runs, takes the index's lock:
/// shared for look-ups (checking threads do not contend), exclusive for changes.
class ExistMessageHash
{
public:
    /// The three ordered value lists of one offer's key; texts in UTF-8.
    struct KeyValues
    {
        std::vector<long> integers;
        std::vector<double> doubles;
        std::vector<std::string> texts;

        void Clear()
        {
            integers.clear();
            doubles.clear();
            texts.clear();
        }
    };

    /// Keys in UTF-8 with their offers' ids, added to a page together.
    struct KeyBatch
    {
        /// The keys one after another.
        std::string texts;
        /// Each key's length in `texts` and its offer's id.
        std::vector<std::pair<size_t, uint64_t>> keys;

        void Add(std::string_view key, uint64_t offerId)
        {
            texts.append(key.data(), key.size());
            keys.emplace_back(key.size(), offerId);
        }
        void Clear()
        {
            texts.clear();
            keys.clear();
        }
    };

    ExistMessageHash();
    /// Forgets the single instance if this is it.
    ~ExistMessageHash();
    ExistMessageHash(const ExistMessageHash&) = delete;
    ExistMessageHash& operator=(const ExistMessageHash&) = delete;

    /// Created empty on first use, during start-up before any worker runs.
    static ExistMessageHash* GetInstance();
    /// Deletes the single instance at shut-down.
    static void Free();

    /// The key text of the three value lists: every integer (full width), then every double
    /// (at most two fraction digits), then every text, each followed by "|"; ";" closes the
    /// integers and the doubles. In texts "\", "|" and ";" are written as "\\", "\|" and
    /// "\;", so different values never give one key. The database fill of the index builds
    /// stored offers' keys with it.
    static wxString BuildKeyValue(const wxArrayLong& integers, const wxArrayDouble& doubles,
                                  const wxArrayString& texts);
    /// The same key text in UTF-8, as the index keeps it, written over `key`.
    static void BuildKeyText(const KeyValues& values, std::string& key);
    /// A key text in UTF-8, as the index keeps it: a key converted once can be checked any
    /// number of times without a conversion or an allocation.
    static std::string ToKey(const wxString& key);

    /// Keeps a copy of the page's identifying parameter ids; a page that has a list keeps it.
    void InitUniqueParameterHash(size_t pageId, const ArraySortedSizeT* parameterIds);
    /// Makes the page's key table when it has none, with room for `expectedKeys` keys (the
    /// stored offers of the page), so that a large fill does not rehash as it grows.
    void InitHash(size_t pageId, size_t expectedKeys = 0);
    /// Records a stored offer's key. Only while no worker runs (the database fill).
    void AddToHashNoCriticalSection(size_t pageId, const wxString& key, uint64_t offerId);
    /// The same with a key in UTF-8 (ToKey, BuildKeyText); the index keeps a copy of it.
    void AddKeyNoCriticalSection(size_t pageId, std::string_view key, uint64_t offerId);
    /// The same for many keys: their places in the page's table are fetched side by side,
    /// which makes the database fill of a large page much faster than one key at a time.
    void AddKeysNoCriticalSection(size_t pageId, const KeyBatch& keys);
    /// InitHash and AddToHashNoCriticalSection under the lock.
    void AddToHash(size_t pageId, const wxString& key, uint64_t offerId);

    /// True when the page holds an entry with exactly that key.
    bool IsExist(size_t pageId, const wxString& key) const;
    /// The same with a key in UTF-8 (ToKey); allocates nothing.
    bool IsExistKey(size_t pageId, std::string_view key) const;
    /// True when the page has no key table yet.
    bool InNecessaryFillHash(size_t pageId) const;
    /// The offer's duplicate key on that page: the values of the page's identifying
    /// parameters (of every parameter when the page has no list).
    wxString FillKeyValue(const WebPage* page, const CatalogItem* item) const;
    /// True (and logged) when the offer's key is on the page already.
    bool IsExistInHash(const WebPage* page, const CatalogItem* item) const;

    /// Checks and records in one locked step, so that of two workers handling the same
    /// offer only one finds it new. True when the key was new: it is then reserved (counts
    /// as present) until ConfirmKey gives it the stored offer's id or ReleaseKey drops it.
    /// False, logged, for a duplicate. `key` receives the key either way.
    bool ReserveKey(const WebPage* page, const CatalogItem* item, wxString& key);
    /// The same; for a duplicate `knownId` receives the oldest stored offer with the key, or
    /// 0 while the key is only reserved by another run.
    bool ReserveKey(const WebPage* page, const CatalogItem* item, wxString& key, uint64_t& knownId);
    bool ReserveKey(size_t pageId, const wxString& key);
    /// Gives one reservation of the key the stored offer's id (adds the key if none).
    void ConfirmKey(size_t pageId, const wxString& key, uint64_t offerId);
    /// Drops one reservation of the key, when storing the offer failed.
    void ReleaseKey(size_t pageId, const wxString& key);

    /// Removes one entry per id and page; unknown ids are ignored.
    void RemoveFromHash(const ArraySizeT& offerIds);
    void RemoveFromHash(size_t pageId, const ArraySizeT& offerIds);

    /// Forgets every page's keys and identifying parameters before the index is filled
    /// from the database again; the instance stays, as the commands' holder points at it.
    void Clear();

    /// Entries held for the page.
    size_t GetCount(size_t pageId) const;

    /// The highest offer id the index was given (filled or confirmed); ids only grow, so every
    /// offer stored before it has an id not above it.
    uint64_t GetNewestId() const { return m_newestId.load(); }
    /// Where the catalog walks of the search requests may end; see WalkMarks.
    WalkMarks& GetWalkMarks() { return m_walkMarks; }

private:
    /// One page's keys (UTF-8) with the ids of their offers; 0 marks a reservation.
    class PageKeys;

    /// The offer's key in UTF-8; under the lock, shared at least.
    std::string BuildKey(const WebPage* page, const CatalogItem* item) const;
    /// ReserveKey with the key in UTF-8.
    bool ReserveText(size_t pageId, std::string_view key);
    const PageKeys* FindPage(size_t pageId) const;
    /// Raises the newest id to the offer's.
    void NoteId(uint64_t offerId);
    PageKeys& PageRecord(size_t pageId);

    std::unordered_map<size_t, std::unique_ptr<PageKeys>> m_pages;
    std::unordered_map<size_t, std::vector<size_t>> m_uniqueParameters;
    /// Shared for look-ups, exclusive for changes.
    mutable ReadMostlyLock m_lock;
    std::atomic<uint64_t> m_newestId{0};
    WalkMarks m_walkMarks;

    static ExistMessageHash* m_instance;
};

} // namespace Dravnel::Core
