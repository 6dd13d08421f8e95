#pragma once

#include <cstdint>
#include <functional>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The limit of the pattern searches that one thread runs over one page: the processor time
/// they may take together, PCRE2's own limits, and a stop that ends them early.
///
/// A pattern that backtracks over a text the page lacks ("<div id=\"content\">.*<!--/content-->"
/// on a page repeating its opening tag without the closing comment) keeps PCRE2 busy for a
/// time growing with the square of the page: minutes for a page under a megabyte. PCRE2's
/// match limit counts the steps from one start position only, so it cannot bound that alone.
/// A budget is made on the stack by the code that searches a page (the page check of a
/// download, the parsing of a detail or catalog page); every `OffsetRegEx` search of that
/// thread draws on it while it lives. Once it is spent, a PCRE2 limit was hit or its stop
/// says so, every further search finds nothing at once, and `IsOver` tells the caller to
/// give the page up (or, stopped, to end). A search on a thread without a budget has one of
/// its own, and logs when it runs out.
///
/// The searches' time is measured on the clock, which is cheap to read between their parts;
/// a budget whose searches took their time runs out only when the thread also used that much
/// processor time since they began, so a busy machine does not make an ordinary page run out.
///
/// Threads: a budget belongs to the thread that made it and is used by that thread only;
/// budgets nest (the innermost is used), and are destroyed in the reverse order.
class SearchBudget
{
public:
    /// Processor time in milliseconds that the searches of one page may take together.
    static constexpr int64_t DefaultMilliseconds = 2000;

    /// Makes the budget this thread's searches draw on. `stopped` (may be empty) is asked
    /// between parts of a search; once it says true the budget is over.
    explicit SearchBudget(std::function<bool()> stopped = {});
    ~SearchBudget();
    SearchBudget(const SearchBudget&) = delete;
    SearchBudget& operator=(const SearchBudget&) = delete;

    /// True once the searches used up their time, hit a limit of PCRE2, or were stopped.
    bool IsOver() const { return m_over; }
    /// True when the stop ended the budget rather than the page.
    bool IsStopped() const { return m_stopped; }
    /// What ran out, quoting the pattern and the text's length; empty while not over.
    const wxString& GetReason() const { return m_reason; }

    /// The budget this thread's searches draw on now; null when none was made.
    static SearchBudget* Current();

    /// The processor time of every budget made afterwards (tests shorten or lengthen it).
    static void SetMilliseconds(int64_t milliseconds);
    static int64_t GetMilliseconds();

    /// For the searches: counts `nanoseconds` more of searching on the clock; false, with the
    /// budget over, once the time is spent or the stop says so. `pattern` and `length` name the
    /// search for the reason.
    bool Spend(int64_t nanoseconds, const wxString& pattern, size_t length);
    /// For the searches: ends the budget for `reason` (a PCRE2 limit).
    void Exhaust(const wxString& reason);

private:
    SearchBudget* m_outer = nullptr; // not owned: the budget that was current before
    std::function<bool()> m_stop;
    /// Time in nanoseconds that the searches may take, and that they took on the clock.
    int64_t m_limit = 0;
    int64_t m_spent = 0;
    /// The thread's processor time when the searches began, in nanoseconds; -1 until they
    /// have taken a while.
    int64_t m_startTime = -1;
    bool m_over = false;
    bool m_stopped = false;
    wxString m_reason;
};

} // namespace Dravnel::Core
