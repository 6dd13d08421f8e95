#include "../authentication/StandInOptions.h"
#include "ContentService.h"
#include "DemoSite.h"
#include "ModelFixture.h"
#include "TestHttpServer.h"
#include "TinyProxy.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/ILoading.h"
#include "core/authent/AccountData.h"
#include "core/authent/AccountKeys.h"
#include "core/model/SitesConfig.h"
#include "core/model/StorageData.h"
#include "core/proxyhandler/ProxyHandler.h"
#include "core/proxyhandler/ProxyTestPage.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/CounterHash.h"
#include "data/ExchangeRateInfo.h"
#include "data/ExistMessageHash.h"
#include "data/Priority.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "data/SearchCriteria.h"
#include "data/ShortIndexStruct.h"
#include "data/SitePageDetector.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "support/DamagedPages.h"
#include "support/LogCapture.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

using ContentService::Fault;
using Core::ModelApp;

class ModelLoadTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        TrustTestAuthority();
        // The demo site's page scripts.
        m_web.AddStatic("/js/site.js", "text/javascript", "var site = 1;");
        m_web.AddStatic("/js/extra.js", "text/javascript", "var extra = 2;");
        std::string error;
        ASSERT_TRUE(m_service.Start(StandInOptions(m_home), error)) << error;
        // The demo site serves the proxy test page, named in the user's own installation file.
        DemoSite::DemoSite::Options demo;
        demo.offers = 3;
        ASSERT_TRUE(m_demo.Start(demo, error)) << error;
        {
            std::lock_guard<std::mutex> guard(m_service.Data().lock);
            m_service.Data().proxies.clear();
            std::string& definition = m_service.Data().sites.at(1).definition;
            const std::string demoHost = "127.0.0.1:8080";
            for (size_t at = definition.find(demoHost); at != std::string::npos; at = definition.find(demoHost, at))
                definition.replace(at, demoHost.size(), "127.0.0.1:" + std::to_string(m_web.Port()));
        }
        ASSERT_TRUE(WriteBytes(
            m_home.File("installation.ini"),
            "[Service]\nEndpoint=" + m_service.Url() +
                "\n[ProxyCheck]\nScheme=http\nHost=127.0.0.1\nPort=" + std::to_string(m_demo.Port()) + "\n"));
        m_installation = Core::ServiceInstallation::Read();
        ASSERT_TRUE(m_installation.GetProxyTestPage().IsSet());
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
    }
    void TearDown() override
    {
        // The proxy lists go with the fixture: no worker may still read them.
        EXPECT_TRUE(Core::ProxyHandler::WaitUntilIdle(30000));
        m_service.Stop();
        m_demo.Stop();
        ModelFixture::TearDown();
    }

    void StoreDealer()
    {
        Core::AccountData account;
        account.email = "dealer@dravnel.test";
        account.firstCredential = "key&two=2+#%";
        account.secondCredential = "key one";
        ASSERT_TRUE(m_accounts.Save(account));
    }

    /// The commands the service answered since the last call, in order.
    std::vector<std::string> NewCommands()
    {
        std::vector<std::string> commands;
        std::ifstream file(std::string(m_home.File("requests.log").utf8_str()));
        size_t line = 0;
        for (std::string text; std::getline(file, text); ++line)
            if (line >= m_seenCommands)
                commands.push_back(text.substr(0, text.find(' ')));
        m_seenCommands = line;
        return commands;
    }

    Core::WebSites& Sites() { return Model().GetStorageData()->GetSites(); }

    /// The global site's page that the classifieds page belongs to.
    Core::WebPage* GlobalPageOf(const Core::WebPage& page)
    {
        for (Core::WebPage* global : Sites()[0]->GetWebPages())
            if (global->GetId() == page.GetGlobalPageId())
                return global;
        return nullptr;
    }

    static Configuration::FieldInfo* Field(const wxString& className, const wxString& name)
    {
        return Configuration::Settings::GetInstance()->GetField(className, name);
    }

    /// Names the proxies in the stand-in's list, each "127.0.0.1:<port>".
    void ListProxies(const std::vector<unsigned short>& ports)
    {
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().proxies.clear();
        for (unsigned short port : ports)
            m_service.Data().proxies.push_back("127.0.0.1:" + std::to_string(port) + ";;;");
    }

    /// The "Via" headers of the demo site's requests for the proxy test page.
    std::vector<std::string> TestPageVias() const
    {
        std::vector<std::string> vias;
        for (const auto& request : m_demo.Requests())
            if (request.target == Core::ProxyTestPage::Path)
                vias.push_back(request.via);
        return vias;
    }

    static std::vector<Core::ProxyData*> WhiteList()
    {
        Core::ProxiesInfo* lists = Core::ProxiesInfo::GetInstance();
        wxCriticalSectionLocker locker(lists->GetLock());
        std::vector<Core::ProxyData*> list;
        for (size_t i = 0; i < lists->GetWhiteList()->GetCount(); ++i)
            list.push_back((*lists->GetWhiteList())[i]);
        return list;
    }

    TestHttpServer m_web{"server"};
    DemoSite::DemoSite m_demo;
    ContentService::ContentService m_service;
    RecordingLoading m_loading;
    size_t m_seenCommands = 0;
};

