#pragma once

namespace Dravnel::Core
{

class CounterHash;

/// The process-wide holder through which the workflow commands reach the offer counters without a
/// reference to the model. It never owns what it points to.
///
/// Threads: filled on the main thread at start-up before any command runs and deleted after
/// the engine stopped; in between the pointer does not change, so workers read it without a
/// lock.
class CommandsCounterHashProvider
{
public:
    /// The single holder, created empty on first use.
    static CommandsCounterHashProvider* GetInstance();
    /// Forgets the instance: a later `GetInstance` makes a new, empty holder.
    ~CommandsCounterHashProvider();
    CommandsCounterHashProvider(const CommandsCounterHashProvider&) = delete;
    CommandsCounterHashProvider& operator=(const CommandsCounterHashProvider&) = delete;

    void SetHash(CounterHash* value) { m_value = value; }
    /// Null until set.
    CounterHash* GetHash() const { return m_value; }

private:
    CommandsCounterHashProvider() = default;

    CounterHash* m_value = nullptr; // not owned
    static CommandsCounterHashProvider* m_instance;
};

} // namespace Dravnel::Core
