/*
 * Builds a working engine over one folder, records what it reports, and takes everything down
 * again. Prepare runs in a fixed order: the definition is written and read, the database opened,
 * the requests made on the first page, the process-wide tables and holders filled, and last the
 * engine created, so its workers find their data in place. The holders get plain pointers to
 * members of the road, which therefore has to outlive the engine and its pools; the destructor
 * sees to that order. The batch log is filled through the engine's callbacks and read by the
 * tests, so a mutex guards its lists.
 */
#include "Road.h"

#include "commands/CommandCreators.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemInformation.h"
#include "data/CountryInformation.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SitePageDetector.h"
#include "data/Statistic.h"
#include "data/ValueOfParamItem.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBaseSchema.h"
#include "factory/commands/AbstractCommand.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <Poco/Process.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace Dravnel::Test
{

using namespace Dravnel::Core;

// Takes over the batch: its offers are deleted here, so a caller must not touch them afterwards.
// What the tests need is copied out first.
void BatchLog::OnBatch(CatalogItemsInformation batch)
{
    {
        // The lock covers only the lists; the offers are deleted after it is released, so a reader
        // never waits for that.
        std::lock_guard<std::mutex> guard(m_lock);
        m_sizes.push_back(batch.GetCount());
        for (size_t i = 0; i < batch.GetCount(); ++i)
            m_urls.push_back((*batch.items)[i]->GetDetailUrls().Clone());
    }
    batch.DeleteOffers();
}

// Adds one entry to both lists under one lock, so position i in each belongs to the same update.
// An update without an offer records progress 0 to keep them in step.
void BatchLog::OnUpdate(CatalogItemInformation update)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_updates.push_back(update.kind);
    m_progress.push_back(update.item ? update.item->GetProgressStateId() : 0);
}

// Returns a copy made under the lock, so the caller can walk it while further updates arrive. The
// other getters do the same.
std::vector<int> BatchLog::UpdatedProgress() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_progress;
}

std::vector<int> BatchLog::Updates() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_updates;
}

std::vector<size_t> BatchLog::Sizes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sizes;
}

std::vector<wxString> BatchLog::DetailUrls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_urls;
}

// The duplicate index belongs to the process, so offers known from an earlier road would otherwise
// count as known in this one.
Road::Road(const Options& options) : m_options(options) { ExistMessageHash::GetInstance()->Clear(); }

Road::~Road()
{
    // Null when Prepare failed before it reached the engine; then there is nothing to stop.
    if (m_engine)
    {
        m_engine->Stop();
        delete m_engine;
        // The worker pools outlive the engine; they end once no worker is busy.
        AbstractCommand::WaitPools();
        AbstractCommand::RemovePools();
    }
    // The holders still point at the database and the counters, which are members and so live
    // until this body has ended.
    delete CommandsDataBaseProvider::GetInstance();
    delete CommandsHashProvider::GetInstance();
    delete CommandsCounterHashProvider::GetInstance();
    // The requests belong to the site's page, so the pointers in m_requests must not be used from
    // here on.
    m_demo.reset();
    m_global.reset();
    delete SitePageDetector::GetInstance();
    ExistMessageHash::GetInstance()->Clear();
}

wxString Road::DatabaseFile() const { return m_options.folder + "/dravnel.db"; }

wxString Road::FilesFolder() const { return m_options.folder + "/files"; }

Manager* Road::Scheduler() const { return m_engine ? m_engine->GetFlowManager() : nullptr; }

WebPage* Road::Page() const { return m_demo ? m_demo->GetWebPages()[0] : nullptr; }

