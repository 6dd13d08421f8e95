#pragma once

#include <cstddef>
#include <optional>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One group definition of a grouped list: an interval, an open lower or upper end, or a
/// single text. Number intervals are open below and closed above; date intervals include
/// both ends.
class GroupInfo
{
public:
    /// Kinds of value, used when two definitions are compared.
    enum ValueType
    {
        VALUE_INT16 = 1,
        VALUE_INT32 = 2,
        VALUE_UINT64 = 3,
        VALUE_INT64 = 4,
        VALUE_FLOAT = 5,
        VALUE_DOUBLE = 6,
        VALUE_STRING = 7,
        VALUE_DATETIME = 8
    };

    GroupInfo() = default;

    void SetInterval(const wxDateTime& left, const wxDateTime& right);
    void SetInterval(double left, double right);
    void SetInterval(size_t left, size_t right);
    void SetInterval(int left, int right);
    /// A text definition: the one value of its group.
    void SetInterval(const wxString& text);
    /// Open lower definitions: values at most `left` (dates: earlier than `left`).
    void SetToCheckLess(const wxDateTime& left);
    void SetToCheckLess(double left);
    void SetToCheckLess(size_t left);
    void SetToCheckLess(int left);
    /// Open upper definitions: values above `right`.
    void SetToCheckGreater(const wxDateTime& right);
    void SetToCheckGreater(double right);
    void SetToCheckGreater(size_t right);
    void SetToCheckGreater(int right);
    void SetTitle(const wxString& title) { m_title = title; }

    const wxString& GetTitle() const { return m_title; }
    const wxDateTime& GetLeftSideDateTime() const { return m_leftDate; }
    const wxString& GetText() const { return m_text; }
    bool IsCheckLess() const { return m_check.has_value() && *m_check; }
    bool IsCheckGreater() const { return m_check.has_value() && !*m_check; }

    /// 0 when the value falls in the definition, positive when it lies above it, negative
    /// when below.
    int Compare(double value) const;
    int Compare(size_t value) const;
    int Compare(int value) const;
    int Compare(const wxDateTime& value) const;
    int Compare(const wxString& value) const;
    /// Positive when this definition comes before the other in ascending order.
    int Compare(const GroupInfo* other, ValueType kind) const;

    /// Two values: positive when first < second, negative when first > second, else 0.
    static int Compare(const wxDateTime& first, const wxDateTime& second);
    static int Compare(double first, double second);
    static int Compare(size_t first, size_t second);
    static int Compare(int first, int second);
    static int Compare(const wxString& first, const wxString& second);

private:
    template <typename T> int CompareNumber(T value, T left, T right) const;

    wxDateTime m_leftDate;
    wxDateTime m_rightDate;
    double m_leftDouble = 0.0;
    double m_rightDouble = 0.0;
    size_t m_leftSize = 0;
    size_t m_rightSize = 0;
    int m_leftInt = 0;
    int m_rightInt = 0;
    wxString m_text;
    /// Absent for an interval; true for an open lower, false for an open upper definition.
    std::optional<bool> m_check;
    wxString m_title;
};

} // namespace Dravnel::Core
