// The start-up load: what the content service says about version, proxies, account, rates
// and site definitions, then everything built in memory from the database.
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/ILoading.h"
#include "core/authent/AccountData.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/SitesConfig.h"
#include "core/model/StorageData.h"
#include "core/proxyhandler/ProxyHandler.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/CounterHash.h"
#include "data/ExchangeRateInfo.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "data/ProxiesInfo.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriterias.h"
#include "data/SitePageDetector.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <vector>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// A node whose offers the start-up load counts: a page (no request) or a request on it.
struct CountedNode
{
    WebPage* page;
    SearchCriteria* criteria;
};

/// Owns the child requests read before their parents are known; what is not moved under a
/// parent is deleted with the list.
struct OrphanRequests
{
    SearchCriterias list;
    ~OrphanRequests()
    {
        for (SearchCriteria* criteria : list)
            delete criteria;
        list.Clear();
    }
};

} // namespace

void ModelApp::ClearLoadedData()
{
    WebSites& sites = m_storage->GetSites();
    // Classifieds pages are listed under the global pages: unlink them before any goes.
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
            page->GetChildren().Clear();
    for (WebSite* site : sites)
        delete site;
    sites.Clear();
    // The login delivers the rate sources again, and their stored copy is keyed by id.
    ExchangeRateInfo::GetInstance()->ClearSources();
    ClearStoredData();
    ArrayFavoriteFolders* folders = m_storage->GetFavoriteFolders();
    for (FavoriteFolder* folder : *folders)
        delete folder;
    folders->Clear();
}

void ModelApp::ClearStoredData()
{
    for (WebSite* site : m_storage->GetSites())
        for (WebPage* page : site->GetWebPages())
        {
            for (SearchCriteria* criteria : page->GetCriterias())
                delete criteria;
            page->GetCriterias().Clear();
        }
    SitePageDetector::GetInstance()->GetHash().clear();
    CounterHash::GetInstance()->Cliar();
    FavoriteHash::GetInstance()->GetHash().Clear();
    // The pass reads every stored key again; keys kept from before would be held twice, and
    // deleting an offer would then leave its key behind.
    ExistMessageHash::GetInstance()->Clear();
    ContactHash::Free();
    m_contacts.ClearAll();
}

bool ModelApp::ReadStoredData(ILoading& loading)
{
    StartUnfinishedRead();
    if (BuildLoadedIndexes(loading))
        return true;
    // The engine that would take them is not made now.
    DropUnfinishedRead();
    return false;
}

void ModelApp::DropUnfinishedRead()
{
    if (m_unfinishedRead.valid())
        m_unfinishedRead.get();
    m_unfinishedOffers.clear();
}

bool ModelApp::StartProxyCheck(DravnelAuthentication& client)
{
    // The running check's workers read the full list: it is neither refilled nor checked twice.
    if (ProxyHandler::IsChecking())
    {
        wxLogMessage("A proxy check still runs: the proxy list is not fetched again.");
        return false;
    }
    ProxiesInfo* proxies = ProxiesInfo::GetInstance();
    if (!client.FillWebProxies("AC", proxies))
        return false;
    return ProxyHandler::CheckProxies(m_installation.GetProxyTestPage());
}