bool Road::WriteDefinition(std::string& error)
{
    // The global site comes from the demo's source; another site's source holds its own site.
    std::vector<std::string> sources = {DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json"};
    if (!m_options.definition.empty())
        sources.push_back(m_options.definition);
    // A road started again over the same folder, for the same site, reads the definition an
    // earlier one wrote: writing it takes a second or two.
    const wxString stamp = m_options.folder + "/definition.written";
    // The stamp holds every option the written files depend on. A site started again on another
    // port has another address, so the texts differ and the scripts run again.
    const std::string written = m_options.address + "\n" + m_options.definition + "\n" + m_options.siteFile;
    if (!wxFileName::FileExists(stamp) || ReadBytes(stamp) != written)
    {
        for (const std::string& source : sources)
        {
            const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py", source,
                                              m_options.folder.utf8_string(), "--address", m_options.address};
            if (Poco::Process::launch("python3", args).wait() != 0)
            {
                error = "make_sitedef.py failed for " + source + " at " + m_options.address;
                return false;
            }
        }
        // Written only after every source succeeded: a failed script leaves no matching stamp, and
        // the next road with these options tries again.
        wxFFile out(stamp, "wb");
        if (!out.IsOpened() || !out.Write(written.data(), written.size()))
        {
            error = "the definition's stamp cannot be written";
            return false;
        }
    }
    RegisterSiteCommands();
    m_global.reset(m_reader.GetWebSite(ReadBytes(m_options.folder + "/global.site").c_str(), 0));
    m_demo.reset(
        m_reader.GetWebSite(ReadBytes(m_options.folder + "/" + wxString::FromUTF8(m_options.siteFile)).c_str(), 1));
    // Page() takes the first page without looking at the count, so a site with no pages has to be
    // refused here.
    if (!m_global || !m_demo || m_demo->GetWebPages().IsEmpty())
    {
        error = "the site reader refused the definition " + m_options.siteFile;
        return false;
    }
    m_sites.Add(m_global.get());
    m_sites.Add(m_demo.get());
    return true;
}

