#include "ServiceFixture.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/authentication/SiteDownloadingInfo.h"
#include "core/authentication/UserMessage.h"
#include "data/ExchangeRateInfo.h"
#include "data/ProxiesInfo.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "data/WorkflowData.h"
#include "wxpoco/wxCrypto.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <wx/filename.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using ContentService::Fault;

namespace
{

/// The loaded sites, deleted in reverse order: classifieds pages hang under the global
/// site's pages.
struct LoadedSites
{
    // Holds plain pointers filled in by the download. Nothing else in these tests frees them, so
    // the destructor does, also when a failed ASSERT leaves the test early.
    Core::WebSites list;
    ~LoadedSites()
    {
        // Counting from the size down to 1 and using i - 1 keeps the unsigned index from wrapping.
        // Two sites are deleted as list[1], then list[0], and an empty list skips the loop.
        for (size_t i = list.GetCount(); i > 0; --i)
            delete list[i - 1];
    }
};

/// The clear text of a site's cache file, empty when it is missing or does not decipher.
std::string CacheText(const TestClient& client, int siteId, int langId)
{
    // The key and vector come from the client passed in, so the result tells whether this login
    // can read the file, not merely whether the file exists.
    char* text = nullptr;
    if (!wxCrypto::ReadCacheFile(Core::DravnelAuthentication::GetCacheFileName(siteId, langId), client.GetCacheKey(),
                                 client.GetVector(), &text))
        return std::string();
    // The text is copied before its buffer goes back to std::free, and the returned string no
    // longer depends on that buffer.
    std::string clear(text);
    std::free(text);
    return clear;
}

} // namespace

/// The stand-in with the demo's global and classifieds sites, whose page scripts a local
/// HTTPS server serves.
class SiteDownloadTest : public ServiceFixture
{
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_scripts.AddStatic("/js/site.js", "text/javascript", "var site = 1;");
        m_scripts.AddStatic("/js/extra.js", "text/javascript", "var extra = 2;");
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        // The index is the position in the service's list, not the site id: position 1 holds the
        // classifieds site, whose id is 2.
        std::string& definition = m_service.Data().sites.at(1).definition;
        const std::string demoHost = "127.0.0.1:8080";
        for (size_t at = definition.find(demoHost); at != std::string::npos; at = definition.find(demoHost, at))
            definition.replace(at, demoHost.size(), "127.0.0.1:" + std::to_string(m_scripts.Port()));
    }

    /// The start-up's use of the client, as the application core drives it.
    bool StartUp(TestClient& client, LoadedSites& sites)
    {
        client.SetBusyWait(10);
        std::unique_ptr<Core::UserMessage> message;
        // The order of the calls from here on is the order the first test expects in the request
        // log. The first required step that fails ends the start-up with false, and then no logout
        // is sent.
        if (!client.GetLastProgVersion(&message) || !client.FillWebProxies("AC", Core::ProxiesInfo::GetInstance()))
            return false;
        client.SetUpdateCommand(Core::DravnelAuthentication::tblSite, "command=getSite");
        client.SetUpdateCommand(Core::DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
        // Passes on the key left by the previous start-up, so two calls in one test act like one
        // program started twice.
        client.SetBeyondSessionKey(m_lastToken);
        int adv = 0;
        if (!client.AuthenticateAdvert(&adv, false))
            return false;
        // The result is not looked at: missing rates do not stop the start-up, but the request
        // still takes its place in the log after the login.
        client.GetCurrencyRates("ecb");
        if (!client.ConfirmBeyondSessionKey())
            return false;
        // Saved in the fixture because the client lives only for one block of the test, while the
        // next client has to be given this key.
        m_lastToken = client.GetBeyondSessionKey();
        // The result is kept instead of returned at once, so that the session is closed after a
        // failed download too.
        const bool loaded = client.DownloadAndInitWebSites(&sites.list);
        client.CloseSession();
        client.GetUserMessages().clear();
        return loaded;
    }

    // Lives as long as the fixture, so the port written into the definition stays valid for the
    // whole test.
    TestHttpServer m_scripts{"server"};
    // Replaced as soon as a key is confirmed, even if the download after it fails. A start-up that
    // ends earlier leaves the old value.
    wxString m_lastToken;
};

