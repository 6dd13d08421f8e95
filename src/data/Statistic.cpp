#include "data/Statistic.h"

#include <shared_mutex>

namespace Dravnel::Core
{

void Statistic::Raise(SpeedStatistic figure) const
{
    std::shared_lock<ReadMostlyLock> shared(m_lock);
    if (m_speedHandler)
        m_speedHandler(figure);
}

void Statistic::Raise(CatalogItemsInformation batch) const
{
    // The command made fresh copies of the offers for this report; with nobody to hand them
    // to they would be lost.
    std::shared_lock<ReadMostlyLock> shared(m_lock);
    if (m_itemsHandler)
        m_itemsHandler(batch);
    else
        batch.DeleteOffers();
}

void Statistic::Raise(CatalogItemInformation update) const
{
    std::shared_lock<ReadMostlyLock> shared(m_lock);
    if (m_itemHandler)
        m_itemHandler(update);
}

} // namespace Dravnel::Core