// Stops at the first step that fails, with the reason in `error`. Call it once, before Start.
bool Road::Prepare(std::string& error)
{
    if (!WriteDefinition(error))
        return false;

    // The model makes the files root at start-up; the downloads make the folders below it.
    if (!wxFileName::Mkdir(FilesFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        error = "the files folder cannot be made";
        return false;
    }
    // Looked up before the provider opens the database, as the file may exist afterwards in either
    // case. The schema script runs only for a new file; an existing one keeps its offers.
    const bool fresh = !wxFileName::FileExists(DatabaseFile());
    m_database = std::make_unique<DataBaseProvider>(DatabaseFile());
    if (!m_database->Create(m_options.folder) || (fresh && !m_database->CreateDB(DataBaseSchema::GetScript())))
    {
        error = "the database cannot be made: " + m_database->GetExceptionInfo().utf8_string();
        return false;
    }

    WebPage* page = Page();
    // Filters decide the count when there are any. With three requests and no filters, ids 1, 2
    // and 3 take the make values at positions 0, 1 and 2; with two filters and `requests` left at
    // 1, ids 1 and 2 both get make -1 and their own filter.
    const size_t count = m_options.filters.empty() ? m_options.requests : m_options.filters.size();
    for (size_t k = 0; k < count; ++k)
    {
        m_requests.push_back(
            MakeRequest(k + 1, m_options.requests > 1 ? int(k) : -1,
                        m_options.filters.empty() ? std::map<std::string, std::string>() : m_options.filters[k]));
        page->GetCriterias().Add(m_requests.back());
    }

    // As the program's start-up: the process-wide tables the workers read (made here, on
    // this thread, before any worker runs), the page-to-site table, the stored offers' keys,
    // then the requests' walk marks.
    CountryInformation::GetInstance();
    ExistMessageHash* known = ExistMessageHash::GetInstance();
    for (WebSite* site : {m_global.get(), m_demo.get()})
        for (WebPage* sitePage : site->GetWebPages())
        {
            SitePageDetector::GetInstance()->GetHash()[sitePage->GetId()] = site->GetId();
            m_database->InitRecorsetMessageHash(sitePage);
        }
    DataBaseProvider* database = m_database.get();
    known->GetWalkMarks().Load(m_options.folder + "/dravnel.walks",
                               [database](uint64_t offer) { return database->GetOfferIdentity(offer); });

    CommandsDataBaseProvider::GetInstance()->SetDataBaseProvider(m_database.get());
    CommandsHashProvider::GetInstance()->SetHash(known);
    CommandsCounterHashProvider::GetInstance()->SetHash(&m_counters);
    // Counts are set up for the demo site, its first page and each request, so this has to follow
    // the making of the requests.
    m_counters.InitCounts(m_demo.get());
    m_counters.InitCounts(page, ArraySortedSizeT(), ArraySortedSizeT());
    for (const SearchCriteria* request : m_requests)
        m_counters.InitCounts(request, ArraySortedSizeT(), ArraySortedSizeT());

    ManagerSettings settings;
    settings.isolatedThreads = m_options.isolatedThreads;
    settings.groupsThreads = m_options.sharedThreads;
    settings.htmlPoolSize = settings.filePoolSize = settings.detailPoolSize = m_options.poolSize;
    settings.filesPath = FilesFolder();
    settings.disableDownloadImages = !m_options.photos;
    // Kept before Create is tried, so that the destructor stops and deletes the engine even when
    // Create fails.
    m_engine = WorkFlowCore::GetInstance();
    // The callbacks are set before the engine can start, so the log misses no batch. They get the
    // address of a member, which stays put because a road cannot be copied.
    m_engine->GetStatistic()->Init(&m_batches, &BatchLog::OnBatch, &BatchLog::OnUpdate);
    if (!m_engine->Create(settings, &m_sites))
    {
        error = "the engine was not created";
        return false;
    }
    m_engine->UpdatePriorities();
    // As the program does once its engine is made: offers an earlier run left unfinished.
    std::vector<std::unique_ptr<CatalogItem>> unfinished;
    // Handed over before Start, so a test can read the number of unfinished offers between Prepare
    // and Start.
    if (m_database->GetUnfinishedCatalogItems(m_options.photos, 200, unfinished))
        Scheduler()->ResumeOffers(std::move(unfinished));
    return true;
}

// Later choices override earlier ones: the any-value, then `make`, then the filter. With the
// filter make=bmw, the make entry ends on the value whose send value is "bmw" and the others keep
// their any-value. A filter value that matches nothing, or a `make` past the end of the list,
// leaves the earlier choice. The caller must hand the result to the page, which owns it.
SearchCriteria* Road::MakeRequest(size_t id, int make, const std::map<std::string, std::string>& filter) const
{
    // A request on page "Cars" that every offer matches, over the parameters the page offers
    // as the program builds it: each takes its any-value, or no value where it has none
    // (the phone and the address list none); with `make` the make parameter takes that value.
    WebPage* page = Page();
    auto* request =
        new SearchCriteria(id, wxString::Format("road %zu", id), SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    const ArrayValueOfParamItems& entries = page->GetParameterIndexes();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const Parameter* parameter = m_demo->GetParameters()[entries[i]->GetParameterIndex()];
        const ParameterValue* chosen = nullptr;
        for (size_t k = 0; k < parameter->GetValues().GetCount(); ++k)
            if (parameter->GetValues()[k]->IsAnyValue())
                chosen = parameter->GetValues()[k];
        if (make >= 0 && parameter->GetName() == "make" && size_t(make) < parameter->GetValues().GetCount())
            chosen = parameter->GetValues()[size_t(make)];
        const auto wanted = filter.find(parameter->GetName().utf8_string());
        if (wanted != filter.end())
            for (size_t k = 0; k < parameter->GetValues().GetCount(); ++k)
                if (parameter->GetValues()[k]->GetSendValue().utf8_string() == wanted->second)
                    chosen = parameter->GetValues()[k];
        // `chosen` may be null here, and `i` is the entry's position in the page's own list, not
        // the parameter's index in the site.
        request->GetParameters().Add(new SearchCriteriaParameter(parameter, chosen, nullptr, i, true));
    }
    request->SetMaxMessagesCount(m_options.maxOffers);
    request->SetRefreshTimePeriod(0);
    request->GetPriority()->SetPower(1);
    request->SetWorkflowData(page->GetWorkflows()[0]);
    return request;
}

// False, without a crash, when Prepare made no engine.
bool Road::Start() { return m_engine && m_engine->Start(); }

// May be called before the road is destroyed; the destructor then stops the engine a second time.
bool Road::Stop() { return m_engine && m_engine->Stop(); }

} // namespace Dravnel::Test
