#pragma once

#include <cstdint>

namespace Dravnel::Core
{

/// A scheduling weight: the scheduler shares run time between sites and between the search
/// requests of a site by their power.
class Priority
{
public:
    /// Stored with search requests; a new request has type 1.
    enum PriorityType : int32_t
    {
        PRIORITY_TYPE_NONE = 0,
        PRIORITY_TYPE_NORMAL = 1
    };

    /// Leaves type and power for the creator to set.
    Priority() = default;
    Priority(PriorityType type, double power) : m_type(type), m_power(power) {}

    PriorityType GetType() const { return m_type; }
    void SetType(PriorityType type) { m_type = type; }
    double GetPower() const { return m_power; }
    void SetPower(double power) { m_power = power; }

private:
    PriorityType m_type = PRIORITY_TYPE_NONE;
    double m_power = 0.0;
};

} // namespace Dravnel::Core
