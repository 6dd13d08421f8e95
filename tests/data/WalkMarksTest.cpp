// Where the search requests' catalog walks may end, kept in a file of their own beside the
// database, and held only for the database they were written for.

#include "data/WalkMarks.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <wx/ffile.h>

namespace
{

using namespace Dravnel::Core;
using Dravnel::Test::TempDir;

/// A database as the marks see it: the identity of each stored offer.
struct Offers
{
    std::map<uint64_t, std::string> identities;

    WalkMarks::OfferIdentity Identify() const
    {
        return [this](uint64_t offer)
        {
            const auto found = identities.find(offer);
            return found == identities.end() ? std::string() : found->second;
        };
    }
};

TEST(WalkMarks, MarksOutliveTheProgramInTheirFile)
{
    TempDir dir;
    const wxString file = dir.File("dravnel.walks");
    const Offers database{{{120, "a120"}, {130, "a130"}, {150, "a150"}}};
    {
        WalkMarks marks;
        EXPECT_TRUE(marks.Load(file, database.Identify()));
        EXPECT_EQ(0u, marks.Get(3));
        marks.Set(3, 120, 130, "a130");
        marks.Set(8, 150, 150, "a150");
        marks.Set(8, 150, 150, "a150");
        EXPECT_EQ(150u, marks.Get(8));
        struct stat info
        {
        };
        ASSERT_EQ(0, stat(file.utf8_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777u);
    }
    WalkMarks again;
    EXPECT_TRUE(again.Load(file, database.Identify()));
    EXPECT_EQ(120u, again.Get(3));
    EXPECT_EQ(150u, again.Get(8));
    EXPECT_EQ(0u, again.Get(11)) << "a request without a mark has walked nothing whole";
}

// The file went missing, or is another database's (or this database's from before it was
// restored): a request whose walk was killed half-way must not stop at the offers that walk
// stored, so no mark is taken from a file whose anchors this database does not hold.
TEST(WalkMarks, MissingOrForeignMarksLeaveTheRequestsUnwalked)
{
    TempDir dir;
    const wxString file = dir.File("dravnel.walks");
    const Offers written{{{40, "first40"}, {60, "first60"}}};
    {
        WalkMarks marks;
        ASSERT_TRUE(marks.Load(file, written.Identify()));
        marks.Set(1, 40, 40, "first40");
        marks.Set(2, 40, 60, "first60");
    }

    WalkMarks missing;
    ASSERT_TRUE(missing.Load(dir.File("other.walks"), written.Identify()));
    EXPECT_EQ(0u, missing.Get(1));
    EXPECT_EQ(0u, missing.Get(2));

    struct Case
    {
        const char* what;
        Offers database;
        uint64_t request1;
        uint64_t request2;
    };
    const Case cases[] = {
        {"the database it was written for", {{{40, "first40"}, {60, "first60"}, {70, "x"}}}, 40, 40},
        {"another database with other offers under the same ids", {{{40, "other40"}, {60, "other60"}}}, 0, 0},
        {"a database restored from before offer 60 was stored", {{{40, "first40"}}}, 40, 0},
        {"a database made anew without offers", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Dravnel::Test::LogCapture log;
        WalkMarks marks;
        EXPECT_TRUE(marks.Load(file, c.database.Identify()));
        EXPECT_EQ(c.request1, marks.Get(1));
        EXPECT_EQ(c.request2, marks.Get(2));
        const bool dropped = c.request1 == 0 || c.request2 == 0;
        EXPECT_EQ(dropped, log.Contains("this database does not hold as they were", wxLOG_Warning));
    }
}

// After an upgrade the file holds the previous build's lines "<request> <mark>", its normal
// content: they were printed on the terminal as errors, one per line, as if the file were
// damaged.
TEST(WalkMarks, RegressionLinesOfTheEarlierVersionAreNoMarkAndNoError)
{
    TempDir dir;
    const wxString file = dir.File("dravnel.walks");
    const Offers database{{{120, "a120"}, {150, "a150"}}};
    struct Case
    {
        const char* what;
        std::string text;
        /// Lines of the earlier version; 0 when no message is due.
        size_t earlier;
        /// Whether an error names a damaged line.
        bool damaged;
    };
    const Case cases[] = {
        {"the earlier version's file", "3 120\n7 150\n", 2, false},
        {"earlier lines beside a damaged one", "3 120\n7 zz 3\n", 1, true},
        {"today's lines only", "3 120 150 a150\n", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Dravnel::Test::WriteBytes(file, c.text));
        Dravnel::Test::LogCapture log;
        WalkMarks marks;
        EXPECT_TRUE(marks.Load(file, database.Identify()));
        EXPECT_EQ(0u, marks.Get(7)) << "an earlier line sets no mark";
        EXPECT_EQ(c.earlier > 0,
                  log.Contains(wxString::Format("hold %zu lines of an earlier version", c.earlier), wxLOG_Message));
        EXPECT_EQ(c.damaged, !log.Texts(wxLOG_Error).empty());
        EXPECT_FALSE(log.Contains("'3 120'", wxLOG_Error));
        EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
    }
}

// A walks file of 2 000 000 valid lines (153 MB) put the window 19 s after the start and held
// 461 MB: every line was read, kept and looked up in the database.
TEST(WalkMarks, AFileLargerThanItsRequestsNeedIsReadAsNoMarks)
{
    TempDir dir;
    const wxString file = dir.File("dravnel.walks");
    const std::string identity(128, 'f');
    /// `count` marks of distinct requests, each of the longest form when `longest`.
    const auto lines = [&](size_t count, bool longest)
    {
        std::string text = "# the heading\n";
        for (size_t request = 1; request <= count; ++request)
            text += longest ? std::to_string(18446744073709551615ull - request) +
                                  " 18446744073709551614 "
                                  "18446744073709551615 " +
                                  identity + "\n"
                            : std::to_string(request) + " 5 5 a\n";
        return text;
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool read;
        const char* logged; // null: nothing
    };
    const std::string extra = std::string(WalkMarks::MaxFileBytes, '#') + "\n";
    const Case cases[] = {
        {"the most marks, each of the longest form", lines(WalkMarks::MaxMarks, true), true, nullptr},
        {"a byte more than that file can be", lines(1, false) + extra, false, "more than the"},
        {"short lines of more requests than are kept", lines(WalkMarks::MaxMarks + 1, false), false,
         "more than the 10000 this program keeps"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            wxFFile out(file, "wb");
            ASSERT_TRUE(out.Write(c.text.data(), c.text.size()));
        }
        size_t lookups = 0;
        Dravnel::Test::LogCapture log;
        WalkMarks marks;
        EXPECT_TRUE(marks.Load(file,
                               [&](uint64_t)
                               {
                                   ++lookups;
                                   return std::string(1, 'a');
                               }));
        EXPECT_EQ(c.read, lookups > 0);
        if (c.logged)
        {
            EXPECT_TRUE(log.Contains("are read as none", wxLOG_Warning));
            EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning));
            EXPECT_EQ(0u, marks.Get(1));
            EXPECT_EQ(0u, lookups) << "no database look-up for a file that is not read";
        }
        // The next mark replaces the file with the marks this run keeps.
        marks.Set(2, 5, 5, "a");
        WalkMarks again;
        EXPECT_TRUE(again.Load(file, [](uint64_t) { return std::string(1, 'a'); }));
        EXPECT_EQ(5u, again.Get(2));
    }
}

TEST(WalkMarks, LinesAreReadOnlyWhenWholeAndConsistent)
{
    struct Case
    {
        const char* line;
        /// The mark read for request 7; 0 when none is.
        uint64_t mark;
        bool bad;
    };
    const Case cases[] = {
        {"7 120 130 abcdef0123", 120, false},
        {"  7\t120 130 abcdef0123\r", 120, false},
        {"7 120", 0, true},                         // the marks of an earlier version
        {"7 130 120 abcdef0123", 0, true},          // a mark above its anchor
        {"7 -1 130 abcdef0123", 0, true},           // no sign
        {"7 120 130 abc|def", 0, true},             // an identity of letters and digits only
        {"7 120 130 abcdef0123 more", 0, true},     // a field too many
        {"7 120 99999999999999999999 ab", 0, true}, // above 64 bits
        {"0x7 120 130 ab", 0, true},                // decimal only
        {"# 7 120 130 ab", 0, false},               // a comment
        {"", 0, false},                             // an empty line
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::map<size_t, WalkMarks::Entry> marks;
        std::vector<std::string> bad;
        WalkMarks::Parse(std::string(c.line) + "\n", marks, bad);
        EXPECT_EQ(c.bad, !bad.empty());
        EXPECT_EQ(c.mark, marks.count(7) ? marks[7].mark : 0u);
    }
}

} // namespace
