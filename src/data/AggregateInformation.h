#pragma once

#include <cstdint>
#include <wx/datetime.h>

namespace Dravnel::Core
{

/// The figures of the price footer under an offer list, in the display currency. A plain
/// record passed by value.
struct AggregateInformation
{
    /// When the search behind the list last ran, where the engine knows it; otherwise (before
    /// the first run after a start, and for lists no search fills) the newest creation time
    /// of the listed offers. Invalid when neither is known (the footer shows "-").
    wxDateTime lastSearch;
    /// The offers of the list.
    int64_t count = 0;
    /// The offers whose price counts in the price figures: those whose price can be shown in
    /// the display currency (in it, or through a known rate).
    int64_t pricedCount = 0;
    /// Starts high, for finding the minimum.
    double minimumPrice = 900000000.0;
    double maximumPrice = 0.0;
    /// The mean of the prices.
    double middlePrice = 0.0;
    /// The figures stand for a list that had rows; otherwise the footer shows "-" for the
    /// prices.
    bool valid = false;
};

} // namespace Dravnel::Core
