/*
 * Constructs and destroys a parameter value, either empty for later filling or complete in one
 * call.
 */
#include "data/ParameterValue.h"

namespace Dravnel::Core
{

ParameterValue::ParameterValue() = default;

// The raw range and value pointers go straight into owning members, so the caller must not delete
// them.
ParameterValue::ParameterValue(size_t id, size_t globalValueId, double compareScore, int number, Range* range,
                               const wxString& text, const wxString& sendValue, ClassValue* value, bool isDefault,
                               bool isAny)
    : m_id(id), m_globalValueId(globalValueId), m_number(number), m_range(range), m_text(text), m_sendValue(sendValue),
      m_value(value), m_isDefault(isDefault), m_isAny(isAny), m_compareScore(compareScore)
{
}

ParameterValue::~ParameterValue() = default;

} // namespace Dravnel::Core
