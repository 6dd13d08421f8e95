#include "core/proxyhandler/ProxyHandler.h"

#include "DemoSite.h"
#include "TestHttpServer.h"
#include "TinyProxy.h"
#include "core/proxyhandler/ProxyTestPage.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Dravnel::Core::ProxiesInfo;
using Dravnel::Core::ProxyData;
using Dravnel::Core::ProxyHandler;
using Dravnel::Core::ProxyTestPage;
using Dravnel::Test::FreeLoopbackPort;
using Dravnel::Test::TinyProxy;

namespace
{

const long CheckEndMs = 30000;

struct SliceCase
{
    unsigned long proxies;
    /// Every slice but the last has this width.
    unsigned long width;
    size_t workers;
    ProxyHandler::Slice last;
};

class Slices : public testing::TestWithParam<SliceCase>
{
};

TEST_P(Slices, SixteenWorkersAtMostTheLastTakingTheRemainder)
{
    const SliceCase& c = GetParam();
    const std::vector<ProxyHandler::Slice> slices = ProxyHandler::Slices(c.proxies);
    ASSERT_EQ(c.workers, slices.size());
    for (size_t i = 0; i + 1 < slices.size(); ++i)
        EXPECT_EQ(ProxyHandler::Slice(i * c.width, (i + 1) * c.width), slices[i]) << "worker " << i + 1;
    EXPECT_EQ(c.last, slices.back());
}

INSTANTIATE_TEST_SUITE_P(ProxyHandler, Slices,
                         testing::Values(SliceCase{0, 0, 1, {0, 0}}, SliceCase{1, 0, 1, {0, 1}},
                                         SliceCase{16, 0, 1, {0, 16}}, SliceCase{17, 1, 16, {15, 17}},
                                         SliceCase{32, 2, 16, {30, 32}}, SliceCase{100, 6, 16, {90, 100}}));

struct InstallationCase
{
    const char* name;
    /// The installation file's text; null: no file.
    const char* text;
    bool set;
    const char* url;
    /// What is logged when no page is set: an installation that names no host has chosen to
    /// use no proxies (a message); a page named but unusable is a mistake (a warning).
    const char* logged = "proxies cannot be checked";
    wxLogLevel level = wxLOG_Warning;
};

class TestPageFromInstallation : public testing::TestWithParam<InstallationCase>
{
};

TEST_P(TestPageFromInstallation, ReadsSchemeHostAndPort)
{
    const InstallationCase& c = GetParam();
    Dravnel::Test::TempDir dir;
    const wxString path = dir.File("installation.ini");
    if (c.text != nullptr)
    {
        ASSERT_TRUE(Dravnel::Test::WriteBytes(path, c.text));
    }
    Dravnel::Test::LogCapture log;
    const ProxyTestPage page = ProxyTestPage::Read(path);
    EXPECT_EQ(c.set, page.IsSet());
    if (c.set)
    {
        EXPECT_EQ(wxString(c.url), page.GetUrl());
    }
    else if (wxString(c.name) == "NoHost") // the installation's choice not to use proxies
        EXPECT_TRUE(log.Contains("proxies are not checked", wxLOG_Message));
    else
        EXPECT_TRUE(log.Contains(c.logged, c.level));
    EXPECT_EQ(wxString("* Unpublished *"), page.GetExpectedText());
}

INSTANTIATE_TEST_SUITE_P(
    ProxyHandler, TestPageFromInstallation,
    testing::Values(InstallationCase{"Given",
                                     "[Mailing]\nPassphrase=x\n[ProxyCheck]\nScheme=http\nHost=127.0.0.1\nPort=8123\n",
                                     true, "http://127.0.0.1:8123/templates/system/css/system.css"},
                    InstallationCase{"DefaultSchemeAndPort", "[ProxyCheck]\nHost=proxies.example.test\n", true,
                                     "http://proxies.example.test:80/templates/system/css/system.css"},
                    InstallationCase{"NoHost", "[ProxyCheck]\nScheme=http\nPort=8123\n", false, "",
                                     "names no proxy test page", wxLOG_Message},
                    InstallationCase{"PortOutOfRange", "[ProxyCheck]\nHost=127.0.0.1\nPort=70000\n", false, ""},
                    InstallationCase{"NoFile", nullptr, false, ""}),
    [](const testing::TestParamInfo<InstallationCase>& param) { return std::string(param.param.name); });

/// The demo site serving the test page, and the process-wide proxy lists, deleted at the end
/// once no check runs any more.
class ProxyCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        Dravnel::DemoSite::DemoSite::Options options;
        options.offers = 3;
        std::string error;
        ASSERT_TRUE(m_site.Start(options, error)) << error;
        m_page = ProxyTestPage("http", "127.0.0.1", m_site.Port());
    }

    void TearDown() override
    {
        EXPECT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));
        delete ProxiesInfo::GetInstance();
        m_site.Stop();
    }

    /// Appends a proxy to the full list and returns it.
    static ProxyData* Add(unsigned short port)
    {
        auto* proxy = new ProxyData("127.0.0.1", port, "", "", "");
        ProxiesInfo::GetInstance()->Add(proxy);
        return proxy;
    }

    /// The full list's length, read under the lists' lock, as a running check's workers
    /// change the list.
    static size_t FullCount()
    {
        ProxiesInfo* lists = ProxiesInfo::GetInstance();
        wxCriticalSectionLocker locker(lists->GetLock());
        return lists->GetList()->GetCount();
    }

    static std::vector<ProxyData*> WhiteList()
    {
        ProxiesInfo* lists = ProxiesInfo::GetInstance();
        wxCriticalSectionLocker locker(lists->GetLock());
        std::vector<ProxyData*> list;
        for (size_t i = 0; i < lists->GetWhiteList()->GetCount(); ++i)
            list.push_back((*lists->GetWhiteList())[i]);
        return list;
    }

    /// The "Via" headers of the requests for the test page, in the order they came.
    std::vector<std::string> TestPageVias() const
    {
        std::vector<std::string> vias;
        for (const auto& request : m_site.Requests())
            if (request.target.find(ProxyTestPage::Path) != std::string::npos)
                vias.push_back(request.via);
        return vias;
    }

    static bool Names(const std::string& via, const std::string& name) { return via.find(name) != std::string::npos; }

    Dravnel::DemoSite::DemoSite m_site;
    ProxyTestPage m_page;
};