// Two clients start one after the other over the same cache. The first asks for both definitions;
// the second still asks for the list of sites and the additional data, which shows that only the
// definitions come from the cache.
TEST_F(SiteDownloadTest, FirstStartDownloadsAndCachesSecondStartReadsTheCache)
{
    {
        auto client = Dealer();
        LoadedSites sites;
        ASSERT_TRUE(StartUp(*client, sites));
        EXPECT_TRUE(client->IsDBFullyLoaded());
        EXPECT_FALSE(client->IsErrorData());
        // The sites are handled one at a time: the definition and then the additional data of one
        // site, before the definition of the next.
        EXPECT_EQ((std::vector<std::string>{"getVersion SUCCESS_TRANSACTION", "getWebProxies SUCCESS_TRANSACTION",
                                            "login SUCCESS_TRANSACTION", "getCurrencyRates SUCCESS_TRANSACTION",
                                            "isDedozizirReceived DEDOZIZIR_REMEMBERED",
                                            "getAllSites SUCCESS_TRANSACTION", "getSite SUCCESS_TRANSACTION",
                                            "getSiteAdditionalData SUCCESS_TRANSACTION", "getSite SUCCESS_TRANSACTION",
                                            "getSiteAdditionalData SUCCESS_TRANSACTION", "logout SUCCESS_TRANSACTION"}),
                  RequestLog());

        // An ASSERT, because the lines below index into the list.
        ASSERT_EQ(2u, sites.list.GetCount());
        EXPECT_EQ(0, sites.list[0]->GetType());
        EXPECT_EQ(2u, sites.list[1]->GetId());
        // The additional data added a workflow to the classifieds site and its first page.
        EXPECT_EQ(2u, sites.list[1]->GetWorkflows().GetCount());
        // The script texts are joined in page order with nothing between them. Two requests for
        // two scripts mean that neither was fetched twice.
        EXPECT_EQ("var site = 1;var extra = 2;", sites.list[1]->GetAjax());
        EXPECT_EQ(2u, m_scripts.Requests().size());

        // Both definitions are cached, enciphered with the key of this login.
        EXPECT_EQ(0u, CacheText(*client, 1, 1).rfind("SUCCESS_TRANSACTION", 0));
        EXPECT_NE(std::string::npos, CacheText(*client, 2, 1).find("<site>2"));
        // Read without the key: the tag found in the deciphered text above must not appear in the
        // bytes on disk.
        const std::string raw = ReadBytes(Core::DravnelAuthentication::GetCacheFileName(2, 1));
        EXPECT_EQ(std::string::npos, raw.find("<site>"));
    }
    {
        auto client = Dealer();
        LoadedSites sites;
        // The first run left 11 lines in the log, so the lines of this run start at index 11.
        const size_t before = RequestLog().size();
        ASSERT_TRUE(StartUp(*client, sites));
        EXPECT_TRUE(client->IsDBFullyLoaded());
        ASSERT_EQ(2u, sites.list.GetCount());
        EXPECT_EQ(2u, sites.list[1]->GetWorkflows().GetCount());
        const std::vector<std::string> log = RequestLog();
        const std::vector<std::string> second(log.begin() + static_cast<long>(before), log.end());
        // The five lines skipped are getVersion, getWebProxies, login, getCurrencyRates and
        // isDedozizirReceived. The four compared contain no getSite.
        EXPECT_EQ(
            (std::vector<std::string>{"getAllSites SUCCESS_TRANSACTION", "getSiteAdditionalData SUCCESS_TRANSACTION",
                                      "getSiteAdditionalData SUCCESS_TRANSACTION", "logout SUCCESS_TRANSACTION"}),
            std::vector<std::string>(second.begin() + 5, second.end()));
    }
}

TEST_F(SiteDownloadTest, UnusableCacheFilesAreDownloadedAgain)
{
    auto first = SignedInDealer();
    LoadedSites firstSites;
    ASSERT_TRUE(first->DownloadAndInitWebSites(&firstSites.list));
    // A file under another key, and one too short to hold a definition.
    const std::vector<unsigned char> otherKey(16, 0x55);
    // The text begins as a cached answer does and the vector is the client's own; the key is what
    // differs.
    ASSERT_TRUE(wxCrypto::WriteCacheFile(Core::DravnelAuthentication::GetCacheFileName(1, 1), otherKey,
                                         first->GetVector(), "SUCCESS_TRANSACTION\n<site>"));
    // Here the key is right, so the file deciphers, but its text is the status word of 19
    // characters with nothing after it.
    ASSERT_TRUE(wxCrypto::WriteCacheFile(Core::DravnelAuthentication::GetCacheFileName(2, 1), first->GetCacheKey(),
                                         first->GetVector(), "SUCCESS_TRANSACTION"));
    auto second = SignedInDealer();
    LoadedSites sites;
    // Taken after the second login, so the count below covers the requests of this download alone.
    const size_t before = m_service.Received().size();
    ASSERT_TRUE(second->DownloadAndInitWebSites(&sites.list));
    size_t downloads = 0;
    // The comparison adds 1 for a getSite and 0 for other commands. Two are expected, one for each
    // spoilt file.
    for (size_t i = before; i < m_service.Received().size(); ++i)
        downloads += m_service.Received()[i].command == "getSite";
    EXPECT_EQ(2u, downloads);
    // The download also has to replace the spoilt files: both now decipher with this client's key
    // and hold their definitions.
    EXPECT_NE(std::string::npos, CacheText(*second, 1, 1).find("<site>1"));
    EXPECT_NE(std::string::npos, CacheText(*second, 2, 1).find("<site>2"));
}

