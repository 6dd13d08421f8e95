#pragma once

#include "contracts/CommandType.h"

#include <cstdint>

namespace Dravnel::Core
{

/// One command of a workflow: its kind and its number in the workflow. {0, 0} is empty and,
/// as a next command, ends a run.
class CommandTypeID
{
public:
    constexpr CommandTypeID() = default;
    constexpr CommandTypeID(CommandType type, int32_t number) : m_type(type), m_number(number) {}

    static constexpr CommandTypeID GetEmpty() { return CommandTypeID(); }
    constexpr bool IsEmpty() const { return m_type == COMMAND_TYPE_NONE && m_number == 0; }
    constexpr CommandType GetType() const { return m_type; }
    constexpr int32_t GetNumber() const { return m_number; }

    constexpr bool operator==(const CommandTypeID& other) const
    {
        return m_type == other.m_type && m_number == other.m_number;
    }
    constexpr bool operator!=(const CommandTypeID& other) const { return !(*this == other); }

private:
    CommandType m_type = COMMAND_TYPE_NONE;
    int32_t m_number = 0;
};

} // namespace Dravnel::Core
