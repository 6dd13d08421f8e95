#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>

namespace Dravnel::Core
{

/// Bounds the bytes that the threads of one kind of work hold at once.
///
/// Each piece of work reserves, before it takes its memory, what it takes at most, and gives
/// it back when done. Reservations are served in the order they were asked for, as long as
/// the bytes held stay within the bound given at construction: a larger one is not passed
/// over for ever by smaller ones asked after it. A reservation larger than the bound alone
/// waits until nothing else is held. A waiting reservation may be given a stop, asked every
/// few tens of milliseconds: it leaves the line when the stop says true.
///
/// Any thread may call any method; one mutex guards the bytes held and the line. A thread
/// holds one reservation of a budget at a time: asking for a second while holding one may
/// wait for itself. The budget outlives its reservations.
class ByteBudget
{
public:
    /// A share of a budget's bytes, given back to the budget it came from when destroyed or
    /// released.
    class Reservation
    {
    public:
        Reservation() = default;
        ~Reservation() { Release(); }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        /// The bytes reserved; 0 when nothing is.
        uint64_t Bytes() const { return m_bytes; }
        /// Gives the bytes back now.
        void Release();

    private:
        friend class ByteBudget;
        ByteBudget* m_budget = nullptr; ///< not owned: the budget the bytes came from
        uint64_t m_bytes = 0;
    };

    /// The state of a budget at one moment, for tests and figures.
    struct Accounting
    {
        uint64_t held = 0; ///< bytes reserved now
        uint64_t peak = 0; ///< most bytes reserved at once since the start or `ResetPeak`
        int waiting = 0;   ///< reservations waiting for bytes
    };

    /// A budget of `maxBytes` bytes held at once.
    explicit ByteBudget(uint64_t maxBytes);
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    uint64_t MaxBytes() const { return m_maxBytes; }

    /// Waits until the bytes can be held and gives them to `held` (whatever it held before
    /// is released first). False, with nothing held, when `stopped` said true while waiting;
    /// without a stop it waits for its turn however long that takes.
    bool Reserve(uint64_t bytes, Reservation& held, const std::function<bool()>& stopped = {});

    Accounting GetAccounting();
    /// Starts the peak of `GetAccounting` again from the bytes held now.
    void ResetPeak();

private:
    void Give(uint64_t bytes);

    const uint64_t m_maxBytes;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<uint64_t> m_line; ///< the bytes of the reservations waiting, first in line first
    uint64_t m_held = 0;
    uint64_t m_peak = 0;
};

} // namespace Dravnel::Core
