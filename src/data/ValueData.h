#pragma once

#include <cstdint>
#include <memory>

namespace Dravnel::Core
{

class ClassValue;
class ParameterValue;

/// A named value that a command reads or writes. Values read from a site definition are
/// stable: shared by every run, never copied.
class ValueData
{
public:
    enum ValueDataType : int32_t
    {
        /// A command's own setting.
        VALUE_CONSTANT = 0,
        /// Handed on in a command's result to the next command.
        VALUE_VARIABLE = 1,
        /// Shared by the commands of one workflow run.
        VALUE_WORKFLOW = 2,
        /// Shared by all runs on one site.
        VALUE_SITE = 3
    };

    /// No typed value, not stable. The parameter value is not owned and may be null.
    ValueData(const ParameterValue* parameterValue, ValueDataType type);
    /// Deletes the held typed value.
    ~ValueData();
    ValueData(const ValueData&) = delete;
    ValueData& operator=(const ValueData&) = delete;

    const ParameterValue* GetParameterValue() const { return m_parameterValue; }
    ClassValue* GetValue() const { return m_value; }
    /// Takes ownership of the new value; the previous one is not deleted (the caller deals
    /// with it).
    void SetValue(ClassValue* value) { m_value = value; }
    ValueDataType GetType() const { return m_type; }
    bool IsStable() const { return m_stable; }
    void SetStable(bool stable) { m_stable = stable; }

    /// A copy owned by the caller, with a copy of the typed value. A stable value is
    /// returned itself (logged as a misuse): the caller must not delete it.
    ValueData* Clone() const;

private:
    const ParameterValue* m_parameterValue; // not owned
    ClassValue* m_value = nullptr;          // owned
    ValueDataType m_type;
    bool m_stable = false;
};

} // namespace Dravnel::Core
