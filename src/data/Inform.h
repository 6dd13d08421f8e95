#pragma once

#include "data/CatalogInformationArray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

class ArraySizeT;
class CatalogItem;
class IInformer;
class IToolTipSink;

/// The process-wide sink behind the pop-up notifier. The object itself is the queue of
/// found-offer batches, oldest first; it owns every queued batch with its criteria, list
/// and offers. It also keeps one pending error and one pending information text, wakes the
/// one registered informer on every addition and keeps the program icon's tool tip current.
///
/// Invariant: the batches that are shown, and those that are mailed, each form a prefix of
/// the queue (the oldest ones); marking walks back from the newest batch.
///
/// Threads: worker threads add batches and texts while the main thread marks, removes and
/// reads, so every operation here holds `GetLock()` (a recursive lock), and the informer and
/// the tool-tip sink are called with it held. A caller that walks the queue or uses a
/// queued batch holds `GetLock()` for as long as it does; batches leave the queue only
/// through the main-thread operations.
class Inform : public CatalogInformationArray
{
public:
    enum ClearType
    {
        CLEAR_ALL = 1,
        MARK_SHOWN = 2,
        MARK_MAILED = 3
    };

    /// Kinds of the most recent addition.
    enum ActiveType
    {
        ACTIVE_NONE = 0,
        ACTIVE_CATALOG = 1,
        ACTIVE_INFORMATION = 2,
        ACTIVE_ERROR = 4
    };

    /// The single instance; the first call (on the main thread) creates it with a base
    /// `IInformer`.
    static Inform* GetInstance();
    /// Installs `inform` as the instance only when there is none yet.
    static void SetInstance(Inform* inform);

    /// No informer and no tool-tip sink.
    Inform() = default;
    /// Frees every queued batch and the informer, and forgets the instance.
    ~Inform();
    Inform(const Inform&) = delete;
    Inform& operator=(const Inform&) = delete;

    wxCriticalSection& GetLock() { return m_lock; }

    /// Deletes the current informer and keeps `informer` (null allowed), which the sink owns
    /// from then on.
    void SetInformer(IInformer* informer);
    void RemoveInformer() { SetInformer(nullptr); }
    /// Registers the tool-tip sink (borrowed; null unregisters). See `IToolTipSink` for the
    /// threads it is called on.
    void SetToolTipSink(IToolTipSink* sink);
    /// Unregisters the sink when it is the registered one of the existing instance; makes
    /// no instance. For a sink that goes away while the sink may or may not still exist.
    static void ForgetToolTipSink(IToolTipSink* sink);

    /// Takes the batch. Without an informer it is freed at once; otherwise it is queued, the
    /// informer is woken and the tool tip recounted.
    void AddCatalogInformation(CatalogItemsInformation* batch);
    /// Without an informer nothing happens; otherwise the text replaces the pending one,
    /// becomes the tool tip's text line and the informer is woken.
    void AddErrorMessage(const wxString& text);
    void AddInformationMessage(const wxString& text);
    void ClearErrorMessage();
    void ClearInformationMessage();
    wxString GetErrorMessage() const;
    wxString GetInformationMessage() const;

    /// The queue; walk it while holding `GetLock()`.
    CatalogInformationArray& GetCatalogInformation() { return *this; }
    /// `ActiveType` of the most recent addition.
    int GetLastActive() const;
    /// Set while a dialog or pop-up of the program is shown; the notifier holds back.
    void SetModalIsActive(bool active);
    bool IsModalActive() const;

