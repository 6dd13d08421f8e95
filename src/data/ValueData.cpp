/*
 * Holds one typed value by pointer, deletes it at the end and deep-copies it on request.
 */
#include "data/ValueData.h"

#include "data/ClassValue.h"

#include <wx/log.h>

namespace Dravnel::Core
{

ValueData::ValueData(const ParameterValue* parameterValue, ValueDataType type)
    : m_parameterValue(parameterValue), m_type(type)
{
}

ValueData::~ValueData() { delete m_value; }

ValueData* ValueData::Clone() const
{
    if (m_stable)
    {
        wxLogError("We do need call clone for stable variable;");
        return const_cast<ValueData*>(this);
    }
    // The copy starts out not stable; a holder without a value gives a copy without one.
    auto* copy = new ValueData(m_parameterValue, m_type);
    if (m_value)
        copy->SetValue(m_value->Clone());
    return copy;
}

} // namespace Dravnel::Core
