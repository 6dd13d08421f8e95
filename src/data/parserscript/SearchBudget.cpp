#include "data/parserscript/SearchBudget.h"

#include <atomic>
#include <ctime>
#include <utility>

namespace Dravnel::Core
{

namespace
{

thread_local SearchBudget* t_current = nullptr;

std::atomic<int64_t> g_milliseconds{SearchBudget::DefaultMilliseconds};

/// Nanoseconds of searching after which the processor time is looked at.
constexpr int64_t SlowSearches = 10000000;

/// The processor time this thread has used, in nanoseconds.
int64_t ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

SearchBudget::SearchBudget(std::function<bool()> stopped)
    : m_outer(t_current), m_stop(std::move(stopped)), m_limit(g_milliseconds.load() * 1000000)
{
    t_current = this;
}

SearchBudget::~SearchBudget() { t_current = m_outer; }

SearchBudget* SearchBudget::Current() { return t_current; }

void SearchBudget::SetMilliseconds(int64_t milliseconds) { g_milliseconds = milliseconds; }

int64_t SearchBudget::GetMilliseconds() { return g_milliseconds; }

bool SearchBudget::Spend(int64_t nanoseconds, const wxString& pattern, size_t length)
{
    if (m_over)
        return false;
    m_spent += nanoseconds;
    // Reading the processor time costs a system call: it is read once the searches have
    // taken a while, as if they had used the processor all along until then.
    if (m_startTime < 0 && m_spent > SlowSearches)
        m_startTime = ThreadTime() - m_spent;
    if (m_stop && m_stop())
    {
        m_stopped = true;
        Exhaust(wxString::Format("the search for '%s' in a text of %zu characters was stopped", pattern, length));
        return false;
    }
    if (m_spent <= m_limit || (m_startTime >= 0 && ThreadTime() - m_startTime <= m_limit))
        return true;
    Exhaust(wxString::Format("the search for '%s' in a text of %zu characters took more than %lld ms of processor "
                             "time",
                             pattern, length, static_cast<long long>(m_limit / 1000000)));
    return false;
}

void SearchBudget::Exhaust(const wxString& reason)
{
    if (m_over)
        return;
    m_over = true;
    m_reason = reason;
}

} // namespace Dravnel::Core