bool ModelApp::LoadWebSites(ILoading* loading)
{
    if (!loading)
        return false;
    m_loadState = LOAD_RUNNING;
    if (!m_provider)
    {
        wxLogMessage("Can't connect to database!");
        m_lastError = "Can't connect to database!";
        return false;
    }
    ClearLoadedData();
    m_exitAsked = false;
    m_offLineChosen = false;
    m_loading = loading;
    int logins = 0;
    bool result = false;
    WebSites& sites = m_storage->GetSites();

    AccountData account;
    const bool hasAccount = ReadAccount(account);
    std::unique_ptr<DravnelAuthentication> client = MakeClient(account);
    client->SetNotify(loading);
    bool goOn = true;
    bool prioritiesRestored = false;
    // Where the rates come from, once the database may be used: the stored ones (the service
    // unreachable, or no login), or the login's sources and, when fetched, rates. Off line
    // the stored rates convert prices as they did on line.
    enum class RatesFrom
    {
        Stored,
        Login
    };
    RatesFrom ratesFrom = RatesFrom::Stored;
    bool ratesFetched = false;
    bool sitesDownloaded = false;

    // The talk with the content service reads and writes no database: the database check
    // may still be running beside it. What it brings is stored after the step below.
    if (!CheckVersion(*client))
        goOn = m_loadState == LOAD_NO_INTERNET;
    else
    {
        loading->SetStatusText(_("Car offers cache is being updated"));
        StartProxyCheck(*client);

        wxLogMessage("Getting all sites...");
        loading->SetStatusText(_("Car web sites downloading..."));
        client->SetUpdateCommand(DravnelAuthentication::tblSite, "command=getSite");
        client->SetUpdateCommand(DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
        client->SetBeyondSessionKey(account.token);
        int adv = 0;
        // Without stored credentials (a first start), or when the service refuses them, the
        // user is asked for the account; without one the load goes on as after a failed
        // login, or off-line when the user chose so. ReadAccount has logged why.
        bool loggedIn = hasAccount && client->AuthenticateAdvert(&adv, false);
        if (!loggedIn && (!hasAccount || client->WasLoginDenied()))
            loggedIn = LogInWithEnteredAccount(*client, account, hasAccount, adv);
        // The user ended the program in the account dialog.
        if (m_exitAsked)
            return false;
        if (!loggedIn)
            goOn = m_offLineChosen;
        else
        {
            ratesFrom = RatesFrom::Login;
            Configuration::FieldInfo* source =
                Configuration::Settings::GetInstance()->GetField("ExchangeRates", "SourceId");
            const wxString sourceId = source ? source->GetValue().GetString() : wxString();
            ratesFetched = !sourceId.empty() && client->GetCurrencyRates(sourceId);
            ++logins;
            loading->DoProgress(1);

            bool confirmed = false;
            if (StoreNewToken(*client, account.token, confirmed))
            {
                if (!confirmed)
                    goOn = false;
                else if (!client->DownloadAndInitWebSites(&sites))
                {
                    if (client->IsErrorData())
                        m_loadState = LOAD_ERROR_DATA;
                    else
                    {
                        m_lastError =
                            _("Failed to download updates for car web sites. Check your Internet connection.");
                        wxLogError("%s", m_lastError);
                    }
                }
                else
                {
                    sitesDownloaded = true;
                    m_loadState = client->IsDBFullyLoaded() ? LOAD_COMPLETE : LOAD_INCOMPLETE;
                }
            }
            client->CloseSession();
        }
    }

    // What the database holds is read while the check of every page runs on its worker: its
    // verdict is taken only before the first write below. A file the check found damaged was
    // read as it stood, so after its repair it is read again; a read the damage stopped short
    // fails only when the check found nothing. A file that is not in the system's cache is
    // read through by the check first, and the reads wait for it: their pages lie all over
    // the file, and read one by one they take several times as long.
    m_provider->WaitForFileRead([loading] { loading->Update(); });
    if (sites.IsEmpty())
        FillOfflineNames();
    bool readStored = goOn || !sites.IsEmpty();
    const int32_t stateBeforeRead = m_loadState;
    bool stored = readStored && ReadStoredData(*loading);
    const unsigned rebuilt = m_fileRebuilt;
    if (m_beforeDataBase && !m_beforeDataBase())
    {
        DropUnfinishedRead();
        m_exitAsked = true;
        return false;
    }
    if (m_fileRebuilt != rebuilt)
    {
        ClearStoredData();
        m_lastError.clear();
        m_loadState = stateBeforeRead;
        if (sites.IsEmpty())
            FillOfflineNames();
        readStored = goOn || !sites.IsEmpty();
        stored = readStored && ReadStoredData(*loading);
    }

    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    if (ratesFrom == RatesFrom::Stored)
    {
        m_provider->FillRatesSource(rates);
        m_provider->FillRates(rates);
    }
    else if (ratesFrom == RatesFrom::Login)
    {
        m_provider->SaveRatesSource(rates);
        // Rates that cannot be fetched now are those fetched or typed before.
        if (!ratesFetched)
            m_provider->FillRates(rates);
        else
        {
            m_provider->SaveRates(rates);
            if (Configuration::FieldInfo* updated =
                    Configuration::Settings::GetInstance()->GetField("ExchangeRates", "LastUpdateTime"))
                updated->GetValue() = wxDateTime::Now().Format("%c");
        }
    }
    if (sitesDownloaded)
    {
        wxLogMessage("Update off-line date");
        m_provider->UpdateOfflineData(sites);
        wxLogMessage("Get proxies");
        SitesConfig(&sites).Restore();
        prioritiesRestored = true;
    }

    // Sites of the site cache after a failed download, or the off-line names, take the
    // user's stored priorities too: the loaded data writes them back when it goes, and
    // their defaults would overwrite the user's choice.
    if (!prioritiesRestored && !sites.IsEmpty())
        SitesConfig(&sites).Restore();

    if (readStored)
    {
        if (!stored)
        {
            CopyUserMessages(client->GetUserMessages());
            return false;
        }
        result = true;
        CreateEngine();
        loading->DoProgress(logins);
        if (!LoadFavoriteFolders())
            wxLogError("Favorites folder loading is fail.");
    }

    CopyUserMessages(client->GetUserMessages());
    return result;
}

void ModelApp::FillOfflineNames()
{
    WebSites& sites = m_storage->GetSites();
    std::vector<int> tried = {m_host.GetServerLanguge()};
    const std::vector<int> others = m_host.GetOtherLanguges();
    const int count = m_host.GetLangugesCount() - 1;
    for (int i = 0; i < count && i < static_cast<int>(others.size()); ++i)
        tried.push_back(others[static_cast<size_t>(i)]);
    for (int language : tried)
        if (m_provider->FillOfflineData(sites, language))
            return;
    // The names are stored in the language the service gave the site in, which need not be
    // one of the interface's: the names the last load stored serve then, rather than none.
    std::vector<int> stored;
    m_provider->GetOfflineLanguages(stored);
    for (int language : stored)
        if (std::find(tried.begin(), tried.end(), language) == tried.end() &&
            m_provider->FillOfflineData(sites, language))
        {
            wxLogMessage("The off-line names are those stored in the site's language %d.", language);
            return;
        }
}

bool ModelApp::BuildLoadedIndexes(ILoading& loading)
{
    WebSites& sites = m_storage->GetSites();
    wxLogMessage("Loading of search criteria");
    loading.SetStatusText(_("Loading search requests..."));
    OrphanRequests children;
    WebSite* globalSite = nullptr;
    SiteByPageHash& pageSites = SitePageDetector::GetInstance()->GetHash();
    for (WebSite* site : sites)
    {
        for (WebPage* page : site->GetWebPages())
        {
            if (m_loadState == LOAD_COMPLETE && !m_provider->LoadCriterias(page))
                return ReadFailed(_("The search requests could not be read. %s"));
            pageSites[page->GetId()] = site->GetId();
        }
        if (site->GetType() == WebSite::WEB_SITE_CLASSIFIEDS)
        {
            for (WebPage* page : site->GetWebPages())
                if (!m_provider->LoadChildCriterias(page, children.list))
                    return ReadFailed(_("The search requests could not be read. %s"));
        }
        else
            globalSite = site;
    }

    // A child whose parent is no request of the global site is never shown: it goes with
    // the orphan list.
    if (globalSite)
        for (WebPage* page : globalSite->GetWebPages())
            for (SearchCriteria* parent : page->GetCriterias())
                for (size_t i = 0; i < children.list.GetCount();)
                {
                    SearchCriteria* child = children.list[i];
                    if (child->GetParentId() != parent->GetId())
                    {
                        ++i;
                        continue;
                    }
                    parent->GetChildren().Add(child);
                    child->SetParent(parent);
                    children.list.RemoveAt(i);
                }

    // The offer counts read the state of every offer once per node: they are read on a
    // connection of their own while this thread builds the duplicate and contact indexes, and
    // handed to the counters below, before anything can change them.
    std::vector<CountedNode> countedNodes;
    std::vector<wxString> countQueries;
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
        {
            CombinationCriteria pageNode(page);
            countedNodes.push_back({page, nullptr});
            countQueries.push_back(m_provider->GetCatalogIdsQuery(&pageNode));
            for (SearchCriteria* criteria : page->GetCriterias())
            {
                CombinationCriteria criteriaNode(criteria);
                countedNodes.push_back({page, criteria});
                countQueries.push_back(m_provider->GetCatalogIdsQuery(&criteriaNode));
            }
        }
    std::vector<DataBaseProvider::CatalogIdLists> countLists;
    const DataBaseProvider* provider = m_provider.get();
    // Declared after what it reads and fills, so that a return before its end waits for it.
    std::future<bool> counted = std::async(std::launch::async, [provider, &countQueries, &countLists]
                                           { return provider->FillCatalogIdsAside(countQueries, countLists); });

    wxLogMessage("Creating hash");
    loading.SetStatusText(_("Creating of the search index"));
    m_provider->SetProgressCallBack(InitAppProgressInformer, &loading);
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
            if (!m_provider->InitRecorsetMessageHash(page))
            {
                m_provider->ResetProgressCallBack();
                return ReadFailed(_("The stored car offers could not be read. %s"));
            }

    // Where the requests' catalog walks may end, as the last session left them for this
    // database.
    ExistMessageHash* known = ExistMessageHash::GetInstance();
    known->GetWalkMarks().Load(m_walkMarksFile, [this](uint64_t offer) { return m_provider->GetOfferIdentity(offer); });

    wxLogMessage("Creating contact hash");
    loading.SetStatusText(_("Creating of the search index"));
    m_contacts.SetSortedBy(ContactItems::SORT_NAME);
    m_provider->LoadContacts(Contact::CONTACT_NOT_SET, &m_contacts);
    ContactHash* contactIndex = ContactHash::GetInstance();
    for (size_t row = 0; row < m_contacts.GetCount(); ++row)
        if (const Contact* contact = m_contacts[row]->IsGroup() ? nullptr : m_contacts[row]->GetItem()->GetContact())
            contactIndex->AddToHash(*contact);
    m_provider->ResetProgressCallBack();

    wxLogMessage("Detecting message counts");
    loading.SetStatusText(_("Loading data from cache"));
    while (counted.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        loading.Update();
    const bool countedAside = counted.get();
    if (!countedAside)
        wxLogMessage("The offer counts could not be read beside the load: they are read on the shared connection.");
    CounterHash* counters = CounterHash::GetInstance();
    for (WebSite* site : sites)
        counters->InitCounts(site);
    const std::function<void()> noStep;
    for (size_t i = 0; i < countedNodes.size(); ++i)
    {
        const CountedNode& at = countedNodes[i];
        bool anyVisible = false;
        bool anyBinned = false;
        // One step for each node that has visible offers and one for each that has binned ones.
        if (countedAside)
            SetCounts(at.page, at.criteria, std::move(countLists[i]), anyVisible, anyBinned, noStep);
        else if (at.criteria)
        {
            CombinationCriteria node(at.criteria);
            CountOffers(*m_provider, node, at.page, at.criteria, anyVisible, anyBinned, noStep);
        }
        else
        {
            CombinationCriteria node(at.page);
            CountOffers(*m_provider, node, at.page, nullptr, anyVisible, anyBinned, noStep);
        }
        if (anyVisible)
            loading.DoProgress(1);
        if (anyBinned)
            loading.DoProgress(1);
    }

    loading.SetStatusText(_("Creating of the search index"));
    m_provider->FillFavoriteIds(FavoriteHash::GetInstance()->GetHash());
    return true;
}

bool ModelApp::ReadFailed(const wxString& format)
{
    // Going on would monitor with requests short of their conditions, or with a duplicate
    // index that misses stored offers and so stores them again: the start ends with the
    // reason instead.
    m_loadState = LOAD_RUNNING;
    m_lastError = wxString::Format(format, m_provider->GetExceptionInfo());
    wxLogError("%s", m_lastError);
    return false;
}

} // namespace Dravnel::Core