TEST_F(ProxyCheck, SeventeenProxiesTheSixteenthWorkerChecksTheLastTwoInOrder)
{
    TinyProxy p("proxyP");
    TinyProxy q("proxyQ");
    ASSERT_TRUE(p.IsReady() && q.IsReady());
    // Fifteen proxies where nothing listens, one for each of the first fifteen workers.
    for (int i = 0; i < 15; ++i)
        Add(FreeLoopbackPort());
    ProxyData* first = Add(p.Port());
    ProxyData* second = Add(q.Port());

    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));

    // One worker checks both, so they pass in list order.
    EXPECT_EQ((std::vector<ProxyData*>{first, second}), WhiteList());
    EXPECT_TRUE(ProxiesInfo::GetInstance()->GetList()->IsEmpty());
    const std::vector<std::string> vias = TestPageVias();
    ASSERT_EQ(2u, vias.size());
    EXPECT_TRUE(Names(vias[0], "proxyP")) << vias[0];
    EXPECT_TRUE(Names(vias[1], "proxyQ")) << vias[1];
}

TEST_F(ProxyCheck, HundredProxiesTheLastWorkerTakesTenAndFailingOnesAreDropped)
{
    TinyProxy good("proxyG");
    TinyProxy refused("proxyR");
    ASSERT_TRUE(good.IsReady() && refused.IsReady());
    // The site refuses every request that comes through proxy R.
    Dravnel::DemoSite::Fault forbidden;
    forbidden.kind = Dravnel::DemoSite::FaultKind::Forbidden;
    forbidden.count = 0;
    forbidden.proxyName = "proxyR";
    m_site.SetFault("/templates/", forbidden);

    std::vector<ProxyData*> passing;
    const unsigned short dead = FreeLoopbackPort();
    for (int i = 0; i < 100; ++i)
    {
        // Worker 1 holds a refused proxy; the last worker's ten are all good proxies.
        if (i >= 90)
            passing.push_back(Add(good.Port()));
        else
            Add(i == 3 ? refused.Port() : dead);
    }

    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));

    EXPECT_EQ(passing, WhiteList());
    EXPECT_TRUE(ProxiesInfo::GetInstance()->GetList()->IsEmpty());
    const std::vector<std::string> vias = TestPageVias();
    EXPECT_EQ(11u, vias.size());
    EXPECT_EQ(1, std::count_if(vias.begin(), vias.end(), [](const std::string& via) { return Names(via, "proxyR"); }));
}