TEST_F(ModelLoadTest, NullProgressOrNoDatabaseLoadsNothing)
{
    EXPECT_FALSE(Model().LoadWebSites(nullptr));

    // A model whose database was never opened.
    m_model.reset();
    EXPECT_FALSE(Model().LoadWebSites(&m_loading));
    EXPECT_EQ(ModelApp::LOAD_RUNNING, Model().GetLoadState());
    EXPECT_EQ("Can't connect to database!", Model().GetErrorInfo());
    EXPECT_TRUE(NewCommands().empty());
    EXPECT_EQ(nullptr, Model().GetCore());
}

TEST_F(ModelLoadTest, FullLoadAsksTheServiceInOrderAndMakesTheStoppedEngine)
{
    StoreDealer();
    Field("ExchangeRates", "SourceId")->GetValue() = wxVariant("ecb", "SourceId");
    const std::vector<std::pair<const char*, long>> counts = {
        {"IsolatedThreads", 3}, {"GroupsThreads", 2}, {"HtmlPoolSize", 5}, {"FilePoolSize", 7}, {"DetailPoolSize", 9}};
    for (const auto& [name, value] : counts)
        Field("Model", name)->GetValue() = wxVariant(value, name);
    ASSERT_EQ("files", Field("Model", "DataFilesPath")->GetValue().GetString());
    ASSERT_TRUE(wxFileName::Mkdir(Home() + "files"));

    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState());
    EXPECT_EQ("", Model().GetErrorInfo());
    EXPECT_EQ((std::vector<std::string>{"getVersion", "getWebProxies", "login", "getCurrencyRates",
                                        "isDedozizirReceived", "getAllSites", "getSite", "getSiteAdditionalData",
                                        "getSite", "getSiteAdditionalData", "logout"}),
              NewCommands());
    ASSERT_EQ(2u, Sites().GetCount());
    EXPECT_EQ(Core::WebSite::WEB_SITE_GLOBAL, Sites()[0]->GetType());
    for (Core::WebSite* site : Sites())
        for (Core::WebPage* page : site->GetWebPages())
            EXPECT_EQ(site->GetId(), (*Core::SitePageDetector::GetInstance())[page->GetId()]);

    Core::WorkFlowCore* core = Model().GetCore();
    ASSERT_NE(nullptr, core);
    EXPECT_FALSE(core->IsRunning());
    const Core::ManagerSettings& settings = core->GetFlowManager()->GetSettings();
    EXPECT_EQ((std::vector<int>{3, 2, 5, 7, 9}),
              (std::vector<int>{settings.isolatedThreads, settings.groupsThreads, settings.htmlPoolSize,
                                settings.filePoolSize, settings.detailPoolSize}));
    const wxString dataPath = Home() + "files" + wxFileName::GetPathSeparator();
    EXPECT_EQ(dataPath, Field("Model", "DataFilesPath")->GetValue().GetString());
    EXPECT_EQ(dataPath, settings.filesPath);

    EXPECT_GE(Model().GetUserMessagesCount(), 1u);
    EXPECT_TRUE(m_host.informations.empty()) << "messages wait for the application object";
    EXPECT_EQ(m_loading.texts.front(), "Car offers cache is being updated");
    EXPECT_GT(m_loading.progress, 0);
}

TEST_F(ModelLoadTest, RatesOfTheChosenSourceAreFetchedStoredAndDatedElseTheStoredOnesServe)
{
    StoreDealer();
    Field("ExchangeRates", "SourceId")->GetValue() = wxVariant("ecb", "SourceId");
    Configuration::FieldInfo* updated = Field("ExchangeRates", "LastUpdateTime");
    ASSERT_EQ("-", updated->GetValue().GetString());
    const wxDateTime before = wxDateTime::Now();

    // The service's rates: one dollar is 0.9 euro and 90 roubles.
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    EXPECT_TRUE(rates->CanConvert(800, 801));
    EXPECT_DOUBLE_EQ(0.9, rates->GetRate(800, 801));
    EXPECT_TRUE(rates->CanConvert(801, 802));
    EXPECT_DOUBLE_EQ(100.0, rates->GetRate(801, 802));
    // The date of the rates is the moment they came, as the windows show moments.
    const wxDateTime after = wxDateTime::Now();
    bool dated = false;
    for (wxDateTime moment = before; moment <= after + wxTimeSpan::Second(); moment += wxTimeSpan::Second())
        dated = dated || updated->GetValue().GetString() == moment.Format("%c");
    EXPECT_TRUE(dated) << updated->GetValue().GetString();

    // Without an answer the rates stored the last time serve, with their date.
    const wxString date = updated->GetValue().GetString();
    Core::ExchangeRateInfo::Free();
    m_service.SetFault("getCurrencyRates", Fault::Failed);
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    m_service.SetFault("getCurrencyRates", Fault::None);
    rates = Core::ExchangeRateInfo::GetInstance();
    EXPECT_TRUE(rates->CanConvert(800, 801));
    EXPECT_DOUBLE_EQ(0.9, rates->GetRate(800, 801));
    EXPECT_EQ(date, updated->GetValue().GetString());
}

