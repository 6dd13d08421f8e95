#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "workflowcore/data/EngineClock.h"

#include <algorithm>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// In the order of the refresh choice offered to the user: 10 s to 6 h.
constexpr int64_t REFRESH_SECONDS[SearchCriteriaExecuteItem::REFRESH_PERIODS] = {
    10, 15, 20, 30, 60, 120, 180, 300, 600, 900, 1800, 2700, 3600, 7200, 10800, 21600};

int MinimumRefreshTime(const SearchCriteria* criteria)
{
    const WebPage* page = criteria ? criteria->GetPage() : nullptr;
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    return site ? site->GetMinimumRefreshTime() : 0;
}

} // namespace

SearchCriteriaExecuteItem::SearchCriteriaExecuteItem(SearchCriteria* criteria)
    : m_stuckDeadline(EngineClock::Now() + STUCK_SECONDS), m_criteria(criteria),
      m_criteriaId(criteria ? criteria->GetId() : 0)
{
}

SearchCriteriaExecuteItem::SearchCriteriaExecuteItem(size_t criteriaId) : m_criteriaId(criteriaId) {}

int64_t SearchCriteriaExecuteItem::GetRefreshPeriod(int index)
{
    if (index < 0 || index >= REFRESH_PERIODS)
    {
        const int clamped = std::clamp(index, 0, REFRESH_PERIODS - 1);
        wxLogWarning("Refresh period index %d is outside the table; %d is used.", index, clamped);
        index = clamped;
    }
    return REFRESH_SECONDS[index];
}

bool SearchCriteriaExecuteItem::IsAllowUse(int64_t now)
{
    if (m_deleted)
        return false;
    if (m_running && m_stuckDeadline < now)
    {
        m_running = false;
        wxLogError("Criteria stuck!");
    }
    if (m_running || m_nextAllowed >= now)
        return false;
    m_running = true;
    m_stuckDeadline = now + STUCK_SECONDS;
    return true;
}

void SearchCriteriaExecuteItem::SetFinished(bool success)
{
    if (m_deleted)
        return;
    m_nextAllowed = EngineClock::Now();
    if (success)
        m_lastSearch = wxDateTime::Now();
    if (success && m_criteria)
    {
        int64_t period = GetRefreshPeriod(m_criteria->GetRefreshTimePeriod());
        const int minimum = MinimumRefreshTime(m_criteria);
        if (minimum > 0 && period < minimum)
            period = minimum;
        m_nextAllowed += period;
    }
    m_running = false;
}

} // namespace Dravnel::Core
