#pragma once

namespace Dravnel::Core
{

class ExistMessageHash;

/// The process-wide holder through which the workflow commands reach the duplicate index without a
/// reference to the model. It never owns what it points to.
///
/// Threads: filled on the main thread at start-up before any command runs and deleted after
/// the engine stopped; in between the pointer does not change, so workers read it without a
/// lock.
class CommandsHashProvider
{
public:
    /// The single holder, created empty on first use.
    static CommandsHashProvider* GetInstance();
    /// Forgets the instance: a later `GetInstance` makes a new, empty holder.
    ~CommandsHashProvider();
    CommandsHashProvider(const CommandsHashProvider&) = delete;
    CommandsHashProvider& operator=(const CommandsHashProvider&) = delete;

    void SetHash(ExistMessageHash* value) { m_value = value; }
    /// Null until set.
    ExistMessageHash* GetHash() const { return m_value; }

private:
    CommandsHashProvider() = default;

    ExistMessageHash* m_value = nullptr; // not owned
    static CommandsHashProvider* m_instance;
};

} // namespace Dravnel::Core
