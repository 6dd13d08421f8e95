#pragma once

#include "data/ArraySizeT.h"

namespace Dravnel::Core
{

/// Value ids of one parameter named by its id.
class ParameterId
{
public:
    explicit ParameterId(size_t parameterId) : m_parameterId(parameterId) {}

    ArraySizeT& GetValuesIds() { return m_valueIds; }
    const ArraySizeT& GetValuesIds() const { return m_valueIds; }
    size_t GetParameterId() const { return m_parameterId; }

private:
    ArraySizeT m_valueIds;
    size_t m_parameterId;
};

} // namespace Dravnel::Core
