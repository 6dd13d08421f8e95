#pragma once

namespace Dravnel::Core
{

/// The common part of the process-wide holders through which the workflow commands reach a
/// service of the application core without a reference to the model: the single instance
/// of `Holder` and the borrowed service pointer. A holder never owns what it points to.
///
/// Threads: filled on the main thread at start-up before any command runs and deleted after
/// the engine stopped; in between the pointer does not change, so workers read it without a
/// lock.
template <class Holder, class Service> class CommandServiceHolder
{
public:
    /// The single holder, created empty on first use.
    static Holder* GetInstance()
    {
        if (!m_instance)
            m_instance = new Holder();
        return m_instance;
    }
    /// Forgets the instance: a later `GetInstance` makes a new, empty holder.
    ~CommandServiceHolder()
    {
        if (m_instance == this)
            m_instance = nullptr;
    }
    CommandServiceHolder(const CommandServiceHolder&) = delete;
    CommandServiceHolder& operator=(const CommandServiceHolder&) = delete;

protected:
    CommandServiceHolder() = default;

    Service* m_service = nullptr; // not owned

private:
    static inline Holder* m_instance = nullptr;
};

} // namespace Dravnel::Core