TEST_F(ModelLoadTest, StoppedServiceGivesTheOfflineNamesOfTheFirstLanguageThatHasThem)
{
    m_service.Stop();
    // Nothing kept yet: the load goes on over no site.
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    EXPECT_EQ(ModelApp::LOAD_NO_INTERNET, Model().GetLoadState());
    EXPECT_TRUE(Sites().IsEmpty());
    EXPECT_NE(nullptr, Model().GetCore());

    // The interface speaks 3; the other languages are 2, then 0; names stored in a language
    // that none of them speaks come last.
    struct Case
    {
        const char* name;
        const char* sql;
        wxString site;
    };
    const std::vector<Case> cases = {
        {"only a language no interface speaks", "INSERT INTO OffLineSite VALUES(7, 1, 'Global one');", "Global one"},
        {"only the last other language", "INSERT INTO OffLineSite VALUES(7, 0, 'Global zero');", "Global zero"},
        {"the first other language wins", "INSERT INTO OffLineSite VALUES(7, 2, 'Global two');", "Global two"},
        {"the interface's own language", "INSERT INTO OffLineSite VALUES(7, 3, 'Global three');", "Global three"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(c.sql)) << c.name;
        ASSERT_TRUE(Model().LoadWebSites(&m_loading)) << c.name;
        EXPECT_EQ(ModelApp::LOAD_NO_INTERNET, Model().GetLoadState()) << c.name;
        ASSERT_EQ(1u, Sites().GetCount()) << c.name;
        EXPECT_EQ(c.site, Sites()[0]->GetName()) << c.name;
    }
}

TEST_F(ModelLoadTest, OfflineStartKeepsTheGlobalSitesStoredPriority)
{
    m_service.Stop();
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB("INSERT INTO OffLineSite VALUES(7, 3, 'Global three');"));
    // The user's choice for the global site, from an earlier run with the service.
    wxVariant stored{wxVariantList()};
    for (const wxVariant& value : {wxVariant(7L), wxVariant(4.0), wxVariant(false)})
        stored.Append(value);
    Field("Core", "SitesConfig")->GetValue() = stored;

    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_EQ(ModelApp::LOAD_NO_INTERNET, Model().GetLoadState());
    ASSERT_EQ(1u, Sites().GetCount());
    EXPECT_DOUBLE_EQ(4.0, Sites()[0]->GetPriority()->GetPower());
    EXPECT_FALSE(Sites()[0]->IsEnabled());

    // What the loaded data writes back when it goes.
    Core::SitesConfig(&Sites()).Store();
    const wxVariant& after = Field("Core", "SitesConfig")->GetValue();
    ASSERT_EQ(3u, after.GetCount());
    EXPECT_EQ(7L, after[0].GetLong());
    EXPECT_DOUBLE_EQ(4.0, after[1].GetDouble());
    EXPECT_FALSE(after[2].GetBool());
}

TEST_F(ModelLoadTest, ServiceOutcomesGiveTheLoadStates)
{
    struct Case
    {
        const char* name;
        std::string command;
        Fault fault;
        bool result;
        int32_t state;
        bool engine;
        std::vector<std::string> commands;
    };
    const std::vector<Case> cases = {
        {"login refused, no names stored",
         "login",
         Fault::Denied,
         false,
         ModelApp::LOAD_RUNNING,
         false,
         {"getVersion", "getWebProxies", "login"}},
        {"token not confirmed",
         "isDedozizirReceived",
         Fault::Denied,
         false,
         ModelApp::LOAD_RUNNING,
         false,
         {"getVersion", "getWebProxies", "login", "isDedozizirReceived", "logout"}},
        // The engine is made from here on: the go-on flag stays set.
        {"data error in a definition",
         "getSite",
         Fault::ErrorData,
         true,
         ModelApp::LOAD_ERROR_DATA,
         true,
         {"getVersion", "getWebProxies", "login", "isDedozizirReceived", "getAllSites", "getSite"}},
    };
    StoreDealer();
    for (const Case& c : cases)
    {
        m_service.SetFault(c.command, c.fault);
        EXPECT_EQ(c.result, Model().LoadWebSites(&m_loading)) << c.name;
        m_service.SetFault(c.command, Fault::None);
        EXPECT_EQ(c.state, Model().GetLoadState()) << c.name;
        EXPECT_EQ(c.engine, Model().GetCore() != nullptr) << c.name;
        std::vector<std::string> commands = NewCommands();
        // A download's failure ends it in more than one way; the session is closed after it.
        if (c.state == ModelApp::LOAD_ERROR_DATA)
        {
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ("logout", commands.back()) << c.name;
            commands.resize(std::min(commands.size(), c.commands.size()));
        }
        EXPECT_EQ(c.commands, commands) << c.name;
        EXPECT_TRUE(Sites().IsEmpty()) << c.name;
    }
}

