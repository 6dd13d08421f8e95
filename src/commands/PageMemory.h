#pragma once

#include "data/memory/ByteBudget.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Dravnel::Core
{

/// Bounds the memory of the pages that the workers of the whole process decode, check and
/// parse at once.
///
/// A page's bytes become a text of four bytes a character, which the page checks search and
/// cut; a dozen workers doing that with pages of megabytes at the same moment would take
/// gigabytes. Each page reserves, once its bytes are in and before they are decoded, what
/// its decoding and checks take at most (`CostOf`), and gives it back once its text is
/// handed on as UTF-8 (`PageText`); the worker that parses the page reserves again before
/// it makes the text anew, and gives it back once the page is parsed.
/// The reservations go through one `ByteBudget` of `MaxBytesInFlight` bytes, served in the
/// order asked; a worker waiting for its turn leaves the line when its stop says so.
///
/// Static operations only; any thread may call them. A thread holds one reservation at a
/// time: asking for a second while holding one may wait for itself.
class PageMemory
{
public:
    /// Bytes that the pages being decoded and checked hold at once, in the whole process.
    static constexpr uint64_t MaxBytesInFlight = uint64_t(256) << 20;

    /// A page's share of the bytes in flight, given back when destroyed or released.
    using Reservation = ByteBudget::Reservation;
    /// The state of the gate at one moment, for tests and figures.
    using Accounting = ByteBudget::Accounting;

    PageMemory() = delete;

    /// What a page of `bytes` bytes (or UTF-8 bytes of its text) takes from its decoding to
    /// the end of its checks, or of its parsing: its bytes, its text, and the pieces cut from
    /// the text.
    static uint64_t CostOf(size_t bytes);

    /// Waits until the bytes can be held and gives them to `held` (whatever it held before
    /// is released first). False, with nothing held, when `stopped` said true while waiting;
    /// it is asked every few tens of milliseconds.
    static bool Reserve(uint64_t bytes, Reservation& held, const std::function<bool()>& stopped);

    static Accounting GetAccounting();
    /// Starts the peak of `GetAccounting` again from the bytes held now.
    static void ResetPeak();
};

} // namespace Dravnel::Core
