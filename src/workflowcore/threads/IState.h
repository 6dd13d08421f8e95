#pragma once

namespace Dravnel::Core
{

/// Something with a run state that can be started, paused, resumed, stopped and reserved.
class IState
{
public:
    virtual ~IState() = default;
    virtual int GetCurrentState() = 0;
    virtual void Start() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual void Stop() = 0;
    virtual void Used() = 0;
};

} // namespace Dravnel::Core
