#pragma once

#include "data/CatalogItemInformation.h"
#include "data/CatalogItemsInformation.h"
#include "data/ReadMostlyLock.h"
#include "data/SpeedStatistic.h"

#include <functional>
#include <mutex>

namespace Dravnel::Core
{

/// The engine's relay from the workflow commands to whoever registered for their reports
/// (the main window's activity meter and search-request tree). It knows nothing of windows:
/// it calls the registered member functions.
///
/// Threads: `Raise` calls the receiver on the raising command's worker thread, possibly on
/// several workers at once; a receiver that is a window must hand its work to the main
/// thread (a queued event or `CallAfter`) and never touch a window there. `Init` may run on
/// any thread while workers raise: it waits until every raise already inside a handler has
/// returned, and raises that come later see the new handlers. So once an unregistering
/// `Init` returns, no worker is inside the old receiver and it may be destroyed. Raises run
/// side by side; a waiting `Init` goes before raises that arrive after it, so a stream of
/// raises cannot hold it off. A handler must never call `Init` (it would wait for itself),
/// and must not wait for the thread that calls `Init` (receivers only queue work).
class Statistic
{
public:
    Statistic() = default;
    Statistic(const Statistic&) = delete;
    Statistic& operator=(const Statistic&) = delete;

    /// Registers or replaces the receiver of progress figures; a null receiver or handler
    /// unregisters it. The receiver is borrowed and must outlive the registration.
    template <typename Receiver> void Init(Receiver* receiver, void (Receiver::*handler)(SpeedStatistic))
    {
        std::function<void(SpeedStatistic)> speedHandler;
        if (receiver && handler)
            speedHandler = [receiver, handler](SpeedStatistic figure) { (receiver->*handler)(figure); };
        std::unique_lock<ReadMostlyLock> exclusive(m_lock);
        m_speedHandler.swap(speedHandler);
    }

    /// Registers or replaces the receiver of found-offer batches and single-offer updates;
    /// a null receiver unregisters both handlers.
    template <typename Receiver>
    void Init(Receiver* receiver, void (Receiver::*itemsHandler)(CatalogItemsInformation),
              void (Receiver::*itemHandler)(CatalogItemInformation))
    {
        std::function<void(CatalogItemsInformation)> batchHandler;
        std::function<void(CatalogItemInformation)> updateHandler;
        if (receiver && itemsHandler)
            batchHandler = [receiver, itemsHandler](CatalogItemsInformation batch)
            { (receiver->*itemsHandler)(batch); };
        if (receiver && itemHandler)
            updateHandler = [receiver, itemHandler](CatalogItemInformation update)
            { (receiver->*itemHandler)(update); };
        std::unique_lock<ReadMostlyLock> exclusive(m_lock);
        m_itemsHandler.swap(batchHandler);
        m_itemHandler.swap(updateHandler);
    }

    /// Each raise calls the matching handler with a copy of the record on the calling thread
    /// and returns when it returns; without a handler it does nothing.
    void Raise(SpeedStatistic figure) const;
    /// The batch's offer list and offers pass to the handler, which frees them; the criteria
    /// stay the caller's. Without a handler the relay frees the list and its offers itself.
    void Raise(CatalogItemsInformation batch) const;
    void Raise(CatalogItemInformation update) const;

private:
    /// Raises hold it shared for the whole handler call, `Init` exclusively to swap.
    mutable ReadMostlyLock m_lock;
    std::function<void(SpeedStatistic)> m_speedHandler;
    std::function<void(CatalogItemsInformation)> m_itemsHandler;
    std::function<void(CatalogItemInformation)> m_itemHandler;
};

} // namespace Dravnel::Core
