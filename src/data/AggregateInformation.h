#pragma once

#include <cstdint>
#include <wx/datetime.h>

namespace Dravnel::Core
{

/// The figures of the price footer under an offer list, in the display currency. A plain
/// record passed by value.
struct AggregateInformation
{
    /// The newest creation time of the listed offers.
    wxDateTime lastSearch{static_cast<time_t>(0)};
    int64_t count = 0;
    /// Starts high, for finding the minimum.
    double minimumPrice = 900000000.0;
    double maximumPrice = 0.0;
    /// The mean of the prices.
    double middlePrice = 0.0;
    /// The figures stand for a list that had rows; otherwise the footer shows "-".
    bool valid = false;
};

} // namespace Dravnel::Core