    /// Clears or marks batches, then frees every batch that is both shown and mailed.
    /// `MARK_MAILED` with an offer marks from the newest batch whose first offer it is, and
    /// returns true when that batch is not the newest (or none matched in a non-empty
    /// queue): later batches still wait for mail. Every other case returns false. Never
    /// touches the tool tip.
    bool ClearCatalogInformation(ClearType type, const CatalogItem* item);
    /// Marks as mailed the newest batch queued no later than the batch numbered `serial`
    /// (`CatalogItemsInformation::serial`) and every older one down to the first already
    /// mailed, then frees every batch that is both shown and mailed. A digest marks what it
    /// covered this way: its offers' copies may have been freed by the cap meanwhile.
    void MarkMailedUpTo(uint64_t serial);
    /// Deletes the queued offers with these ids, frees batches left empty and recounts the
    /// tool tip.
    void RemoveDataFromCatalogInformation(const ArraySizeT& ids);
    /// The tool tip's text line becomes "%d cars were found" with the offers of all queued
    /// batches.
    void BuildToolTipInfo();

    /// Most offer copies the queue holds (default `DefaultKeptOffersLimit`). Nothing marks
    /// batches shown while the user works in the program without selecting an offer, so
    /// the queue would grow for as long as the program runs: beyond the limit the copies
    /// of the oldest batches are freed, their counts kept (`CatalogItemsInformation::freed`),
    /// and batches left without copies are folded into one per search request and state.
    void SetKeptOffersLimit(size_t limit);
    /// The offer copies the queue holds now.
    size_t GetKeptOffers() const;
    /// Far above what the pop-up (one offer) and a digest (100 by default) show.
    static constexpr size_t DefaultKeptOffersLimit = 5000;

private:
    /// What batches without copies fold by.
    struct FoldKey
    {
        size_t criteria;
        bool shown;
        bool mailed;
        bool operator==(const FoldKey& other) const
        {
            return criteria == other.criteria && shown == other.shown && mailed == other.mailed;
        }
    };
    struct FoldKeyHash
    {
        size_t operator()(const FoldKey& key) const { return key.criteria * 4 + key.shown * 2 + key.mailed; }
    };
    static FoldKey KeyOf(const CatalogItemsInformation& batch);

    /// Frees copies beyond the limit, oldest batch first, and folds the batches left without.
    void BoundKeptOffers();
    /// When the batch at the position holds no copies, folds it into the one batch kept for
    /// its request and state (releasing it: true), or makes it that batch.
    bool Fold(size_t position);
    /// Takes the batch out of the folding index.
    void ForgetFoldTarget(const CatalogItemsInformation* batch);
    /// Sets the flag on the batches from `newest` back until one already carries it.
    void MarkBack(int newest, bool CatalogItemsInformation::*flag);
    /// Frees the batch at the position with its criteria, list and offers, and leaves a hole
    /// there that `Compact` removes before the lock is given up.
    void Release(size_t position);
    /// Removes the holes, keeping the order.
    void Compact();
    static void FreeBatch(CatalogItemsInformation* batch);
    void SetToolTipText(const wxString& text);
    /// Frees every batch that is both shown and mailed.
    void ReleaseShownAndMailed();

    mutable wxCriticalSection m_lock;
    wxString m_errorMessage;
    wxString m_informationMessage;
    std::unique_ptr<IInformer> m_informer;
    IToolTipSink* m_toolTipSink = nullptr;
    int m_lastActive = ACTIVE_NONE;
    bool m_isModalActive = false;
    size_t m_keptOffersLimit = DefaultKeptOffersLimit;
    /// The offer copies and the offers found, of all queued batches. Kept as batches come
    /// and go: engine threads add hundreds of batches a second, and walking a queue of
    /// thousands of batches on each, under the lock, would stall the main thread.
    size_t m_keptOffers = 0;
    /// The number given to the last batch queued.
    uint64_t m_lastSerial = 0;
    size_t m_foundOffers = 0;
    /// Every batch before this position holds no copies (the oldest are freed first).
    size_t m_copylessPrefix = 0;
    /// The batch without copies of each request and state, and the key each is filed under.
    std::unordered_map<FoldKey, CatalogItemsInformation*, FoldKeyHash> m_foldTargets;
    std::unordered_map<const CatalogItemsInformation*, FoldKey> m_foldKeys;
};

} // namespace Dravnel::Core