TEST_F(ModelLoadTest, SiteDownloadOutcomesGiveStateErrorTextAndRequests)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_EQ(2u, Sites().GetCount());
    Core::WebPage* globalPage = Sites()[0]->GetWebPages()[0];
    Core::SearchCriteria request(0, "golf", Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL, globalPage, 0);
    ASSERT_TRUE(Model().GetDataBaseProvider()->InsertCriteria(&request));
    const size_t globalPageId = globalPage->GetId();

    struct Case
    {
        const char* name;
        std::function<void()> fault;
        int32_t state;
        wxString error;
        size_t sites;
        size_t requests;
    };
    const std::vector<Case> cases = {
        {"complete", [] {}, ModelApp::LOAD_COMPLETE, "", 2, 1},
        // A third site whose definition cannot be read: the other two load, the service did
        // not deliver everything, and no search request is loaded.
        {"incomplete",
         [this]
         {
             std::lock_guard<std::mutex> guard(m_service.Data().lock);
             auto broken = m_service.Data().sites.at(1);
             broken.siteId = 3;
             broken.siteCaption = "Broken";
             broken.definition = "no definition";
             broken.additionalData.clear();
             m_service.Data().sites.push_back(broken);
         },
         ModelApp::LOAD_INCOMPLETE, "", 2, 0},
        // The first two come from the site cache; the run ends at the third, keeping them.
        {"download fails", [this] { m_service.SetFault("getSite", Fault::Failed); }, ModelApp::LOAD_RUNNING,
         "Failed to download updates for car web sites. Check your Internet connection.", 2, 0},
    };
    for (const Case& c : cases)
    {
        c.fault();
        EXPECT_TRUE(Model().LoadWebSites(&m_loading)) << c.name;
        EXPECT_EQ(c.state, Model().GetLoadState()) << c.name;
        EXPECT_EQ(c.error, Model().GetErrorInfo()) << c.name;
        EXPECT_NE(nullptr, Model().GetCore()) << c.name;
        ASSERT_EQ(c.sites, Sites().GetCount()) << c.name;
        size_t requests = 0;
        for (Core::WebSite* site : Sites())
            for (Core::WebPage* page : site->GetWebPages())
                if (page->GetId() == globalPageId)
                    requests += page->GetCriterias().GetCount();
        EXPECT_EQ(c.requests, requests) << c.name;
    }
    m_service.SetFault("getSite", Fault::None);
}

TEST_F(ModelLoadTest, FetchedProxiesAreCheckedAndDeadOnesDeleted)
{
    TinyProxy working("proxyP");
    ASSERT_TRUE(working.IsReady());
    const unsigned short dead = FreeLoopbackPort();
    ListProxies({dead, working.Port(), dead});
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_TRUE(Core::ProxyHandler::WaitUntilIdle(30000));

    Core::ProxiesInfo* proxies = Core::ProxiesInfo::GetInstance();
    EXPECT_TRUE(proxies->GetList()->IsEmpty());
    const std::vector<Core::ProxyData*> white = WhiteList();
    ASSERT_EQ(1u, white.size());
    EXPECT_EQ("127.0.0.1", white[0]->GetHost());
    EXPECT_EQ(working.Port(), white[0]->GetPort());
    // The page of the user's installation file, fetched through the working proxy only.
    const std::vector<std::string> vias = TestPageVias();
    ASSERT_EQ(1u, vias.size());
    EXPECT_NE(std::string::npos, vias[0].find("proxyP")) << vias[0];
}

TEST_F(ModelLoadTest, LoadReturnsWhileTheProxyCheckRunsAndAPassMeanwhileLeavesTheListAlone)
{
    // Proxies that refuse every connection, two for each worker. The test holds the proxy
    // lists' lock (recursive: the loads on the holding thread still take it), so no worker can
    // report its end and the check runs, however long the loads take, until it is let go.
    // Lock and loads are on a thread of the test's own: on the main thread, waiting for a
    // download thread hands the toolkit's GUI mutex over and takes it back, which, with the
    // lock held, a thread checker reports as a lock-order inversion.
    const std::vector<unsigned short> ports(16 * 2, FreeLoopbackPort());
    ListProxies(ports);
    StoreDealer();
    LogCapture log;
    std::thread holder(
        [&]
        {
            // The lines the loads log on this thread go to the capture, not to the toolkit's
            // queue for the main thread.
            struct ThreadLogTarget
            {
                explicit ThreadLogTarget(wxLog* target) : previous(wxLog::SetThreadActiveTarget(target)) {}
                ~ThreadLogTarget() { wxLog::SetThreadActiveTarget(previous); }
                wxLog* previous;
            } toCapture(&log);
            wxCriticalSectionLocker holdCheck(Core::ProxiesInfo::GetInstance()->GetLock());
            ASSERT_TRUE(Model().LoadWebSites(&m_loading));
            EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState());
            ASSERT_TRUE(Core::ProxyHandler::IsChecking());
            NewCommands();

            // "Try Again" while the check runs: the full list is neither fetched again nor
            // checked twice.
            log.Clear();
            ASSERT_TRUE(Model().LoadWebSites(&m_loading));
            const std::vector<std::string> commands = NewCommands();
            EXPECT_EQ(commands.end(), std::find(commands.begin(), commands.end(), "getWebProxies"));
            EXPECT_TRUE(log.Contains("A proxy check still runs", wxLOG_Message));
            ASSERT_TRUE(Core::ProxyHandler::IsChecking());
            EXPECT_EQ(ports.size(), Core::ProxiesInfo::GetInstance()->GetList()->GetCount());
        });
    holder.join();

    ASSERT_TRUE(Core::ProxyHandler::WaitUntilIdle(60000));
    EXPECT_TRUE(Core::ProxiesInfo::GetInstance()->GetList()->IsEmpty());
    EXPECT_TRUE(WhiteList().empty());
}

