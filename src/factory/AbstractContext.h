#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class FilesRoot;
class SharedData;
class Statistic;
class WebSites;

/// What a command may read of the engine: the download folder, the switches set in the
/// settings, the loaded sites, the site-wide shared values, the statistics relay and the
/// price filter.
///
/// Threads: the model changes the switches and the price bounds on the main thread while
/// commands read them on workflow and pool threads, so they are atomic. The data-files folder
/// is one object shared with every copy, so that a run under way writes into the folder the
/// user chose last; the three pointers are fixed at construction.
class AbstractContext
{
public:
    /// The sites, the shared values and the relay are borrowed; the price filter starts off
    /// with both bounds 0.
    AbstractContext(const wxString& filesRootPath, bool usedShortWorkFlows, bool disableDownloadImages,
                    WebSites* webSites, SharedData* workflowSharedData, Statistic* statistic);
    /// Every field as it stands at this moment: how a run takes its copy of the engine's
    /// context.
    AbstractContext(const AbstractContext& other);
    AbstractContext& operator=(const AbstractContext&) = delete;
    virtual ~AbstractContext() = default;

    /// The root folder of downloaded files as it is now, with a trailing separator.
    wxString GetFilesRootPath() const;
    /// The root folder of downloaded files, shared by this context and its copies; never null.
    FilesRoot& GetFilesRoot() const { return *m_filesRoot; }
    bool IsUsedShortWorkFlows() const { return m_usedShortWorkFlows.load(); }
    bool IsDisableDownloadImages() const { return m_disableDownloadImages.load(); }
    WebSites* GetWebSites() const { return m_webSites; }
    /// The engine-wide shared values, one map per site index.
    SharedData* GetWorkflowSharedData() const { return m_workflowSharedData; }
    Statistic* GetStatistic() const { return m_statistic; }
    bool IsPriceFilterUsed() const { return m_priceFilter.load(); }
    int64_t GetLessPrice() const { return m_lessPrice.load(); }
    int64_t GetMorePrice() const { return m_morePrice.load(); }

    void SetUsedShortWorkFlows(bool used) { m_usedShortWorkFlows.store(used); }
    void SetDisableDownloadImages(bool disable) { m_disableDownloadImages.store(disable); }
    void SetPriceFilter(bool used) { m_priceFilter.store(used); }
    void SetLessPrice(int64_t price) { m_lessPrice.store(price); }
    void SetMorePrice(int64_t price) { m_morePrice.store(price); }

private:
    const std::shared_ptr<FilesRoot> m_filesRoot;
    std::atomic<bool> m_usedShortWorkFlows;
    std::atomic<bool> m_disableDownloadImages;
    WebSites* const m_webSites;             // not owned
    SharedData* const m_workflowSharedData; // not owned
    Statistic* const m_statistic;           // not owned
    std::atomic<bool> m_priceFilter{false};
    std::atomic<int64_t> m_lessPrice{0};
    std::atomic<int64_t> m_morePrice{0};
};

} // namespace Dravnel::Core
