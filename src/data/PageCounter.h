#pragma once

#include "data/MsgCounts.h"

#include <memory>
#include <unordered_map>

namespace Dravnel::Core
{

/// The counters of one page: its own record and one record per search request of the page.
struct PageCounter
{
    MsgCounts own;
    /// Search-request id to its record.
    std::unordered_map<size_t, std::unique_ptr<MsgCounts>> criterias;
    /// The ids the counters file the page under.
    size_t siteId = 0;
    size_t pageId = 0;

    /// The request's record, created when missing.
    MsgCounts& CriteriaRecord(size_t criteriaId)
    {
        std::unique_ptr<MsgCounts>& record = criterias[criteriaId];
        if (!record)
            record = std::make_unique<MsgCounts>();
        return *record;
    }
    /// The request's record, or null.
    MsgCounts* FindCriteria(size_t criteriaId) const
    {
        const auto found = criterias.find(criteriaId);
        return found == criterias.end() ? nullptr : found->second.get();
    }
};

} // namespace Dravnel::Core
