#pragma once

#include <wx/log.h>
#include <wx/thread.h>

#include <vector>

namespace Dravnel::Test
{

/// One log line as the program wrote it.
struct LogLine
{
    wxLogLevel level;
    wxString text;
};

/// Collects everything logged through wx's log while it lives, replacing the active
/// target; restores the previous target on destruction. Lines logged on worker
/// threads are flushed into it whenever it is read.
class LogCapture : public wxLog
{
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines();
    /// Texts of the lines at the given level, in order.
    std::vector<wxString> Texts(wxLogLevel level = wxLOG_Error);
    /// True when some line at the level contains the text.
    bool Contains(const wxString& text, wxLogLevel level = wxLOG_Error);
    void Clear();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous; // not owned
    wxLogLevel m_previousLevel;
    wxCriticalSection m_lock;
    std::vector<LogLine> m_lines;
};

} // namespace Dravnel::Test
