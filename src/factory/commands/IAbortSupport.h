#pragma once

namespace Dravnel::Core
{

/// Something whose work may be cut short when monitoring stops.
class IAbortSupport
{
public:
    virtual ~IAbortSupport() = default;
    virtual bool IsCanBeAbort() = 0;
};

} // namespace Dravnel::Core
