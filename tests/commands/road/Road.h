#pragma once

// The whole road as the program drives it: a site's definition (the demo site's unless told
// otherwise) written for a running site and read by the site reader, a fresh database, one
// search request on the site's first page,
// the command service holders, and the engine created over the sites. Used by the road
// tests, by the child process that the reliability test kills, and by the benchmark.

#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"
#include "core/handlers/Handlers.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItemsInformation.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{
class SearchCriteria;
class WebPage;
class WebSite;
class WorkFlowCore;
class Manager;
} // namespace Dravnel::Core

namespace Dravnel::Test
{

/// The found-offer batches the engine's relay handed on, in order.
class BatchLog
{
public:
    void OnBatch(Core::CatalogItemsInformation batch);
    void OnUpdate(Core::CatalogItemInformation update);
    /// The number of offers of each batch.
    std::vector<size_t> Sizes() const;
    /// The detail addresses of every offer handed on, in order.
    std::vector<wxString> DetailUrls() const;
    /// The change flags of every single-offer update, in order.
    std::vector<int> Updates() const;
    /// The offer's progress in every single-offer update, in order.
    std::vector<int> UpdatedProgress() const;

private:
    mutable std::mutex m_lock;
    std::vector<size_t> m_sizes;
    std::vector<int> m_updates;
    std::vector<int> m_progress;
    std::vector<wxString> m_urls;
};

class Road
{
public:
    struct Options
    {
        /// The site's address, "http://127.0.0.1:<port>".
        std::string address;
        /// The readable source of the site's definition and the file it writes for the site,
        /// beside the global site of the demo's source; empty: the demo site's.
        std::string definition;
        std::string siteFile = "demosite.site";
        /// Where the definition, the database and the files go.
        wxString folder;
        bool photos = true;
        /// The search requests' offer limit.
        size_t maxOffers = 100;
        /// Search requests on the page: one takes every offer; several take one make each.
        size_t requests = 1;
        /// When not empty, the requests instead: each takes the listed values (the send
        /// values of the page's parameters, by parameter name; an empty map takes every
        /// offer), with ids from 1 in this order.
        std::vector<std::map<std::string, std::string>> filters;
        int poolSize = 15;
        int isolatedThreads = 6;
        int sharedThreads = 3;
    };

    explicit Road(const Options& options);
    /// Stops and deletes the engine, then the holders, the request and the sites.
    ~Road();
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    /// Writes and reads the definition, makes the database (kept when the file exists,
    /// whose offers then fill the duplicate index as at the program's start), the requests,
    /// their walk marks (kept in the folder) and the engine, which is given the offers an
    /// earlier run left unfinished; false with `error` set on failure.
    bool Prepare(std::string& error);
    bool Start();
    bool Stop();

    Core::WorkFlowCore* Engine() const { return m_engine; }
    Core::Manager* Scheduler() const;
    Core::DataBaseProvider& Database() { return *m_database; }
    wxString DatabaseFile() const;
    /// The root folder of the downloaded files.
    wxString FilesFolder() const;
    Core::WebPage* Page() const;
    /// The first search request.
    Core::SearchCriteria* Request() const { return m_requests.empty() ? nullptr : m_requests[0]; }
    const std::vector<Core::SearchCriteria*>& Requests() const { return m_requests; }
    /// The process-wide duplicate index, as the program uses it; emptied by the road.
    Core::ExistMessageHash& Known() { return *Core::ExistMessageHash::GetInstance(); }
    BatchLog& Batches() { return m_batches; }

private:
    bool WriteDefinition(std::string& error);
    /// A request with id `id`; `make` is the position of the make value it takes, or -1 for
    /// every make; `filter` (send values by parameter name) takes precedence.
    Core::SearchCriteria* MakeRequest(size_t id, int make, const std::map<std::string, std::string>& filter) const;

    Options m_options;
    Core::Handlers m_reader;
    std::unique_ptr<Core::WebSite> m_global;
    std::unique_ptr<Core::WebSite> m_demo;
    Core::WebSites m_sites;
    std::unique_ptr<Core::DataBaseProvider> m_database;
    Core::CounterHash m_counters;
    std::vector<Core::SearchCriteria*> m_requests; // owned by the page
    Core::WorkFlowCore* m_engine = nullptr;
    BatchLog m_batches;
};

} // namespace Dravnel::Test
