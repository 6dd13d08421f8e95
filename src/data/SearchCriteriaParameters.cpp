/*
 * Keeps a request's parameters in one sorted vector, so that adding and looking up can both bisect
 * it. Both rely on CompareSearchCriteriaParameters, so a parameter's number and id must not change
 * while it is in the list, or the bisection may miss it. Finding by model type scans from the
 * start, since the order says nothing about that type.
 */
#include "data/SearchCriteriaParameters.h"

#include "data/SearchCriteriaParameter.h"

namespace Dravnel::Core
{

namespace
{

template <typename T> int Compare(T first, T second) { return first < second ? -1 : (first > second ? 1 : 0); }

} // namespace

int CompareSearchCriteriaParameters(const SearchCriteriaParameter* first, const SearchCriteriaParameter* second)
{
    const Parameter* a = first->GetParameter();
    const Parameter* b = second->GetParameter();
    // A missing site parameter counts as number 0 and id 0, so two entries without one compare as
    // equal.
    const int numberA = a ? a->GetNumber() : 0, numberB = b ? b->GetNumber() : 0;
    if (const int result = Compare(numberA, numberB))
        return result;
    return Compare(a ? a->GetId() : 0, b ? b->GetId() : 0);
}

void SearchCriteriaParameters::Add(SearchCriteriaParameter* parameter)
{
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        // Equal entries send the search to the right, so a newcomer lands behind them: with equal
        // ids, adding number 3 to 1, 3, 3, 5 inserts at position 3.
        if (CompareSearchCriteriaParameters(m_items[middle], parameter) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    m_items.insert(m_items.begin() + low, parameter);
}

SearchCriteriaParameter* SearchCriteriaParameters::Find(const SearchCriteriaParameter* parameter) const
{
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const int result = CompareSearchCriteriaParameters(m_items[middle], parameter);
        if (result < 0)
            low = middle + 1;
        else if (result > 0)
            high = middle;
        else
            return m_items[middle];
    }
    // Reached when low meets high. Among equal entries the hit above is whichever the bisection
    // meets first, not necessarily the earliest.
    return nullptr;
}

std::pair<int, int> SearchCriteriaParameters::Find(Parameter::CarsModelType type) const
{
    for (size_t position = 0; position < m_items.size(); ++position)
    {
        const Parameter* parameter = m_items[position]->GetParameter();
        if (!parameter || parameter->GetModelType() != type)
            continue;
        const size_t next = position + 1;
        // Only the direct neighbour can be the second bound: matches at positions 2 and 4 give {2,
        // -1}.
        const bool paired = next < m_items.size() && m_items[next]->GetParameter() &&
                            m_items[next]->GetParameter()->GetModelType() == type;
        return {static_cast<int>(position), paired ? static_cast<int>(next) : -1};
    }
    return {-1, -1};
}

} // namespace Dravnel::Core
