/*
 * Frees the pairs a rate holds and looks one up by linear scan; the first match wins.
 */
#include "data/Rate.h"

namespace Dravnel::Core
{

Rate::~Rate()
{
    for (size_t i = 0; i < m_pairs.GetCount(); ++i)
        delete m_pairs[i];
}

RateCurrencyPair* Rate::GetPair(int currency) const
{
    for (size_t i = 0; i < m_pairs.GetCount(); ++i)
        if (m_pairs[i]->GetCurrency() == currency)
            return m_pairs[i];
    return nullptr;
}

} // namespace Dravnel::Core
