#pragma once

#include <array>
#include <atomic>
#include <wx/regex.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A compiled regular expression that many threads may search with at the same time.
///
/// wxRegEx keeps the positions of its last match inside the object, so one instance can
/// serve only one search at a time. This class compiles the pattern once when it is set
/// and lends each caller an instance of its own for the length of one call: instances are
/// parked in a small lock-free set of slots and taken out and put back with atomic
/// exchanges, so no thread ever waits for another. Only when more threads search at once
/// than instances exist is another copy compiled; it is kept for later calls.
class SharedRegEx
{
public:
    /// An instance lent to one caller; goes back to its owner when destroyed.
    class Lease
    {
    public:
        Lease(const SharedRegEx& owner, wxRegEx* regex) : m_owner(owner), m_regex(regex) {}
        ~Lease() { m_owner.Release(m_regex); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        wxRegEx& operator*() const { return *m_regex; }
        wxRegEx* operator->() const { return m_regex; }

    private:
        const SharedRegEx& m_owner;
        wxRegEx* m_regex; // owned while lent
    };

    SharedRegEx() = default;
    ~SharedRegEx();
    SharedRegEx(const SharedRegEx&) = delete;
    SharedRegEx& operator=(const SharedRegEx&) = delete;

    /// Compiles the pattern; wx logs the reason of a failure. Not to be called while
    /// other threads search.
    bool Compile(const wxString& pattern, int flags);
    bool IsValid() const { return m_valid; }

    /// An instance for one search; only for a valid expression. Thread-safe.
    Lease Acquire() const;

private:
    void Release(wxRegEx* regex) const;
    void Clear();

    static constexpr size_t kSlots = 16;

    wxString m_pattern;
    int m_flags = 0;
    bool m_valid = false;
    mutable std::array<std::atomic<wxRegEx*>, kSlots> m_slots{}; // owned instances not lent out
};

} // namespace Dravnel::Core