TEST_F(SiteDownloadTest, WithoutTheCacheFlagNothingIsCached)
{
    auto client = Client("plain@dravnel.test", "p2", "p1");
    client->SetBusyWait(10);
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSite, "command=getSite");
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
    int adv = 0;
    ASSERT_TRUE(client->AuthenticateAdvert(&adv, false));
    ASSERT_TRUE(client->ConfirmBeyondSessionKey());
    // Guards the premise of the test: with the flag set, the checks below would be about something
    // else.
    ASSERT_FALSE(client->IsDataCached());
    LoadedSites sites;
    ASSERT_TRUE(client->DownloadAndInitWebSites(&sites.list));
    // A file left over from an earlier run would fail these checks too, so the cache folder must
    // start without them.
    EXPECT_FALSE(wxFileName::FileExists(Core::DravnelAuthentication::GetCacheFileName(1, 1)));
    EXPECT_FALSE(wxFileName::FileExists(Core::DravnelAuthentication::GetCacheFileName(2, 1)));
}

// Puts one fault on one command for each case and checks what a single download makes of it.
TEST_F(SiteDownloadTest, ServiceAnswersGiveTheFlagsAndResults)
{
    struct Case
    {
        const char* name;
        std::string command;
        Fault fault;
        bool result;
        bool fullyLoaded;
        bool errorData;
        // Sites in the list after the call. A run that returns false can still leave some:
        // additional data that fails at the first site leaves that site, hence 1.
        size_t sites;
        // Expected messages in order, after the filter below. They are not compared for
        // Fault::Failed.
        std::vector<wxString> errors;
    };
    // An undefined definition is logged twice because the run goes on to the second site, whereas
    // undefined additional data stops the run at the first site and is logged once.
    const std::vector<Case> cases = {
        {"definition busy twice: site skipped, one site left", "getSite", Fault::Busy, false, false, false, 0, {}},
        {"definition error data", "getSite", Fault::ErrorData, false, false, true, 0, {}},
        {"definition denied: undefined answer",
         "getSite",
         Fault::Denied,
         false,
         false,
         false,
         0,
         {"Result of getting sites page is undefined. ACCESS_DENIED",
          "Result of getting sites page is undefined. ACCESS_DENIED"}},
        {"definition request fails: run ends", "getSite", Fault::Failed, false, false, false, 0, {}},
        {"additional data busy: site kept without it", "getSiteAdditionalData", Fault::Busy, true, true, false, 2, {}},
        {"additional data error data ends the run",
         "getSiteAdditionalData",
         Fault::ErrorData,
         false,
         false,
         true,
         1,
         {}},
        {"additional data undefined ends the run",
         "getSiteAdditionalData",
         Fault::Denied,
         false,
         false,
         false,
         1,
         {"Result of getting sites additional data is undefined. ACCESS_DENIED"}},
    };
    for (const Case& c : cases)
    {
        // A new client for each case keeps the flags of one case out of the next. This account
        // does not cache, so the definitions are requested every time and the fault is met.
        auto client = Client("plain@dravnel.test", "p2", "p1");
        client->SetBusyWait(10);
        client->SetUpdateCommand(Core::DravnelAuthentication::tblSite, "command=getSite");
        client->SetUpdateCommand(Core::DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
        int adv = 0;
        ASSERT_TRUE(client->AuthenticateAdvert(&adv, false));
        ASSERT_TRUE(client->ConfirmBeyondSessionKey());
        // Set after the login and cleared right after the download, so the sign-in of the next
        // case is not disturbed.
        m_service.SetFault(c.command, c.fault);
        LoadedSites sites;
        // Messages still pending from the sign-in go to the previous log target, so they do not
        // count as messages of the download.
        wxLog::FlushActive();
        LogCapture log;
        EXPECT_EQ(c.result, client->DownloadAndInitWebSites(&sites.list)) << c.name;
        m_service.SetFault(c.command, Fault::None);
        EXPECT_EQ(c.fullyLoaded, client->IsDBFullyLoaded()) << c.name;
        EXPECT_EQ(c.errorData, client->IsErrorData()) << c.name;
        EXPECT_EQ(c.sites, sites.list.GetCount()) << c.name;
        std::vector<wxString> errors = log.Texts();
        // The lines that stay keep their order, which matters because the two vectors are compared
        // element by element.
        errors.erase(std::remove_if(errors.begin(), errors.end(),
                                    [](const wxString& line)
                                    {
                                        // Failed requests, and the reader's notes on command
                                        // defaults that this test registers none of.
                                        return line.StartsWith("Can't get data from server") ||
                                               line.StartsWith("Got not expect status") ||
                                               line.StartsWith("Cannot find default value");
                                    }),
                     errors.end());
        if (c.fault != Fault::Failed)
        {
            EXPECT_EQ(c.errors, errors) << c.name;
        }
    }
}

TEST_F(SiteDownloadTest, ShortAnswersAndFailedScriptsAddNothing)
{
    // A definition answer with nothing after the fixed offset, and page scripts of a host
    // whose certificate the program does not trust.
    TestHttpServer untrusted("untrusted");
    // If the client accepted this server, the text would turn up in GetAjax below.
    untrusted.AddStatic("/js/site.js", "text/javascript", "evil();");
    {
        // The inner block gives the lock back before the client sends requests that the service
        // answers from this data.
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        auto& sites = m_service.Data().sites;
        std::string& definition = sites.at(1).definition;
        const std::string scripted = "127.0.0.1:" + std::to_string(m_scripts.Port()) + "/js/site.js";
        // SetUp has already put the port of m_scripts into the address. The search must find it,
        // as replace throws when given npos. The address of extra.js stays on the trusted server.
        definition.replace(definition.find(scripted), scripted.size(),
                           "127.0.0.1:" + std::to_string(untrusted.Port()) + "/js/site.js");
        // The reference `definition` must not be used after this line, since adding an element may
        // move the others.
        sites.push_back(sites.at(1));
        sites.back().siteId = 3;
        sites.back().definition.clear();
    }
    auto client = Client("plain@dravnel.test", "p2", "p1");
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSite, "command=getSite");
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
    int adv = 0;
    ASSERT_TRUE(client->AuthenticateAdvert(&adv, false));
    ASSERT_TRUE(client->ConfirmBeyondSessionKey());
    LoadedSites sites;
    LogCapture log;
    EXPECT_TRUE(client->DownloadAndInitWebSites(&sites.list));
    // The call succeeds and keeps two sites, yet the skipped third one is enough to clear this
    // flag.
    EXPECT_FALSE(client->IsDBFullyLoaded());
    ASSERT_EQ(2u, sites.list.GetCount());
    // A script that fails is left out, and the one after it is still fetched.
    EXPECT_EQ("var extra = 2;", sites.list[1]->GetAjax());
    EXPECT_TRUE(untrusted.Requests().empty());
    const std::vector<wxString> errors = log.Texts();
    // The 20 bytes are the 19 characters of SUCCESS_TRANSACTION and a line break. The message is
    // searched for, not compared alone, because the failed script may log lines too.
    EXPECT_NE(errors.end(),
              std::find(errors.begin(), errors.end(), "The answer with the site definition is too short (20 bytes)."));
}

// Without a login the call fails before a request is sent; with a login but no chosen site it
// stops after asking for the list of sites.
TEST_F(SiteDownloadTest, NoLoginOrNoChoiceLoadsNothing)
{
    auto client = Dealer();
    LoadedSites sites;
    EXPECT_FALSE(client->DownloadAndInitWebSites(&sites.list));
    EXPECT_TRUE(m_service.Received().empty());

    auto signedIn = SignedInDealer();
    Core::ArraySitesToDownloading none;
    // Both sites are listed with false in the last place, and Assign has to bring that choice into
    // the setting before the second download.
    none.push_back(std::make_unique<Core::SiteDownloadingInfo>("Demo", 1, 1, "All sites", 1, false));
    none.push_back(std::make_unique<Core::SiteDownloadingInfo>("Demo", 2, 1, "Demo classifieds", 1, false));
    Core::SiteDownloadingInfo::Assign(
        none, Configuration::Settings::GetInstance()->GetField("Core", "DownloadingSites")->GetValue());
    EXPECT_FALSE(signedIn->DownloadAndInitWebSites(&sites.list));
    EXPECT_EQ("getAllSites SUCCESS_TRANSACTION", RequestLog().back());
}
