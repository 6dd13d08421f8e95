#pragma once

#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/RefreshPeriods.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <wx/datetime.h>

namespace Dravnel::Core
{

class SearchCriteria;

/// The run state of one search request: whether a run is under way, from when on the
/// request may run again (its refresh period counted from the end of the last run, never
/// shorter than its site's minimum), when a run counts as stuck, whether the request was
/// deleted, and when it last searched successfully. Times are the engine clock's seconds,
/// but for the last search, which is shown to the user.
///
/// Threads: every call is made under the scheduler's lock.
class SearchCriteriaExecuteItem
{
public:
    /// A run counts as stuck this many seconds after its start.
    static constexpr int64_t STUCK_SECONDS = 600;
    /// The number of entries of the refresh-period table.
    static constexpr int REFRESH_PERIODS = RefreshPeriods::COUNT;

    /// A running record whose run started now; the id comes from the criteria (borrowed)
    /// when one is given, else it is 0.
    explicit SearchCriteriaExecuteItem(SearchCriteria* criteria);
    /// A record that only carries an id, as a search key.
    explicit SearchCriteriaExecuteItem(size_t criteriaId);

    /// Whether the request may start now; when it may, the record becomes running.
    bool IsAllowUse() { return IsAllowUse(EngineClock::Now()); }
    /// The same at `now` (engine-clock seconds), for a caller that checks many records at
    /// one moment.
    bool IsAllowUse(int64_t now);
    /// Records the end of a run: the request is due again after its refresh period on
    /// success, at once otherwise. A success is the request's last search.
    void SetFinished(bool success);
    /// The request's period changed: when it waits after a successful run, it is due again
    /// `period` seconds after that run's end; a running, failed or deleted one stays as it is.
    void Reschedule(int64_t period);
    /// When the request's last successful run ended (the computer's clock); invalid while
    /// none has.
    const wxDateTime& GetLastSearch() const { return m_lastSearch; }
    void MarkAsDeleted() { m_deleted = true; }
    bool IsDeleted() const { return m_deleted; }
    bool IsRunning() const { return m_running; }
    size_t GetCriteriaId() const { return m_criteriaId; }
    /// The engine-clock second after which the request may start; the lowest value while
    /// no run has finished.
    int64_t GetNextAllowed() const { return m_nextAllowed; }
    /// The engine-clock second after which a run under way counts as stuck.
    int64_t GetStuckDeadline() const { return m_stuckDeadline; }

    /// The refresh period in seconds of a table index; an index outside the table (a damaged
    /// database) is clamped into it with a warning quoting it.
    static int64_t GetRefreshPeriod(int index);
    /// The seconds a request waits after a successful run: its period, never shorter than
    /// its site's minimum. Read the request on the thread that may read it.
    static int64_t GetWaitAfterRun(const SearchCriteria* criteria);

private:
    bool m_running = true;
    bool m_deleted = false;
    int64_t m_nextAllowed = std::numeric_limits<int64_t>::min();
    /// When the last run ended (engine-clock seconds) and whether it succeeded.
    int64_t m_lastFinished = 0;
    bool m_lastSucceeded = false;
    int64_t m_stuckDeadline = 0;
    wxDateTime m_lastSearch;
    SearchCriteria* m_criteria = nullptr; // not owned
    size_t m_criteriaId = 0;
};

} // namespace Dravnel::Core
