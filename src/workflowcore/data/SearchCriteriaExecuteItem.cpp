/*
 * Decides when one request may run, from a running flag and engine-clock seconds. `IsAllowUse`
 * claims a run, `SetFinished` ends it and sets the next start, and `Reschedule` moves that start
 * when the period changes. The stored end of the last run links the last two.
 */
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/RefreshPeriods.h"

#include <algorithm>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

int MinimumRefreshTime(const SearchCriteria* criteria)
{
    const WebPage* page = criteria ? criteria->GetPage() : nullptr;
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    return site ? site->GetMinimumRefreshTime() : 0;
}

} // namespace

// `m_running` is true by default, so the new record refuses a second start until `SetFinished` or
// the stuck deadline.
SearchCriteriaExecuteItem::SearchCriteriaExecuteItem(SearchCriteria* criteria)
    : m_stuckDeadline(EngineClock::Now() + STUCK_SECONDS), m_criteria(criteria),
      m_criteriaId(criteria ? criteria->GetId() : 0)
{
}

SearchCriteriaExecuteItem::SearchCriteriaExecuteItem(size_t criteriaId) : m_criteriaId(criteriaId) {}

int64_t SearchCriteriaExecuteItem::GetRefreshPeriod(int index)
{
    const int clamped = RefreshPeriods::Clamp(index);
    if (clamped != index)
        wxLogWarning("Refresh period index %d is outside the table; %d is used.", index, clamped);
    return RefreshPeriods::GetSeconds(clamped);
}

bool SearchCriteriaExecuteItem::IsAllowUse(int64_t now)
{
    if (m_deleted)
        return false;
    // A run started at 1000 has the deadline 1600: it still blocks at 1600 and is given up at
    // 1601, after which the test below may start a new one.
    if (m_running && m_stuckDeadline < now)
    {
        m_running = false;
        wxLogError("Criteria stuck!");
    }
    // The comparison is strict: with 500 as the next allowed second, the request starts at 501 at
    // the earliest.
    if (m_running || m_nextAllowed >= now)
        return false;
    m_running = true;
    m_stuckDeadline = now + STUCK_SECONDS;
    return true;
}

int64_t SearchCriteriaExecuteItem::GetWaitAfterRun(const SearchCriteria* criteria)
{
    if (!criteria)
        return 0;
    const int64_t period = GetRefreshPeriod(criteria->GetRefreshTimePeriod());
    const int minimum = MinimumRefreshTime(criteria);
    // A period of 10 with a site minimum of 60 waits 60; a minimum of 0 changes nothing.
    return minimum > 0 && period < minimum ? minimum : period;
}

void SearchCriteriaExecuteItem::SetFinished(bool success)
{
    if (m_deleted)
        return;
    m_nextAllowed = EngineClock::Now();
    m_lastFinished = m_nextAllowed;
    m_lastSucceeded = success;
    if (success)
        m_lastSearch = wxDateTime::Now();
    if (success && m_criteria)
        m_nextAllowed += GetWaitAfterRun(m_criteria);
    m_running = false;
}

// Counts from the last run's end, not from now: after an end at 1000, a new period of 60 gives
// 1060, which at 1100 is already due.
void SearchCriteriaExecuteItem::Reschedule(int64_t period)
{
    if (m_deleted || m_running || !m_lastSucceeded)
        return;
    m_nextAllowed = m_lastFinished + period;
}

} // namespace Dravnel::Core