TEST_F(ModelLoadTest, NewerVersionWithoutNamesEndsTheLoad)
{
    {
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().version = "99.0";
    }
    StoreDealer();
    EXPECT_FALSE(Model().LoadWebSites(&m_loading));
    EXPECT_EQ(ModelApp::LOAD_VERSION_OUTDATED, Model().GetLoadState());
    EXPECT_EQ((std::vector<wxString>{"New version"}), m_host.informations);
    EXPECT_EQ((std::vector<std::string>{"getVersion"}), NewCommands());
    EXPECT_EQ(nullptr, Model().GetCore());
}

TEST_F(ModelLoadTest, WithoutCredentialsNothingSignedIsSent)
{
    LogCapture log;
    EXPECT_FALSE(Model().LoadWebSites(&m_loading));
    EXPECT_EQ((std::vector<std::string>{"getVersion", "getWebProxies"}), NewCommands());
    size_t notes = 0;
    for (const LogLine& line : log.Lines())
        notes += line.text.Contains("No account credentials are stored");
    EXPECT_EQ(1u, notes);
}

TEST_F(ModelLoadTest, AccountDialogLogsInStoresOnlyAnAcceptedAccountAndOffersOffLineAndExit)
{
    using Host = RecordingModelHost;
    const wxString email = "typed@dravnel.test";
    const wxString right = "typed password 1";
    const Core::AccountData typed = Core::AccountKeys::Derive(email, right);
    const struct
    {
        const char* name;
        /// Stored before the start: nothing, or the typed e-mail with keys the service refuses.
        bool storedRefused;
        std::vector<Host::AccountAnswer> answers;
        bool result;
        bool stored;
        bool offLine;
        bool exit;
    } cases[] = {
        {"right at once", false, {{Host::ACCOUNT_LOG_IN, email, right}}, true, true, false, false},
        {"wrong, then right",
         false,
         {{Host::ACCOUNT_LOG_IN, email, "wrong"}, {Host::ACCOUNT_LOG_IN, email, right}},
         true,
         true,
         false,
         false},
        {"wrong, then off-line",
         false,
         {{Host::ACCOUNT_LOG_IN, email, "wrong"}, {Host::ACCOUNT_OFFLINE, email, ""}},
         true,
         false,
         true,
         false},
        {"exit", false, {{Host::ACCOUNT_EXIT, "", ""}}, false, false, false, true},
        {"stored account refused, then right", true, {{Host::ACCOUNT_LOG_IN, email, right}}, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_accounts.Erase();
        if (c.storedRefused)
        {
            ASSERT_TRUE(m_accounts.Save({email, "old-2", "old-1", "old-token"}));
        }
        m_host.accountAnswers.assign(c.answers.begin(), c.answers.end());
        m_host.accountQuestions.clear();
        NewCommands();

        EXPECT_EQ(c.result, Model().LoadWebSites(&m_loading));
        EXPECT_EQ(c.offLine, Model().IsOffLineChosen());
        EXPECT_EQ(c.exit, Model().IsExitAsked());
        EXPECT_TRUE(m_host.accountAnswers.empty());
        ASSERT_EQ(c.answers.size(), m_host.accountQuestions.size());
        // A stored account refused, or a typed one, is said so in red; a first start asks plainly.
        EXPECT_EQ(c.storedRefused, m_host.accountQuestions[0].error);
        EXPECT_EQ(c.storedRefused ? email : wxString(), m_host.accountQuestions[0].email);
        for (size_t i = 1; i < m_host.accountQuestions.size(); ++i)
        {
            EXPECT_TRUE(m_host.accountQuestions[i].error);
            EXPECT_TRUE(m_host.accountQuestions[i].message.Contains("refused this e-mail address and password"));
            EXPECT_EQ(email, m_host.accountQuestions[i].email);
        }
        Core::AccountData stored;
        ASSERT_TRUE(m_accounts.Load(stored));
        if (c.stored)
        {
            // Stored once the service accepted it, then its confirmed session token.
            EXPECT_EQ(email, stored.email);
            EXPECT_EQ(typed.firstCredential, stored.firstCredential);
            EXPECT_EQ(typed.secondCredential, stored.secondCredential);
            EXPECT_FALSE(stored.token.empty());
            EXPECT_NE("old-token", stored.token);
            EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState());
        }
        else
            EXPECT_EQ(c.storedRefused ? email : wxString(), stored.email);
    }
}

