// Where the search requests' catalog walks may end, kept in a file of their own.

#include "data/WalkMarks.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using namespace Dravnel::Core;
using Dravnel::Test::TempDir;

TEST(WalkMarks, MarksOutliveTheProgramInTheirFile)
{
    TempDir dir;
    const wxString file = dir.File("dravnel.walks");
    {
        // A program that kept no marks: its requests count as walked whole up to the newest
        // offer, the file is written, and only the owner may read it.
        WalkMarks marks;
        EXPECT_TRUE(marks.Load(file, {3, 8}, 120));
        EXPECT_EQ(120u, marks.Get(3));
        EXPECT_EQ(120u, marks.Get(8));
        EXPECT_EQ(0u, marks.Get(9)) << "a request made since has walked nothing whole";
        marks.Set(8, 150);
        marks.Set(9, 130);
        struct stat info
        {
        };
        ASSERT_EQ(0, stat(file.utf8_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777u);
    }
    WalkMarks again;
    EXPECT_TRUE(again.Load(file, {3, 8, 9, 11}, 200));
    EXPECT_EQ(120u, again.Get(3));
    EXPECT_EQ(150u, again.Get(8));
    EXPECT_EQ(130u, again.Get(9));
    EXPECT_EQ(0u, again.Get(11)) << "listed requests without a mark have walked nothing whole";

    // A database made anew numbers its offers from 1 again: no mark stays above its newest.
    Dravnel::Test::WriteBytes(file, "# marks\n3 120\n8 nonsense\n9 130\n");
    WalkMarks repaired;
    Dravnel::Test::LogCapture log;
    EXPECT_TRUE(repaired.Load(file, {3, 9}, 125));
    EXPECT_EQ(120u, repaired.Get(3));
    EXPECT_EQ(125u, repaired.Get(9));
    EXPECT_EQ(0u, repaired.Get(8));
    EXPECT_TRUE(log.Contains("8 nonsense"));
}

} // namespace
