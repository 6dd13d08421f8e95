// A request that no offer of the site matches, run by the real program over the demo site:
// the site answers it with its ordinary "Nothing found" page. That answer was counted as a
// failed download, so the request was asked again every 15 s in a new session (38 times in
// 10 minutes, whatever its period) with two error lines each time. The site's request log is
// counted over several periods of the request, on the engine's clock.

#include "DemoSite.h"
#include "DemoStandIns.h"
#include "ModelTruthFixture.h"
#include "commands/CommandCreators.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "support/LogCapture.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <algorithm>
#include <set>
#include <string>

namespace Dravnel::Test
{

namespace
{

using NothingFoundTest = ModelTruthFixture<DemoSite::DemoSite>;

/// The refresh choice "1 min".
constexpr int OneMinute = 4;
/// Periods of the request the engine's clock passes through.
constexpr int64_t Periods = 4;

TEST_F(NothingFoundTest, RegressionARequestWithoutAMatchIsAskedOncePerPeriodNotEvery15Seconds)
{
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.seed = 29;
    siteOptions.offers = 3;
    std::string error;
    ASSERT_TRUE(m_site.Start(siteOptions, error)) << error;
    std::set<std::string> makes;
    for (size_t number = 0; number < siteOptions.offers; ++number)
        makes.insert(wxString::FromUTF8(m_site.Generator().Get(number).make).Lower().utf8_string());

    ASSERT_NO_FATAL_FAILURE(StartDemoStandIns(m_site, m_model, m_service));
    Core::RegisterSiteCommands();
    Core::ModelApp& model = m_model.Model();
    ASSERT_TRUE(model.InitDB("dravnel.db")) << model.GetErrorInfo();
    RecordingLoading loading;
    ASSERT_TRUE(model.LoadWebSites(&loading)) << model.GetErrorInfo();
    Core::WebSite* demo = LoadedClassifiedsSite(model);
    ASSERT_NE(nullptr, demo);
    Core::WebPage* page = demo->GetWebPages()[0];
    ASSERT_EQ(1u, page->GetCriterias().GetCount());

    // "Cars" for a make the site has no offer of, checked once a minute.
    Core::SearchCriteria* cars = page->GetCriterias()[0];
    wxString absent;
    for (Core::SearchCriteriaParameter* parameter : cars->GetParameters())
        if (parameter->GetParameter()->GetName() == "make")
            for (size_t k = 0; k < parameter->GetParameter()->GetValues().GetCount() && absent.empty(); ++k)
            {
                Core::ParameterValue* value = parameter->GetParameter()->GetValues()[k];
                const wxString send = value->GetSendValue();
                if (!send.empty() && makes.count(send.Lower().utf8_string()) == 0)
                {
                    parameter->SetValue(value);
                    absent = send;
                }
            }
    ASSERT_FALSE(absent.empty()) << "every make of the definition has an offer";
    cars->SetRefreshTimePeriod(OneMinute);
    ASSERT_TRUE(model.UpdateCriteria(cars, false));
    model.GetCore()->UpdatePriorities();

    LogCapture log;
    m_site.ClearRequests();
    ASSERT_TRUE(model.GetCore()->Start());
    ASSERT_TRUE(WaitLong([&] { return Scheduler().GetStartedRuns() >= 1; }) && SettleRuns());

    // The engine's clock goes, run by run, to the second from which the engine starts the
    // request again, until the periods have passed.
    const int64_t period =
        std::max<int64_t>(demo->GetMinimumRefreshTime(), Core::SearchCriteriaExecuteItem::GetRefreshPeriod(OneMinute));
    const int64_t end = m_start + Periods * period;
    for (;;)
    {
        const int64_t due = Scheduler().GetNextDueTime();
        if (due > end)
            break;
        const uint64_t started = Scheduler().GetStartedRuns();
        m_moved = due - m_start;
        Core::EngineClock::SetFixedTime(due);
        ASSERT_TRUE(WaitLong([&] { return Scheduler().GetStartedRuns() > started; }) && SettleRuns())
            << "at " << m_moved << " s";
    }

    size_t catalogAsks = 0;
    size_t sessions = 0;
    for (const DemoSite::LoggedRequest& request : m_site.Requests())
    {
        if (request.target.rfind("/cars", 0) == 0)
        {
            ++catalogAsks;
            EXPECT_NE(std::string::npos, request.target.find("make=" + absent.utf8_string())) << request.target;
        }
        else if (request.target == "/" || request.target.rfind("/welcome", 0) == 0 ||
                 request.target.rfind("/session", 0) == 0)
            ++sessions;
    }
    // Once at the start and once in each period: not every 15 s.
    EXPECT_GE(catalogAsks, size_t(Periods));
    EXPECT_LE(catalogAsks, size_t(Periods + 1));
    EXPECT_EQ(Scheduler().GetStartedRuns(), catalogAsks);
    EXPECT_LE(sessions, catalogAsks * 2);

    // Said once a pass, as a message; no error.
    size_t said = 0;
    for (const LogLine& line : log.Lines())
    {
        if (line.text.Contains("The site found nothing for request"))
        {
            ++said;
            EXPECT_EQ(wxLOG_Message, line.level) << line.text;
        }
        EXPECT_FALSE(line.text.Contains("Error in download thread")) << line.text;
        EXPECT_FALSE(line.text.Contains("cannot render content")) << line.text;
    }
    EXPECT_EQ(catalogAsks, said);
}

} // namespace

} // namespace Dravnel::Test