TEST_F(ModelLoadTest, TryAgainTwiceLoadsEverythingOnce)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    // A stored search request of the global page and a stored contact.
    Core::SearchCriteria request(0, "golf", Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL, Sites()[0]->GetWebPages()[0],
                                 0);
    ASSERT_TRUE(Model().GetDataBaseProvider()->InsertCriteria(&request));
    Core::Contact contact(Core::Contact::CONTACT_DEALER, "Dealer");
    ASSERT_TRUE(Model().GetDataBaseProvider()->AddNewContact(&contact));
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    Core::WorkFlowCore* engine = Model().GetCore();
    ASSERT_NE(nullptr, engine);
    const size_t pages = Sites()[0]->GetWebPages().GetCount() + Sites()[1]->GetWebPages().GetCount();
    const size_t children = Sites()[0]->GetWebPages()[0]->GetChildren().GetCount();
    const size_t folders = Model().GetStorageData()->GetFavoriteFolders()->GetCount();
    const size_t rateSources = Core::ExchangeRateInfo::GetInstance()->GetSources().GetCount();

    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(Model().LoadWebSites(&m_loading)) << pass;
        EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState());
        ASSERT_EQ(2u, Sites().GetCount());
        EXPECT_EQ(pages, Sites()[0]->GetWebPages().GetCount() + Sites()[1]->GetWebPages().GetCount());
        EXPECT_EQ(children, Sites()[0]->GetWebPages()[0]->GetChildren().GetCount());
        EXPECT_EQ(pages, Core::SitePageDetector::GetInstance()->GetHash().size());
        EXPECT_EQ(folders, Model().GetStorageData()->GetFavoriteFolders()->GetCount());
        EXPECT_EQ(rateSources, Core::ExchangeRateInfo::GetInstance()->GetSources().GetCount());
        EXPECT_EQ(1u, Sites()[0]->GetWebPages()[0]->GetCriterias().GetCount());
        size_t contacts = 0;
        for (size_t row = 0; row < Model().GetContacts().GetCount(); ++row)
            contacts += !Model().GetContacts()[row]->IsGroup();
        EXPECT_EQ(1u, contacts);
        EXPECT_EQ(engine, Model().GetCore());
        EXPECT_FALSE(engine->IsRunning());
    }

    // Each setter was registered once: with the model taken off the field once, a change
    // no longer reaches the engine.
    Configuration::FieldInfo* threads = Field("Model", "IsolatedThreads");
    const int before = engine->GetFlowManager()->GetSettings().isolatedThreads;
    threads->RemoveSetObject(&Model());
    ASSERT_TRUE(threads->SetValue(wxVariant(static_cast<long>(before + 1))));
    EXPECT_EQ(before, engine->GetFlowManager()->GetSettings().isolatedThreads);
}

TEST_F(ModelLoadTest, CountersAndChildRequestsComeFromTheDatabase)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_EQ(2u, Sites().GetCount());
    Core::WebPage* page = Sites()[1]->GetWebPages()[0];
    Core::WebPage* globalPage = GlobalPageOf(*page);
    ASSERT_NE(nullptr, globalPage);

    // Two unread and one read offer; one unread and two read in the bin.
    for (int state : {0, 0, 1, 2, 3, 3})
        StoreOffer(page->GetId(), page->GetGlobalPageId(), state);
    // A request of the global page with a child on the demo page, and a child whose parent
    // is no request at all.
    Core::DataBaseProvider& provider = *Model().GetDataBaseProvider();
    auto parent =
        std::make_unique<Core::SearchCriteria>(0, "golf", Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL, globalPage, 0);
    auto* child = new Core::SearchCriteria(0, "golf here", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    parent->GetChildren().Add(child);
    child->SetParent(parent.get());
    ASSERT_TRUE(provider.InsertCriteria(parent.get()));
    Core::SearchCriteria orphan(0, "lost", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    orphan.SetParentId(parent->GetId() + 1000);
    ASSERT_TRUE(provider.InsertCriteria(&orphan));

    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_EQ(2u, Sites().GetCount());
    page = Sites()[1]->GetWebPages()[0];
    globalPage = GlobalPageOf(*page);
    ASSERT_NE(nullptr, globalPage);
    ASSERT_EQ(1u, globalPage->GetCriterias().GetCount());
    const Core::SearchCriteria* loaded = globalPage->GetCriterias()[0];
    ASSERT_EQ(1u, loaded->GetChildren().GetCount());
    EXPECT_EQ("golf here", loaded->GetChildren()[0]->GetName());
    EXPECT_EQ(loaded, loaded->GetChildren()[0]->GetParent());

    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    EXPECT_EQ(Core::CounterHash::Counts(2, 3), counters->GetMessageCount(page));
    EXPECT_EQ(Core::CounterHash::Counts(1, 3), counters->GetDeletedMessageCount(Sites()[1]));
}

TEST_F(ModelLoadTest, DuplicateIndexHoldsEveryStoredKeyOnceAfterEachPass)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    ASSERT_EQ(2u, Sites().GetCount());
    // Offers of the demo page that differ in every indexed value, and one never stored.
    const auto offer = [](const Core::WebPage& page, int n)
    {
        auto item = std::make_unique<Core::CatalogItem>();
        item->SetPageID(page.GetId());
        item->SetGlobalPageId(page.GetGlobalPageId());
        item->SetLangID(1);
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000 + n)));
        item->SetCurrencyId(801);
        item->SetMark("mark");
        auto* index = new Core::ShortIndexStruct();
        index->indxMARK = 10 + n;
        index->indxMODEL = 100 + n;
        index->indxMILEAGE = 1000 * n;
        index->indxMANUFACTUREDATE = 2000 + n;
        index->indxPRICE = 1500.5 + n;
        index->indxFUELTYPE = n % 3;
        index->indxMODELVARIANT = wxString::Format("v%d", n);
        item->SetShortIndex(index);
        return item;
    };
    std::vector<std::unique_ptr<Core::CatalogItem>> stored;
    for (int n = 0; n < 5; ++n)
    {
        stored.push_back(offer(*Sites()[1]->GetWebPages()[0], n));
        ASSERT_TRUE(Model().GetDataBaseProvider()->AddCatalogItem(stored.back().get()));
    }

    for (int pass = 0; pass < 3; ++pass)
    {
        ASSERT_TRUE(Model().LoadWebSites(&m_loading)) << pass;
        const Core::WebPage& page = *Sites()[1]->GetWebPages()[0];
        const Core::ExistMessageHash* index = Core::ExistMessageHash::GetInstance();
        EXPECT_EQ(stored.size(), index->GetCount(page.GetId())) << pass;
        for (const auto& item : stored)
            EXPECT_TRUE(index->IsExistInHash(&page, item.get())) << pass << " offer " << item->GetId();
        EXPECT_FALSE(index->IsExistInHash(&page, offer(page, 7).get())) << pass;
    }
}

