#pragma once

namespace Dravnel::Core
{

class DataBaseProvider;

/// The process-wide holder through which the workflow commands reach the database provider without a
/// reference to the model. It never owns what it points to.
///
/// Threads: filled on the main thread at start-up before any command runs and deleted after
/// the engine stopped; in between the pointer does not change, so workers read it without a
/// lock.
class CommandsDataBaseProvider
{
public:
    /// The single holder, created empty on first use.
    static CommandsDataBaseProvider* GetInstance();
    /// Forgets the instance: a later `GetInstance` makes a new, empty holder.
    ~CommandsDataBaseProvider();
    CommandsDataBaseProvider(const CommandsDataBaseProvider&) = delete;
    CommandsDataBaseProvider& operator=(const CommandsDataBaseProvider&) = delete;

    void SetDataBaseProvider(const DataBaseProvider* value) { m_value = value; }
    /// Null until set.
    const DataBaseProvider* GetDataBaseProvider() const { return m_value; }

private:
    CommandsDataBaseProvider() = default;

    const DataBaseProvider* m_value = nullptr; // not owned
    static CommandsDataBaseProvider* m_instance;
};

} // namespace Dravnel::Core
