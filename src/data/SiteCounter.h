#pragma once

#include "data/PageCounter.h"

#include <memory>
#include <unordered_map>

namespace Dravnel::Core
{

/// The counters of one site's pages.
struct SiteCounter
{
    explicit SiteCounter(bool global) : isGlobal(global) {}

    /// True for the global site (site type 0), whose pages gather the linked pages' offers.
    bool isGlobal;
    /// Page id to its counters.
    std::unordered_map<size_t, std::unique_ptr<PageCounter>> pages;
};

} // namespace Dravnel::Core
