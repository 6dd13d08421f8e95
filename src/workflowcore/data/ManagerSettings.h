#pragma once

#include <atomic>
#include <cstdint>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The engine settings: thread counts, pool sizes, the download folder, the switches and
/// the price filter.
///
/// Threads: the model writes single fields in place on the main thread while the engine
/// thread reads them, so the switches and prices are atomic; the counts, sizes and folder
/// change only through `Manager::SetSettings` on the main thread.
class ManagerSettings
{
public:
    ManagerSettings() = default;
    ManagerSettings(const ManagerSettings& other) { *this = other; }
    ManagerSettings& operator=(const ManagerSettings& other)
    {
        isolatedThreads = other.isolatedThreads;
        groupsThreads = other.groupsThreads;
        htmlPoolSize = other.htmlPoolSize;
        filePoolSize = other.filePoolSize;
        detailPoolSize = other.detailPoolSize;
        filesPath = other.filesPath;
        usedShortWorkFlows.store(other.usedShortWorkFlows.load());
        disableDownloadImages.store(other.disableDownloadImages.load());
        hideLocalSites.store(other.hideLocalSites.load());
        priceFilter.store(other.priceFilter.load());
        lessPrice.store(other.lessPrice.load());
        morePrice.store(other.morePrice.load());
        return *this;
    }

    /// Threads for the search workflows of saved requests.
    int isolatedThreads = 6;
    /// Threads for every other workflow and for one-offer refreshes.
    int groupsThreads = 3;
    int htmlPoolSize = 15;
    int filePoolSize = 15;
    int detailPoolSize = 15;
    /// The full path of the downloaded files' root folder.
    wxString filesPath;
    std::atomic<bool> usedShortWorkFlows{false};
    std::atomic<bool> disableDownloadImages{false};
    /// Leaves the requests local to one site out of the schedule.
    std::atomic<bool> hideLocalSites{false};
    std::atomic<bool> priceFilter{false};
    std::atomic<int64_t> lessPrice{0};
    std::atomic<int64_t> morePrice{0};
};

} // namespace Dravnel::Core
