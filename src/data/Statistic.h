#pragma once

#include "data/CatalogItemInformation.h"
#include "data/CatalogItemsInformation.h"
#include "data/SpeedStatistic.h"

#include <functional>

namespace Dravnel::Core
{

/// The engine's relay from the workflow commands to whoever registered for their reports
/// (the main window's activity meter and search-request tree). It knows nothing of windows:
/// it calls the registered member functions.
///
/// Threads: `Raise` calls the receiver on the raising command's worker thread, possibly on
/// several workers at once; a receiver that is a window must hand its work to the main
/// thread (`CallAfter` with a `wxWeakRef`) and never touch a window there. `Init` is called
/// on the main thread before any command raises (at start-up) and not again while the
/// engine runs; the relay takes no lock.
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
        m_speedHandler = nullptr;
        if (receiver && handler)
            m_speedHandler = [receiver, handler](SpeedStatistic figure) { (receiver->*handler)(figure); };
    }

    /// Registers or replaces the receiver of found-offer batches and single-offer updates;
    /// a null receiver unregisters both handlers.
    template <typename Receiver>
    void Init(Receiver* receiver, void (Receiver::*itemsHandler)(CatalogItemsInformation),
              void (Receiver::*itemHandler)(CatalogItemInformation))
    {
        m_itemsHandler = nullptr;
        m_itemHandler = nullptr;
        if (receiver && itemsHandler)
            m_itemsHandler = [receiver, itemsHandler](CatalogItemsInformation batch)
            { (receiver->*itemsHandler)(batch); };
        if (receiver && itemHandler)
            m_itemHandler = [receiver, itemHandler](CatalogItemInformation update)
            { (receiver->*itemHandler)(update); };
    }

    /// Each raise calls the matching handler with a copy of the record on the calling thread
    /// and returns when it returns; without a handler it does nothing.
    void Raise(SpeedStatistic figure) const;
    /// The batch's offer list and offers pass to the handler, which frees them; the criteria
    /// stay the caller's. Without a handler the relay frees the list and its offers itself.
    void Raise(CatalogItemsInformation batch) const;
    void Raise(CatalogItemInformation update) const;

private:
    std::function<void(SpeedStatistic)> m_speedHandler;
    std::function<void(CatalogItemsInformation)> m_itemsHandler;
    std::function<void(CatalogItemInformation)> m_itemHandler;
};

} // namespace Dravnel::Core
