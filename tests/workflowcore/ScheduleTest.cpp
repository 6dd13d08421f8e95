// The scheduler's schedule as one table: sites and requests with their powers and switches,
// and the site order and the requests of each site's line that they give.

#include "MonitorFixture.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Dravnel::Test
{
namespace
{

// Checks how powers and switches become the scheduler's site order and request lines. Each table
// case is turned into site, page and request objects, handed to a scheduler through Create, and
// scheduled by one UpdatePriorities call. The scheduler is never started, so no request runs and
// the result depends on the table alone. The test then compares the site order exactly, the lines
// without regard to slot order, and the warnings logged on the way.
struct RequestRow
{
    size_t id;
    double power = 1;
    bool enabled = true;
    /// A global request whose children (power 1 each) have these ids.
    std::vector<size_t> children = {};
    bool searchWorkflow = true;
};

struct SiteRow
{
    double power;
    std::vector<RequestRow> requests;
    // Comes last so that a row can omit it: {2, {{1}}} is an enabled site of power 2 with request
    // 1.
    bool enabled = true;
};

struct ScheduleCase
{
    const char* name;
    std::vector<SiteRow> sites;
    bool hideLocalSites;
    // Indexes into the lines, not into the sites: a site left out takes no number, so when site 0
    // has only a disabled request, site 1's line is 0. A line may also get no slot, as with site
    // powers 2 and 0.5, which give {0, 0, 0} beside two lines.
    std::vector<size_t> schedule;
    /// The ids of each line's slots, sorted.
    std::vector<std::vector<size_t>> lines;
    // An empty text means that the case must log no warning at all.
    const char* warning = "";
};

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase>
{
};

/// Sites built from the table, loaded in table order.
class Sites
{
public:
    explicit Sites(const std::vector<SiteRow>& rows)
    {
        for (size_t k = 0; k < rows.size(); ++k)
        {
            SiteBuilder builder(wxString::Format("site %zu", k), WebSite::WEB_SITE_CLASSIFIEDS, 10 + k, rows[k].power);
            builder.Site()->SetEnabled(rows[k].enabled);
            WebPage* page = builder.AddPage(1000 + k, "page");
            auto* workflow = new WorkflowData(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                                              Priority::PRIORITY_TYPE_NORMAL, nullptr);
            page->GetWorkflows().Add(workflow);
            for (const RequestRow& row : rows[k].requests)
            {
                // The children alone decide the kind, so a global request without children cannot
                // be written in the table.
                auto* request = new SearchCriteria(row.id, wxString::Format("request %zu", row.id),
                                                   row.children.empty() ? SearchCriteria::SEARCH_CRITERIA_LOCAL
                                                                        : SearchCriteria::SEARCH_CRITERIA_GLOBAL,
                                                   page, 0);
                request->GetPriority()->SetPower(row.power);
                request->SetEnabled(row.enabled);
                // A null workflow is what makes the scheduler skip the request and name it in a
                // warning.
                request->SetWorkflowData(row.searchWorkflow ? workflow : nullptr);
                for (size_t child : row.children)
                {
                    auto* local = new SearchCriteria(child, "child", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
                    local->GetPriority()->SetPower(1);
                    local->SetWorkflowData(workflow);
                    local->SetParent(request);
                    // Children hang only under their parent and are not added to the page, so they
                    // can reach a line only through the global request.
                    request->GetChildren().Add(local);
                }
                page->GetCriterias().Add(request);
            }
            owned.push_back(builder.Release());
            // The loaded list gets the plain pointer, while the site stays owned by the vector
            // above.
            loaded.Add(owned.back().get());
        }
    }
    // The body runs before the members are destroyed, so the detector goes while the sites still
    // exist.
    ~Sites() { delete SitePageDetector::GetInstance(); }

    std::vector<std::unique_ptr<WebSite>> owned;
    WebSites loaded;
};

TEST_P(ScheduleTest, SchedulesSitesAndRequestsByPower)
{
    const ScheduleCase& c = GetParam();
    Sites sites(c.sites);
    ManagerSettings settings;
    settings.isolatedThreads = settings.groupsThreads = 1;
    settings.hideLocalSites = c.hideLocalSites;
    // Declared after the sites, so it is destroyed before the objects it was given pointers to.
    Manager manager(settings, nullptr);
    ASSERT_TRUE(manager.Create(&sites.loaded));
    // Starts after Create, so only what UpdatePriorities logs is judged.
    LogCapture log;
    manager.UpdatePriorities();

    EXPECT_EQ(c.schedule, manager.GetSchedule());
    std::vector<std::vector<size_t>> lines;
    for (const auto& line : manager.GetLines())
    {
        std::vector<size_t> ids;
        for (const SearchCriteria* request : line)
            ids.push_back(request->GetId());
        // The order of slots within a line is left open; how often an id occurs is not. Powers 1
        // and 3 must give {1, 2, 2, 2}.
        std::sort(ids.begin(), ids.end());
        lines.push_back(ids);
    }
    EXPECT_EQ(c.lines, lines);
    if (*c.warning)
        EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning)) << c.warning;
    else
        EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleTest,
    ::testing::Values(
        ScheduleCase{"SitePowersTwoAndOne", {{2, {{1}}}, {1, {{2}}}}, false, {0, 0, 1}, {{1}, {2}}},
        ScheduleCase{"RequestPowersOneAndThree", {{1, {{1, 1}, {2, 3}}}}, false, {0}, {{1, 2, 2, 2}}},
        ScheduleCase{
            "TotalTwoAndAHalfGivesThreeSlots", {{2, {{1, 2.5}}}, {0.5, {{2}}}}, false, {0, 0, 0}, {{1, 1, 1}, {2}}},
        ScheduleCase{"TotalHalfGivesOneSlot", {{0.5, {{1, 0.5}}}}, false, {0}, {{1}}},
        ScheduleCase{"DisabledAndPowerZeroRequestsLeftOut", {{1, {{1, 1, false}, {2, 0}, {3, 1}}}}, false, {0}, {{3}}},
        ScheduleCase{"SiteWithoutSchedulableRequestsHasNoLine", {{1, {{1, 1, false}}}, {1, {{2}}}}, false, {0}, {{2}}},
        ScheduleCase{
            "SitePowerZeroAndDisabledSiteLeftOut", {{0, {{1}}}, {1, {{2}}, false}, {1, {{3}}}}, false, {0}, {{3}}},
        ScheduleCase{
            "GlobalRequestsGiveTheirChildren", {{1, {{10, 1, true, {11, 12}}, {3}}}}, false, {0}, {{3, 11, 12}}},
        ScheduleCase{"HideLocalSitesKeepsOnlyChildrenOfGlobalRequests",
                     {{1, {{10, 1, true, {11, 12}}, {3}}}},
                     true,
                     {0},
                     {{11, 12}}},
        ScheduleCase{"RequestWithoutSearchWorkflowIsNamedAndLeftOut",
                     {{1, {{1, 1, true, {}, false}, {2}}}},
                     false,
                     {0},
                     {{2}},
                     "Criteria id:1 \"request 1\" has no search workflow and is not scheduled."},
        ScheduleCase{"NoSitesGiveAnEmptySchedule", {}, false, {}, {}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& param) { return param.param.name; });

} // namespace
} // namespace Dravnel::Test
