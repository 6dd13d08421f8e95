#pragma once

#include <cstddef>

namespace Dravnel::Core
{

/// The one owner of the C library allocator's settings in this process.
///
/// Two kinds of large blocks pass through the workers: the texts of detail pages (a
/// megabyte to some 17 MB a page: four bytes a character), and the buffers of photos (the
/// decoded photo, the scaled picture, the canvas: a few hundred kilobytes to a few
/// megabytes). Each once set the allocator its own way at its first use, the last undoing
/// the first. `Apply` sets it once for both (see the .cpp for why these values, and what
/// they were measured with).
///
/// Static operations only; any thread may call them.
class AllocatorSettings
{
public:
    /// Blocks from this size on are mapped on their own and given back to the system when
    /// freed; smaller ones come from the heaps and stay there for reuse.
    static constexpr size_t MappedFrom = size_t(1) << 20;
    /// Free memory at the top of a heap beyond this is given back to the system.
    static constexpr size_t ReturnedFrom = size_t(16) << 20;

    AllocatorSettings() = delete;

    /// Sets the allocator, once in the process; later calls do nothing. False, logged, when
    /// the allocator refused a setting (or is not the GNU C library's).
    static bool Apply();
};

} // namespace Dravnel::Core
