/*
 * Decides where a value lies relative to a group definition and in which order definitions and
 * values are listed. The setters store bounds per value type and set the check that selects
 * interval, open lower or open upper; the Compare overloads then read the bounds of their own
 * type. A definition must therefore be compared with the same type it was set with. Dates go
 * through Ticks first, so unset ones can be compared too.
 */
#include "data/GroupInfo.h"

#include <cstdint>

namespace Dravnel::Core
{

namespace
{

/// Positive when first < second: the ascending order of the grouped lists.
template <typename T> int Ascending(const T& first, const T& second)
{
    // 3 against 7 gives 1, the reverse of the usual comparator sign.
    return first < second ? 1 : (second < first ? -1 : 0);
}

/// Milliseconds of a date-time; an unset date sorts before every real one instead of
/// tripping the toolkit's assertions.
int64_t Ticks(const wxDateTime& value) { return value.IsValid() ? value.GetValue().GetValue() : INT64_MIN; }

} // namespace

void GroupInfo::SetInterval(const wxDateTime& left, const wxDateTime& right)
{
    // Resetting the check drops an open end set earlier, so both bounds count again.
    m_leftDate = left, m_rightDate = right, m_check.reset();
}

void GroupInfo::SetInterval(double left, double right) { m_leftDouble = left, m_rightDouble = right, m_check.reset(); }

void GroupInfo::SetInterval(size_t left, size_t right) { m_leftSize = left, m_rightSize = right, m_check.reset(); }

void GroupInfo::SetInterval(int left, int right) { m_leftInt = left, m_rightInt = right, m_check.reset(); }

void GroupInfo::SetInterval(const wxString& text) { m_text = text, m_check.reset(); }

// A right bound set earlier stays stored but no longer affects the result.
void GroupInfo::SetToCheckLess(const wxDateTime& left) { m_leftDate = left, m_check = true; }

void GroupInfo::SetToCheckLess(double left) { m_leftDouble = left, m_check = true; }

void GroupInfo::SetToCheckLess(size_t left) { m_leftSize = left, m_check = true; }

void GroupInfo::SetToCheckLess(int left) { m_leftInt = left, m_check = true; }

void GroupInfo::SetToCheckGreater(const wxDateTime& right) { m_rightDate = right, m_check = false; }

void GroupInfo::SetToCheckGreater(double right) { m_rightDouble = right, m_check = false; }

void GroupInfo::SetToCheckGreater(size_t right) { m_rightSize = right, m_check = false; }

void GroupInfo::SetToCheckGreater(int right) { m_rightInt = right, m_check = false; }

template <typename T> int GroupInfo::CompareNumber(T value, T left, T right) const
{
    if (IsCheckLess())
        return value <= left ? 0 : 1;
    if (IsCheckGreater())
        return value > right ? 0 : -1;
    // For 10 to 20, the value 10 gives -1, 20 gives 0 and 21 gives 1, so adjacent intervals
    // sharing a bound never both match.
    if (left < value && value <= right)
        return 0;
    return value > left ? 1 : -1;
}

int GroupInfo::Compare(double value) const { return CompareNumber(value, m_leftDouble, m_rightDouble); }

int GroupInfo::Compare(size_t value) const { return CompareNumber(value, m_leftSize, m_rightSize); }

int GroupInfo::Compare(int value) const { return CompareNumber(value, m_leftInt, m_rightInt); }

int GroupInfo::Compare(const wxDateTime& value) const
{
    // An unset value becomes the smallest possible number, so it falls in an open lower definition
    // whose bound is set.
    const int64_t time = Ticks(value), left = Ticks(m_leftDate), right = Ticks(m_rightDate);
    if (IsCheckLess())
        return time < left ? 0 : 1;
    if (IsCheckGreater())
        return time > right ? 0 : -1;
    if (left <= time && time <= right)
        return 0;
    return time > left ? 1 : -1;
}

// With the definition's text passed first, the result is positive when the value sorts above it.
int GroupInfo::Compare(const wxString& value) const { return Compare(m_text, value); }

int GroupInfo::Compare(const GroupInfo* other, ValueType kind) const
{
    // Open ends are settled before the kind matters, since they have only one meaningful bound:
    // open lower goes first, open upper last.
    if (other->IsCheckLess())
        return -1;
    if (other->IsCheckGreater())
        return 1;
    if (IsCheckLess())
        return 1;
    if (IsCheckGreater())
        return -1;
    // Left bounds alone decide between intervals: 10 to 20 against 20 to 30 gives 1, so the former
    // comes first.
    switch (kind)
    {
    case VALUE_INT16:
    case VALUE_INT32:
        return m_leftInt < other->m_leftInt ? 1 : -1;
    case VALUE_UINT64:
    case VALUE_INT64:
        return m_leftSize < other->m_leftSize ? 1 : -1;
    case VALUE_FLOAT:
    case VALUE_DOUBLE:
        return m_leftDouble < other->m_leftDouble ? 1 : -1;
    case VALUE_DATETIME:
        return Ticks(m_leftDate) < Ticks(other->m_leftDate) ? 1 : -1;
    case VALUE_STRING:
        return Compare(m_text, other->m_text);
    default:
        return 0;
    }
}

int GroupInfo::Compare(const wxDateTime& first, const wxDateTime& second)
{
    return Ascending(Ticks(first), Ticks(second));
}

int GroupInfo::Compare(double first, double second) { return Ascending(first, second); }

int GroupInfo::Compare(size_t first, size_t second) { return Ascending(first, second); }

int GroupInfo::Compare(int first, int second) { return Ascending(first, second); }

int GroupInfo::Compare(const wxString& first, const wxString& second)
{
    // compare promises only a sign, so the result is reduced to 1, -1 or 0.
    const int result = first.compare(second);
    return result < 0 ? 1 : (result > 0 ? -1 : 0);
}

} // namespace Dravnel::Core