TEST_F(ProxyCheck, NoProxyOneWorkerNoRequestAndEarlierWhiteListKept)
{
    TinyProxy p("proxyP");
    ASSERT_TRUE(p.IsReady());
    ProxyData* earlier = Add(p.Port());
    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));
    ASSERT_EQ(std::vector<ProxyData*>{earlier}, WhiteList());
    m_site.ClearRequests();

    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));

    EXPECT_EQ(0, ProxyHandler::GetThreadCount());
    EXPECT_TRUE(ProxiesInfo::GetInstance()->GetList()->IsEmpty());
    EXPECT_EQ(std::vector<ProxyData*>{earlier}, WhiteList());
    EXPECT_TRUE(m_site.Requests().empty());
}

TEST_F(ProxyCheck, CallerReturnsAtOnceAndNoSecondCheckStartsMeanwhile)
{
    TinyProxy p("proxyP");
    ASSERT_TRUE(p.IsReady());
    // The answer comes far beyond the check's one-second time-out.
    Dravnel::DemoSite::Fault slow;
    slow.kind = Dravnel::DemoSite::FaultKind::Slow;
    slow.count = 0;
    slow.delayMs = 20000;
    m_site.SetFault("/templates/", slow);
    Add(p.Port());

    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    EXPECT_TRUE(ProxyHandler::IsChecking());
    EXPECT_TRUE(WhiteList().empty());

    // The running check owns the full list: a second start leaves it alone.
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(ProxyHandler::CheckProxies(m_page));
    EXPECT_TRUE(log.Contains("A proxy check still runs", wxLOG_Message));
    EXPECT_EQ(1u, FullCount());

    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));
    EXPECT_TRUE(WhiteList().empty());
    EXPECT_TRUE(ProxiesInfo::GetInstance()->GetList()->IsEmpty());
}

TEST_F(ProxyCheck, StopEndsEachWorkerAfterItsCurrentProxyAndDropsTheRest)
{
    TinyProxy p("proxyP");
    ASSERT_TRUE(p.IsReady());
    // Every fetch runs into the one-second time-out: unstopped, the last worker would take
    // ten seconds over its ten proxies.
    Dravnel::DemoSite::Fault slow;
    slow.kind = Dravnel::DemoSite::FaultKind::Slow;
    slow.count = 0;
    slow.delayMs = 20000;
    m_site.SetFault("/templates/", slow);
    for (int i = 0; i < 40; ++i)
        Add(p.Port());
    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));

    ProxyHandler::Stop();

    // Every worker has ended and the full list is empty: the lists can go (the fixture
    // deletes them; the sanitizer sees a proxy freed twice or never).
    EXPECT_FALSE(ProxyHandler::IsChecking());
    EXPECT_FALSE(ProxyHandler::IsStopAsked());
    EXPECT_EQ(0u, FullCount());
    EXPECT_TRUE(WhiteList().empty());
    EXPECT_LE(TestPageVias().size(), 16u) << "one fetch at most per worker";
}

TEST_F(ProxyCheck, StopWithoutACheckReturnsAtOnceAndTheNextCheckRuns)
{
    TinyProxy p("proxyP");
    ASSERT_TRUE(p.IsReady());
    ProxyHandler::Stop();
    ProxyData* proxy = Add(p.Port());
    ASSERT_TRUE(ProxyHandler::CheckProxies(m_page));
    ASSERT_TRUE(ProxyHandler::WaitUntilIdle(CheckEndMs));
    EXPECT_EQ(std::vector<ProxyData*>{proxy}, WhiteList());
}

TEST_F(ProxyCheck, WithoutTestPageNothingStarts)
{
    Add(FreeLoopbackPort());
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(ProxyHandler::CheckProxies(ProxyTestPage()));
    EXPECT_FALSE(ProxyHandler::IsChecking());
    EXPECT_EQ(1u, ProxiesInfo::GetInstance()->GetList()->GetCount());
    // An installation without a test page uses no proxies: a message, not an error.
    EXPECT_TRUE(log.Contains("No proxy test page", wxLOG_Message));
    EXPECT_TRUE(log.Texts(wxLOG_Error).empty());
}

} // namespace
