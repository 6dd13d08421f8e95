#include "data/parserscript/SharedRegEx.h"

#include <memory>

namespace Dravnel::Core
{

SharedRegEx::~SharedRegEx() { Clear(); }

bool SharedRegEx::Compile(const wxString& pattern, int flags)
{
    Clear();
    auto regex = std::make_unique<wxRegEx>();
    m_valid = regex->Compile(pattern, flags);
    if (!m_valid)
        return false;
    m_pattern = pattern;
    m_flags = flags;
    m_slots[0].store(regex.release(), std::memory_order_release);
    return true;
}

SharedRegEx::Lease SharedRegEx::Acquire() const
{
    for (auto& slot : m_slots)
    {
        // acquire: the instance's state written by the thread that parked it is visible.
        if (wxRegEx* regex = slot.exchange(nullptr, std::memory_order_acq_rel))
            return Lease(*this, regex);
    }
    // More searches at once than parked instances: compile another copy. The pattern
    // compiled before, so this cannot fail for the pattern's sake.
    return Lease(*this, new wxRegEx(m_pattern, m_flags));
}

void SharedRegEx::Release(wxRegEx* regex) const
{
    for (auto& slot : m_slots)
    {
        wxRegEx* expected = nullptr;
        if (slot.compare_exchange_strong(expected, regex, std::memory_order_acq_rel))
            return;
    }
    delete regex;
}

void SharedRegEx::Clear()
{
    for (auto& slot : m_slots)
        delete slot.exchange(nullptr);
    m_valid = false;
    m_pattern.clear();
}

} // namespace Dravnel::Core
