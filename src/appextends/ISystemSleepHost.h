#pragma once

namespace Dravnel
{

/// What the program does when the computer goes to sleep and wakes up (the application
/// object pauses monitoring and resumes it). Called on the main thread.
class ISystemSleepHost
{
public:
    virtual ~ISystemSleepHost() = default;
    virtual void SystemGoToSleep() = 0;
    virtual void SystemWakeUp() = 0;
};

} // namespace Dravnel