// The database check runs beside the talk with the service: the talk writes nothing, and
// what it brought is stored only once the step before the database let the load go on.
TEST_F(ModelLoadTest, TheTalkWithTheServiceWritesNothingBeforeTheDataBaseStep)
{
    StoreDealer();
    Field("ExchangeRates", "SourceId")->GetValue() = wxVariant("ecb", "SourceId");
    const auto stored = [this]
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_open_v2((Home() + "dravnel.db").utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr));
        sqlite3_stmt* stmt = nullptr;
        int rows = -1;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT count(*) FROM ExRateSource) + (SELECT count(*) FROM ExRate) + "
                               "(SELECT count(*) FROM OffLineSite) + (SELECT count(*) FROM OffLinePage)",
                               -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    };
    struct Case
    {
        const char* name;
        bool goOn;
    };
    for (const Case& c : {Case{"the step ends the load", false}, Case{"the step lets the load go on", true}})
    {
        std::vector<int> atStep;
        Model().SetBeforeDataBase(
            [&]
            {
                atStep.push_back(stored());
                return c.goOn;
            });
        EXPECT_EQ(c.goOn, Model().LoadWebSites(&m_loading)) << c.name;
        Model().SetBeforeDataBase({});
        EXPECT_EQ(std::vector<int>{0}, atStep) << c.name;
        EXPECT_EQ(!c.goOn, Model().IsExitAsked()) << c.name;
        if (c.goOn)
            EXPECT_GT(stored(), 0) << c.name;
        else
            EXPECT_EQ(0, stored()) << c.name;
    }
}

// The stored data are read while the database check reads every page on its worker, before
// the step that takes its verdict; a file the step rebuilt is read again, so that nothing read
// from the file before its repair stays.
TEST_F(ModelLoadTest, TheStoredDataAreReadBeforeTheDataBaseStepAndAgainAfterARepair)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    const size_t page = Sites()[1]->GetWebPages()[0]->GetId();
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(wxString::Format(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) INSERT INTO "
        "CatalogItem(catalogId, pageID, globalPageId, stateTypeId, progressStateId, dateCreated, currencyId, mark, "
        "model, modelVariant, fullInfo) SELECT i, %zu, 1, 0, 0, 1700000000 + i, 800, 'Mark', 'Model', '', '' FROM n;\n"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) INSERT INTO "
        "ShortCatalogIndex(pageID, globalPageId, indxMARK, indxMODEL, indxPRICE, indxFullText, catalogItemID) SELECT "
        "%zu, 1, i, i, i * 10.5, '', i FROM n;",
        page, page)));
    struct Case
    {
        const char* name;
        /// A fast repair in the step: the rebuilt file keeps no offer.
        bool repair;
        size_t keysAfter;
    };
    for (const Case& c : {Case{"the step keeps the file", false, 3}, Case{"the step rebuilds the file", true, 0}})
    {
        std::vector<size_t> keysAtStep;
        Model().SetBeforeDataBase(
            [&]
            {
                keysAtStep.push_back(Core::ExistMessageHash::GetInstance()->GetCount(page));
                return !c.repair || Model().RecoveryDataBase(false);
            });
        EXPECT_TRUE(Model().LoadWebSites(&m_loading)) << c.name;
        Model().SetBeforeDataBase({});
        EXPECT_EQ(std::vector<size_t>{3}, keysAtStep) << c.name;
        EXPECT_EQ(c.keysAfter, Core::ExistMessageHash::GetInstance()->GetCount(page)) << c.name;
        EXPECT_EQ(c.keysAfter, Core::CounterHash::GetInstance()->GetMessageCount(Sites()[1]->GetWebPages()[0]).second)
            << c.name;
        EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState()) << c.name;
    }
}

