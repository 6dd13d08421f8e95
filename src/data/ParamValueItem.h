#pragma once

#include "data/ClassValue.h"

#include <cstdint>

namespace Dravnel::Core
{

class ParameterValue;

/// One typed key of a value lookup table: the key taken from a parameter value's typed
/// value. A text key refers to the value's own text, so the value must outlive the key.
class ParamValueItem
{
public:
    /// The key of a parameter value (see ArrayParamValueItem::AddItem).
    explicit ParamValueItem(const ParameterValue* value);
    /// Probe keys for lookups; a text probe refers to the caller's text.
    static ParamValueItem Int(int value);
    static ParamValueItem Long(int64_t value);
    static ParamValueItem Double(double value);
    static ParamValueItem Bool(bool value);
    static ParamValueItem Text(const wxString& text);

    ClassValue::ValueType GetType() const { return m_type; }
    const ParameterValue* GetValue() const { return m_value; }
    /// The key as a number of each kind, whatever its own kind.
    int64_t GetLongKey() const;
    double GetDoubleKey() const;
    const wxString& GetTextKey() const;

private:
    explicit ParamValueItem(ClassValue::ValueType type) : m_type(type) {}

    int64_t m_long = 0;
    double m_double = 0.0;
    const wxString* m_text = nullptr;
    ClassValue::ValueType m_type;
    const ParameterValue* m_value = nullptr;
};

/// Key order, decided by the first key's type: numbers ascending (doubles closer than 0.01
/// are equal), texts by character codes, false before true; other types are all equal.
int CmpParamValueItem(const ParamValueItem& first, const ParamValueItem& second);

} // namespace Dravnel::Core
