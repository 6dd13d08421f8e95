#pragma once

#include "data/NetworkSettings.h"

#include <memory>

namespace Dravnel::Core
{

/// A command's abort, repeat and thread settings; owns its network settings.
class CommandSettings
{
public:
    /// Takes ownership of the network settings (null allowed).
    CommandSettings(bool canBeAbort, bool repeated, bool endOfShortWorkFlow, int repeatNumbers, int repeatTimeoutSleep,
                    int maxThreadsNumbers, NetworkSettings* networkSettings)
        : m_canBeAbort(canBeAbort), m_repeated(repeated), m_endOfShortWorkFlow(endOfShortWorkFlow),
          m_repeatNumbers(repeatNumbers), m_repeatTimeoutSleep(repeatTimeoutSleep),
          m_maxThreadsNumbers(maxThreadsNumbers), m_networkSettings(networkSettings)
    {
    }

    bool IsCanBeAbort() const { return m_canBeAbort; }
    bool IsRepeated() const { return m_repeated; }
    /// While short workflows run, a command with this flag ends its workflow.
    bool IsEndOfShortWorkFlow() const { return m_endOfShortWorkFlow; }
    /// At most this many repetitions; 0 or less means never.
    int GetRepeatNumbers() const { return m_repeatNumbers; }
    /// Seconds before each repetition.
    int GetRepeatTimeoutSleep() const { return m_repeatTimeoutSleep; }
    int GetMaxThreadsNumbers() const { return m_maxThreadsNumbers; }
    NetworkSettings* GetNetworkSettings() const { return m_networkSettings.get(); }

private:
    bool m_canBeAbort;
    bool m_repeated;
    bool m_endOfShortWorkFlow;
    int m_repeatNumbers;
    int m_repeatTimeoutSleep;
    int m_maxThreadsNumbers;
    std::unique_ptr<NetworkSettings> m_networkSettings;
};

} // namespace Dravnel::Core