// A read of the stored keys that the damage stops short, before the check's verdict, does not
// end the start when the step found the damage and rebuilt the file: the rebuilt file is read.
// Nothing was written to the damaged file before the step.
TEST_F(ModelLoadTest, AReadStoppedShortByDamageIsReadAgainOnceTheStepRepairedTheFile)
{
    StoreDealer();
    ASSERT_TRUE(Model().LoadWebSites(&m_loading));
    const size_t page = Sites()[1]->GetWebPages()[0]->GetId();
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(wxString::Format(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO "
        "ShortCatalogIndex(pageID, globalPageId, indxMARK, indxMODEL, indxPRICE, indxFullText, catalogItemID) "
        "SELECT %zu, 1, i %% 50, i, i * 10.5, hex(randomblob(30)), i FROM n",
        page)));
    ASSERT_TRUE(Model().InitDB("dravnel.db"));
    ASSERT_TRUE(OverwriteMiddleLeafPage(Home() + "dravnel.db", "ShortCatalogIndex"));
    const wxString wal = Home() + "dravnel.db-wal";

    std::vector<wxString> atStep;
    Model().SetBeforeDataBase(
        [&]
        {
            atStep.push_back(Model().GetErrorInfo());
            EXPECT_TRUE(!wxFileExists(wal) || wxFileName::GetSize(wal) == 0) << "a write before the verdict";
            EXPECT_FALSE(Model().CheckDataBase());
            return Model().RecoveryDataBase(true);
        });
    LogCapture log;
    EXPECT_TRUE(Model().LoadWebSites(&m_loading));
    Model().SetBeforeDataBase({});
    ASSERT_EQ(1u, atStep.size());
    EXPECT_TRUE(atStep[0].StartsWith("The stored car offers could not be read. ")) << atStep[0];
    EXPECT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState());
    EXPECT_TRUE(Model().GetErrorInfo().empty());
    // The repair keeps what the damaged page did not hold.
    const size_t keys = Core::ExistMessageHash::GetInstance()->GetCount(page);
    EXPECT_GT(keys, 0u);
    EXPECT_LT(keys, 2000u);
}

// Requests and stored keys that could not be read to the end were dropped without a word:
// the program then monitored with requests short of their conditions, or stored again
// offers it no longer knew.
TEST_F(ModelLoadTest, AReadThatStopsShortEndsTheLoadWithItsReason)
{
    struct Case
    {
        const char* name;
        /// Rows of the demo page enough to fill many pages of the table.
        const char* rows;
        const char* damaged;
        const char* error;
    };
    const std::vector<Case> cases{
        {"search requests",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) INSERT INTO SearchCriteria "
         "SELECT NULL, 0, %zu, 'request ' || i || ' ' || hex(randomblob(40)), 1, 1, 0, 100, 600, 1.0, 1 FROM n",
         "SearchCriteria", "The search requests could not be read. "},
        {"stored offers",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO "
         "ShortCatalogIndex(pageID, globalPageId, indxMARK, indxMODEL, indxPRICE, indxFullText, catalogItemID) "
         "SELECT %zu, 1, i %% 50, i, i * 10.5, hex(randomblob(30)), i FROM n",
         "ShortCatalogIndex", "The stored car offers could not be read. "},
    };
    StoreDealer();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Model().InitDB("dravnel.db")) << c.name;
        ASSERT_TRUE(Model().LoadWebSites(&m_loading)) << c.name;
        ASSERT_EQ(ModelApp::LOAD_COMPLETE, Model().GetLoadState()) << c.name;
        const size_t page = Sites()[1]->GetWebPages()[0]->GetId();
        ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(wxString::Format(c.rows, page))) << c.name;
        // Opened afresh, as at the next start: no page of the file is still in memory.
        ASSERT_TRUE(Model().InitDB("dravnel.db")) << c.name;
        ASSERT_TRUE(OverwriteMiddleLeafPage(Home() + "dravnel.db", c.damaged)) << c.name;

        LogCapture log;
        EXPECT_FALSE(Model().LoadWebSites(&m_loading)) << c.name;
        EXPECT_EQ(ModelApp::LOAD_RUNNING, Model().GetLoadState()) << c.name;
        const wxString error = Model().GetErrorInfo();
        EXPECT_TRUE(error.StartsWith(c.error)) << c.name << ": " << error;
        EXPECT_TRUE(error.Contains("is damaged")) << c.name << ": " << error;
        EXPECT_TRUE(log.Contains(error, wxLOG_Error)) << c.name;

        // The next case starts from a sound file.
        m_model.reset();
        ASSERT_TRUE(wxRemoveFile(Home() + "dravnel.db"));
    }
}

} // namespace

} // namespace Dravnel::Test
