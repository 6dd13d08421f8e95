#pragma once

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class ClassValue;

/// A parameter's validation rule. Its type is the type of its lower bound; a rule without
/// a lower bound validates nothing. Only read after loading, by any thread.
class ValidateExpression
{
public:
    enum Condition
    {
        CONDITION_NONE = 0,
        /// No constraint ("*"): accepts nothing.
        CONDITION_ANY = 1,
        /// Inside the bounds, or matching the pattern.
        CONDITION_INSIDE = 2,
        /// Reversed rule ("!").
        CONDITION_REVERSED = 3
    };

    ValidateExpression();
    ~ValidateExpression();
    ValidateExpression(const ValidateExpression&) = delete;
    ValidateExpression& operator=(const ValidateExpression&) = delete;

    int GetCondition() const { return m_condition; }
    void SetCondition(int condition) { m_condition = condition; }
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    ClassValue* GetLower() const { return m_lower.get(); }
    ClassValue* GetUpper() const { return m_upper.get(); }
    /// Take ownership of the bounds.
    void SetLower(ClassValue* lower);
    void SetUpper(ClassValue* upper);

    /// Checks a typed value chosen from a list; a missing value or a type other than the
    /// rule's is logged and refused.
    bool IsValid(const ClassValue* value) const;
    /// Checks free text typed by the user.
    bool IsValid(const wxString& text) const;
    bool IsValidRangeInt(const wxString& text) const;
    bool IsValidRangeLong(const wxString& text) const;
    bool IsValidRangeFloat(const wxString& text) const;
    /// The text is seconds since the epoch.
    bool IsValidRangeDate(const wxString& text) const;
    /// Case-insensitive regular expression found anywhere in the text.
    bool IsValidString(const wxString& text) const;
    bool IsValidBool(const wxString& text) const;
    /// A bound is missing or a bound's number is zero.
    bool IsRangeEmpty() const;
    bool IsEmpty() const;

private:
    /// Condition 2: lower <= n <= upper; condition 3: upper <= n <= lower; else false.
    template <typename T> bool InRange(T value, T lower, T upper) const;

    int m_condition;
    wxString m_text;
    std::unique_ptr<ClassValue> m_lower;
    std::unique_ptr<ClassValue> m_upper;
};

} // namespace Dravnel::Core
