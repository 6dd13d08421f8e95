/*
 * Checks the log target by comparing its lines with those of the wxWidgets stream target and by
 * watching when they reach its two outputs. Lines are collected in memory and written when a
 * warning or error arrives, on Flush, once a block is large enough, or when the target is
 * destroyed. Lines logged before AttachFile are kept and reach the file too. The level given at
 * construction limits what goes to the terminal, not what goes to the file.
 */
#include "data/AppLog.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>
#include <wx/datetime.h>

using Dravnel::Core::AppLog;

namespace
{

/// Restores the toolkit's time-stamp format.
class PinnedTimestamp
{
public:
    // The format is global to wxLog, so a test that changed it for good would alter the tests that
    // run after it.
    PinnedTimestamp() : m_saved(wxLog::GetTimestamp()) {}
    ~PinnedTimestamp() { wxLog::SetTimestamp(m_saved); }

private:
    wxString m_saved;
};

wxLogRecordInfo At(wxLongLong_t milliseconds)
{
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, nullptr);
    info.timestampMS = milliseconds;
#if WXWIN_COMPATIBILITY_3_0
    // The same instant in whole seconds, for builds that still have the older field: 1500 ms gives
    // 1.
    info.timestamp = static_cast<time_t>(milliseconds / 1000);
#endif
    return info;
}

} // namespace

TEST(AppLogTest, LinesAreTheToolkitsLinesForEveryStampFormatAndTime)
{
    PinnedTimestamp pinned;
    const wxLongLong_t base = wxDateTime(17, wxDateTime::Dec, 2026, 6, 42, 7).GetValue().GetValue();
    // Within one second, across a second, a minute and a day, and backwards in time.
    const wxLongLong_t times[] = {base,        base + 1,          base + 999,   base + 1000,
                                  base + 1500, base + 53 * 1000,  base + 999,   base + 86400 * 1000,
                                  base - 1,    base + 61 * 60000, base + 61000, 0};
    const wxLogLevel levels[] = {wxLOG_Message, wxLOG_Error, wxLOG_Warning, wxLOG_Info, wxLOG_Status};
    for (const char* format : {"%X", "%H:%M:%S", "%Y-%m-%d %X.%l", "", "%% %l %S"})
    {
        wxLog::SetTimestamp(format);
        std::ostringstream ours, theirs;
        {
            // Both targets end with this block, before the comparison, because AppLog may hold
            // lines back until it is destroyed.
            AppLog log(&ours, wxLOG_Max);
            wxLogStream reference(&theirs);
            size_t i = 0;
            for (wxLongLong_t time : times)
            {
                const wxLogLevel level = levels[i++ % std::size(levels)];
                const wxString text = wxString::Format("line %zu", i);
                log.LogRecord(level, text, At(time));
                reference.LogRecord(level, text, At(time));
            }
        }
        EXPECT_EQ(theirs.str(), ours.str()) << format;
        EXPECT_NE(std::string::npos, ours.str().find("Error: line 2")) << format;
    }
}

TEST(AppLogTest, LinesWaitForTheFlushButWarningsAndErrorsAreWrittenAtOnceInOrder)
{
    PinnedTimestamp pinned;
    wxLog::SetTimestamp("");
    std::ostringstream standardError, file;
    AppLog log(&standardError, wxLOG_Max);
    log.LogTextAtLevel(wxLOG_Message, "kept before the file");
    log.AttachFile(&file);
    EXPECT_EQ("kept before the file\n", standardError.str());
    EXPECT_EQ("kept before the file\n", file.str());

    log.LogTextAtLevel(wxLOG_Message, "Search in cache");
    log.LogTextAtLevel(wxLOG_Message, "Found in cache");
    EXPECT_EQ("kept before the file\n", file.str());
    // The warning pulls the two waiting messages out ahead of itself, so the file shows them in
    // the order they were logged.
    log.LogTextAtLevel(wxLOG_Warning, "a warning");
    const std::string upToWarning = "kept before the file\nSearch in cache\nFound in cache\na warning\n";
    EXPECT_EQ(upToWarning, file.str());
    EXPECT_EQ(upToWarning, standardError.str());

    log.LogTextAtLevel(wxLOG_Message, "then a message");
    // Debug lines go to the debug output only, as with the toolkit's targets.
    log.LogTextAtLevel(wxLOG_Debug, "debug line");
    EXPECT_EQ(upToWarning, file.str());
    log.Flush();
    EXPECT_EQ(upToWarning + "then a message\n", file.str());
    EXPECT_EQ(upToWarning + "then a message\n", standardError.str());

    log.LogTextAtLevel(wxLOG_Error, "an error");
    EXPECT_EQ(upToWarning + "then a message\nan error\n", file.str());
}

TEST(AppLogTest, ALargeBlockIsWrittenWithoutAFlushAndTheRestWhenTheTargetGoes)
{
    std::ostringstream standardError, file;
    {
        AppLog log(&standardError, wxLOG_Max);
        log.AttachFile(&file);
        const std::string line(99, 'x');
        size_t lines = 0;
        while (file.str().empty())
        {
            log.LogTextAtLevel(wxLOG_Message, line);
            ++lines;
            // Each line has at least 99 + 1 characters, more with a time stamp, so a block fills
            // within MaxBlock / 100 + 1 lines; the limit also ends the loop if nothing is ever
            // written.
            ASSERT_LE(lines, AppLog::MaxBlock / 100 + 1);
        }
        EXPECT_GE(file.str().size(), AppLog::MaxBlock);
        log.LogTextAtLevel(wxLOG_Message, "last");
    }
    EXPECT_EQ(file.str(), standardError.str());
    EXPECT_EQ("last\n", file.str().substr(file.str().size() - 5));
}

// A demo session printed some eight hundred routine lines into the terminal: which request was
// sent, which file downloaded, which offer found in a cache.
TEST(AppLogTest, RoutineLinesStayOutOfTheTerminalUnlessAskedForButAllReachTheFile)
{
    PinnedTimestamp pinned;
    wxLog::SetTimestamp("");
    struct Line
    {
        wxLogLevel level;
        const char* text;
        bool routine;
    };
    const std::vector<Line> lines{
        {wxLOG_Message, "kept before the file", true},
        {wxLOG_Error, "an error", false},
        {wxLOG_Message, "Send request", true},
        {wxLOG_Warning, "a warning", false},
        {wxLOG_Info, "an info line", true},
        {wxLOG_Status, "a status line", true},
        {wxLOG_FatalError, "a fatal error", false},
    };
    struct Case
    {
        const char* variable;
        bool everything;
    };
    // Both "all" and "ALL" open the terminal to routine lines; an empty value or "yes" leaves it
    // to warnings and errors.
    for (const Case& c : {Case{"", false}, Case{"all", true}, Case{"ALL", true}, Case{"yes", false}})
    {
        std::ostringstream terminal, file;
        std::string all, shown;
        {
            AppLog log(&terminal, AppLog::TerminalLevel(c.variable));
            for (const Line& line : lines)
            {
                log.LogTextAtLevel(line.level, line.text);
                // Comparing addresses finds the first element, which works because line is a
                // reference into the vector. Attaching after it makes that line one the target had
                // to keep for the file.
                if (&line == &lines.front())
                    log.AttachFile(&file);
                all += std::string(line.text) + "\n";
                if (c.everything || !line.routine)
                    shown += std::string(line.text) + "\n";
            }
            log.LogTextAtLevel(wxLOG_Debug, "a debug line");
        }
        EXPECT_EQ(all, file.str()) << c.variable;
        EXPECT_EQ(shown, terminal.str()) << c.variable;
    }
}
