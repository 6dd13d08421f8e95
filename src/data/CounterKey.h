#pragma once

#include <cstddef>

namespace Dravnel::Core
{

class CombinationCriteria;

/// The counter record a node of the search tree reads its counts from: a site (the sum of
/// its pages' own records), a page's own record or a search request's record, named by the
/// ids the counters file them under. A node that reads none always counts (0, 0).
struct CounterKey
{
    enum Kind
    {
        NONE,
        SITE,
        PAGE,
        CRITERIA
    };

    /// The record CounterHash::GetMessageCount reads for the node's site, page or request.
    static CounterKey Of(const CombinationCriteria* node);

    bool operator==(const CounterKey& other) const
    {
        return kind == other.kind && siteId == other.siteId && pageId == other.pageId && criteriaId == other.criteriaId;
    }
    bool operator!=(const CounterKey& other) const { return !(*this == other); }

    Kind kind = NONE;
    size_t siteId = 0;
    size_t pageId = 0;
    size_t criteriaId = 0;
};

} // namespace Dravnel::Core
