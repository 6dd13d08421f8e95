/*
 * Defines the record for one selectable value, with its texts, its flags, its score and two owned
 * objects. It is either built complete or default-constructed and then filled through the setters,
 * which check nothing. Parameter searches these records by their flags and takes its maximum from
 * their scores.
 */
#pragma once

#include "data/ClassValue.h"
#include "data/Range.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One selectable value of a site parameter.
class ParameterValue
{
public:
    ParameterValue();
    /// Takes ownership of range and value.
    ParameterValue(size_t id, size_t globalValueId, double compareScore, int number, Range* range, const wxString& text,
                   const wxString& sendValue, ClassValue* value, bool isDefault, bool isAny);
    ~ParameterValue();
    // Not copyable, because range and value each have exactly one owner.
    ParameterValue(const ParameterValue&) = delete;
    ParameterValue& operator=(const ParameterValue&) = delete;

    size_t GetId() const { return m_id; }
    size_t GetGlobalValueId() const { return m_globalValueId; }
    int GetNumber() const { return m_number; }
    // Lends the pointer: it is null without a range and ends with this object or the next
    // SetRange.
    Range* GetRange() const { return m_range.get(); }
    const wxString& GetText() const { return m_text; }
    const wxString& GetSendValue() const { return m_sendValue; }
    ClassValue* GetValue() const { return m_value.get(); }
    // Parameter passes this getter and IsAnyValue as member pointers, so both must keep the same
    // signature.
    bool IsDefaultValue() const { return m_isDefault; }
    bool IsAnyValue() const { return m_isAny; }
    double GetCompareScore() const { return m_compareScore; }

    /// Field by field filling of a default-constructed value by the site reader.
    void SetId(size_t id) { m_id = id; }
    void SetGlobalValueId(size_t id) { m_globalValueId = id; }
    void SetNumber(int number) { m_number = number; }
    // Takes ownership and deletes the range held before; null just clears it. SetValue works the
    // same way.
    void SetRange(Range* range) { m_range.reset(range); }
    void SetText(const wxString& text) { m_text = text; }
    void SetSendValue(const wxString& sendValue) { m_sendValue = sendValue; }
    void SetValue(ClassValue* value) { m_value.reset(value); }
    void SetDefaultValue(bool isDefault) { m_isDefault = isDefault; }
    void SetAnyValue(bool isAny) { m_isAny = isAny; }
    // A score set after Parameter::ComputeMaxScore does not reach the stored maximum until that
    // runs again.
    void SetCompareScore(double score) { m_compareScore = score; }

private:
    size_t m_id = 0;
    size_t m_globalValueId = 0;
    int m_number = 0;
    std::unique_ptr<Range> m_range;
    wxString m_text;
    wxString m_sendValue;
    std::unique_ptr<ClassValue> m_value;
    bool m_isDefault = false;
    bool m_isAny = false;
    double m_compareScore = 0.0;
};

} // namespace Dravnel::Core
