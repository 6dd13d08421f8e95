// The run state of one search request against a fixed engine clock: refresh periods with
// and without a site minimum, failures, the stuck rule, deletion, and the sorted list.

#include "MonitorFixture.h"
#include "support/LogCapture.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"
#include "workflowcore/data/SearchCriteriaExecuteList.h"

#include <gtest/gtest.h>

namespace Dravnel::Test
{
namespace
{

// Drives the run record of one request by hand, moving a fixed clock to the seconds around each
// limit. A new record already counts as running; SetFinished ends the run and sets the next
// allowed time, and IsAllowUse both asks and takes: when it answers true, the record is running
// again. The clock is shared by the whole program, so each test that fixes it gives it back at the
// end. The last test covers the list that keeps such records in id order.
struct FinishCase
{
    const char* name;
    int refreshIndex;
    int siteMinimum;
    bool success;
    /// Seconds after the finish from which on the request is due.
    int64_t dueAfter;
    /// Logged as a warning, or empty.
    const char* warning;
};

class FinishTest : public ::testing::TestWithParam<FinishCase>
{
};

TEST_P(FinishTest, RequestIsDueOnlyAfterItsPeriod)
{
    const FinishCase& c = GetParam();
    TestSites sites;
    sites.site.Site()->SetMinimumRefreshTime(c.siteMinimum);
    // Not added to the page, so the test owns the request; the record made from it below is
    // destroyed first.
    std::unique_ptr<SearchCriteria> request(SiteBuilder::MakeCriteria(sites.page, 5, "request"));
    request->SetRefreshTimePeriod(c.refreshIndex);
    // Starts after the period is set, so the warning about a damaged index has to come from the
    // record's own use of it.
    LogCapture log;
    EngineClock::SetFixedTime(NOON_30);

    SearchCriteriaExecuteItem item(request.get());
    EXPECT_FALSE(item.IsAllowUse()) << "a new record is running";
    item.SetFinished(c.success);
    // A failure gives the finish time itself. The scheduler's pause after a failed run is not part
    // of this value.
    EXPECT_EQ(NOON_30 + c.dueAfter, item.GetNextAllowed());
    // With a period of 0 the limit is the finish second itself, which is left unchecked; only the
    // second after it is.
    if (c.dueAfter > 0)
    {
        EngineClock::SetFixedTime(NOON_30 + c.dueAfter);
        EXPECT_FALSE(item.IsAllowUse()) << "due strictly after the period";
    }
    EngineClock::SetFixedTime(NOON_30 + c.dueAfter + 1);
    // This call changes the record, so the order of these three checks matters. For five minutes
    // from 43230, it is refused at 43530 and taken at 43531.
    EXPECT_TRUE(item.IsAllowUse());
    EXPECT_TRUE(item.IsRunning());
    EXPECT_FALSE(item.IsAllowUse()) << "a started request is running";
    if (*c.warning)
        EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
    else
        EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
    EngineClock::UseSystemTime();
}

// The longer of period and site minimum wins: index 0 gives 10 s, which a minimum of 60 raises to
// 60, while index 9 keeps its 900 s.
INSTANTIATE_TEST_SUITE_P(Periods, FinishTest,
                         ::testing::Values(FinishCase{"FiveMinutes", 7, 0, true, 300, ""},
                                           FinishCase{"SiteMinimumLengthensPeriod", 0, 60, true, 60, ""},
                                           FinishCase{"SiteMinimumNeverShortens", 9, 60, true, 900, ""},
                                           FinishCase{"SixHours", 15, 0, true, 21600, ""},
                                           FinishCase{"FailureIsDueAtOnce", 7, 60, false, 0, ""},
                                           FinishCase{"DamagedIndexAboveClampsToSixHours", 20, 0, true, 21600,
                                                      "Refresh period index 20 is outside the table; 15 is used."},
                                           FinishCase{"DamagedNegativeIndexClampsToTenSeconds", -3, 0, true, 10,
                                                      "Refresh period index -3 is outside the table; 0 is used."}),
                         [](const ::testing::TestParamInfo<FinishCase>& param) { return param.param.name; });

TEST(SearchCriteriaExecuteItem, UnfinishedRunIsStuckAfterTenMinutes)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> request(SiteBuilder::MakeCriteria(sites.page, 5, "request"));
    LogCapture log;
    EngineClock::SetFixedTime(NOON_30);
    SearchCriteriaExecuteItem item(request.get());
    // Exactly 600 s after the start is still a normal run; one second more makes it stuck.
    EngineClock::SetFixedTime(NOON_30 + 600);
    EXPECT_FALSE(item.IsAllowUse());
    EXPECT_FALSE(log.Contains("Criteria stuck!"));
    EngineClock::SetFixedTime(NOON_30 + 601);
    EXPECT_TRUE(item.IsAllowUse());
    EXPECT_TRUE(log.Contains("Criteria stuck!"));
    // The old run's late finish is recorded as usual.
    item.SetFinished(true);
    // The period counts from this finish at 601, not from the first start, and the request's
    // default period is 10 s.
    EXPECT_EQ(NOON_30 + 601 + 10, item.GetNextAllowed());
    EngineClock::UseSystemTime();
}

TEST(SearchCriteriaExecuteItem, DeletedRecordNeverStartsAndIgnoresFinish)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> request(SiteBuilder::MakeCriteria(sites.page, 5, "request"));
    EngineClock::SetFixedTime(NOON_30);
    SearchCriteriaExecuteItem item(request.get());
    // Ends the first run and leaves the next allowed time at the finish second, the value that
    // must survive the later calls.
    item.SetFinished(false);
    item.MarkAsDeleted();
    item.SetFinished(true);
    // Had the successful finish counted, this would be 10 s later.
    EXPECT_EQ(NOON_30, item.GetNextAllowed());
    // Far beyond both the period and the ten-minute stuck limit, so only the deletion can still
    // hold the record back.
    EngineClock::SetFixedTime(NOON_30 + 100000);
    EXPECT_FALSE(item.IsAllowUse());
    EngineClock::UseSystemTime();
}

TEST(SearchCriteriaExecuteList, KeepsIdOrderAndFindsById)
{
    std::vector<std::unique_ptr<SearchCriteriaExecuteItem>> items;
    SearchCriteriaExecuteList list;
    for (size_t id : {40, 7, 19, 3, 25})
    {
        // The vector owns the records and the list gets plain pointers. Growth of the vector moves
        // the owners, not the records, so those pointers stay valid.
        items.push_back(std::make_unique<SearchCriteriaExecuteItem>(id));
        list.Add(items.back().get());
    }
    std::vector<size_t> order;
    for (const SearchCriteriaExecuteItem* item : list)
        order.push_back(item->GetCriteriaId());
    EXPECT_EQ((std::vector<size_t>{3, 7, 19, 25, 40}), order);
    EXPECT_EQ(2, list.GetIndexByCriteriaId(19));
    EXPECT_EQ(4, list.GetIndexByCriteriaId(40));
    // One id below the smallest, one in a gap and one above the largest, so a search that stops at
    // the nearest neighbour would be noticed.
    for (size_t missing : {0, 8, 41})
        EXPECT_EQ(-1, list.GetIndexByCriteriaId(missing)) << missing;
}

} // namespace
} // namespace Dravnel::Test
