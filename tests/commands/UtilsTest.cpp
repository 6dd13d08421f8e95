// Publication dates and measures as the extract commands read them from pages. The date
// table runs under more than one TZ (see CMakeLists.txt): "now" and the site's zone are
// compared in seconds since the epoch.

#include "commands/Utils.h"

#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/Measure.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Core;

constexpr const char* InvalidDate = "Invalid post date for GetLocalTime";

struct DateCase
{
    const char* text;
    /// Expected: now minus these seconds, or, when `ticks` is set, that moment.
    long secondsAgo;
    time_t ticks;
    bool logged;
};

TEST(PublicationDate, RelativeAbsoluteAndRejectedTexts)
{
    const DateCase cases[] = {
        {"5 minutes ago", 300, 0, false},
        {"1 week", 604800, 0, false},
        {"2 hours", 7200, 0, false},
        {"30 seconds ago", 30, 0, false},
        {"3 days ago", 259200, 0, false},
        // Not relative: zero seconds, and a capitalised unit word; both fail as dates.
        {"0 minutes ago", 0, 0, true},
        {"5 Minutes ago", 0, 0, true},
        {"yesterday", 0, 0, false},
        // Midnight of the day in a zone two hours east of Greenwich.
        {"12.05.2014 %d.%m.%Y", 0, 1399845600, false},
        {"12.05.2999 %d.%m.%Y", 0, 0, true},
        {"31.02.2014 %d.%m.%Y", 0, 0, true},
    };
    for (const DateCase& c : cases)
    {
        Dravnel::Test::LogCapture log;
        const time_t before = wxDateTime::Now().GetTicks();
        const wxDateTime date = GetLocalTime(wxDateTime::GMT2, c.text);
        const time_t after = wxDateTime::Now().GetTicks();
        ASSERT_TRUE(date.IsValid()) << c.text;
        if (c.ticks)
            EXPECT_EQ(c.ticks, date.GetTicks()) << c.text;
        else
        {
            EXPECT_LE(before - c.secondsAgo, date.GetTicks()) << c.text;
            EXPECT_GE(after - c.secondsAgo, date.GetTicks()) << c.text;
        }
        EXPECT_EQ(c.logged, log.Contains(InvalidDate)) << c.text;
    }
}

TEST(PublicationDate, ARelativeDayWithATimeOfDayIsThatTimeOfThatDay)
{
    // The site's zone is two hours east of Greenwich; its days are counted there.
    constexpr time_t Zone = 7200;
    constexpr time_t Day = 86400;
    struct Case
    {
        const char* text;
        time_t daysBack;
        time_t secondOfDay;
    };
    const Case cases[] = {
        {"1 day 23:49", 1, 23 * 3600 + 49 * 60},
        {"0 days 00:00", 0, 0},
        {"2 days 09:05:30", 2, 9 * 3600 + 5 * 60 + 30},
        {"1 week 10:00", 7, 10 * 3600},
    };
    for (const Case& c : cases)
    {
        Dravnel::Test::LogCapture log;
        const time_t before = (time(nullptr) + Zone) / Day;
        const wxDateTime date = GetLocalTime(wxDateTime::GMT2, c.text);
        if ((time(nullptr) + Zone) / Day != before)
            continue; // midnight passed in the site's zone
        ASSERT_TRUE(date.IsValid()) << c.text;
        EXPECT_EQ((before - c.daysBack) * Day - Zone + c.secondOfDay, date.GetTicks()) << c.text;
        EXPECT_FALSE(log.Contains(InvalidDate)) << c.text;
    }
    // Words after the unit that are no time of day count back from now, as before.
    const time_t now = time(nullptr);
    EXPECT_NEAR(double(now - Day), double(GetLocalTime(wxDateTime::GMT2, "1 day 25:00").GetTicks()), 2.0);
    EXPECT_NEAR(double(now - Day), double(GetLocalTime(wxDateTime::GMT2, "1 day ago").GetTicks()), 2.0);
}

TEST(MeasureText, ConvertsToTheBaseUnitInTheCLocale)
{
    Measure::InitRate();
    wxArrayInt units;
    for (int unit : {MeasureNS::SIZE_MM, MeasureNS::DISTANCE_MI, MeasureNS::WEIGHT_KG, MeasureNS::CAPACITY_L})
        units.Add(unit);
    struct Case
    {
        const char* text;
        MeasureNS::MeasureGroup group;
        const char* expected;
    };
    const Case cases[] = {
        {"12.5", MeasureNS::GROUP_DISTANCE, "20.12"}, // 12.5 miles
        {"12", MeasureNS::GROUP_DISTANCE, "19"},      {"12 500", MeasureNS::GROUP_CURRENCY, "12 500"},
        {"abc", MeasureNS::GROUP_NONE, "abc"},        {"abc", MeasureNS::GROUP_DISTANCE, "0"},
        {"2", MeasureNS::GROUP_CAPACITY, "2000"}, // litres into cubic centimetres
        {"7", MeasureNS::GROUP_WEIGHT, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetMeasureValue(c.text, c.group, units)) << c.text;
}

TEST(CatalogImage, ListPictureAndPhotosAreRecordedOtherFilesAreNot)
{
    CatalogItem item;
    item.SetImageList(new CatalogItemImages("/tmp/imgs"));
    FillCatalogImage(&item, CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE, "Slist.jpg");
    FillCatalogImage(&item, CommandEnums::DOWNLOAD_FILE_IMAGE, "a.jpg");
    FillCatalogImage(&item, CommandEnums::DOWNLOAD_FILE_BIG_IMAGE, "b.jpg");
    FillCatalogImage(&item, static_cast<CommandEnums::CmdDownloadFileType>(3), "c.jpg");
    EXPECT_EQ("Slist.jpg", item.GetImage());
    EXPECT_EQ("list", item.GetImageList()->GetCatalogImageName()); // the name without its size letter
    EXPECT_EQ(2u, item.GetImageList()->GetRawNames().size());
}

} // namespace
