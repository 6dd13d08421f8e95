#pragma once

#include <cstddef>

namespace Dravnel::Core
{

/// Bisection over the positions [0, count) of a sorted sequence. `compareAt(position)`
/// says whether the sought place lies before (negative), at (zero) or after (positive)
/// that position. Returns the position of a match, with `found` set, or else the
/// position where the sought entry would be inserted.
template <class CompareAt> size_t Bisect(size_t count, CompareAt compareAt, bool& found)
{
    size_t low = 0, high = count;
    found = false;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const int result = compareAt(middle);
        if (result < 0)
            high = middle;
        else if (result > 0)
            low = middle + 1;
        else
        {
            found = true;
            return middle;
        }
    }
    return low;
}

} // namespace Dravnel::Core
