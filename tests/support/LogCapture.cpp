#include "support/LogCapture.h"

namespace Dravnel::Test
{

LogCapture::LogCapture() : m_previousLevel(wxLog::GetLogLevel())
{
    // Lines that worker threads logged before this capture belong to the previous target.
    if (wxThread::IsMain())
        wxLog::FlushActive();
    wxLog::SetLogLevel(wxLOG_Max);
    m_previous = wxLog::SetActiveTarget(this);
}

LogCapture::~LogCapture()
{
    // Worker-thread lines logged while this capture lived must not reach the next one.
    if (wxThread::IsMain())
        wxLog::FlushActive();
    wxLog::SetActiveTarget(m_previous);
    wxLog::SetLogLevel(m_previousLevel);
}

std::vector<LogLine> LogCapture::Lines()
{
    if (wxThread::IsMain())
        wxLog::FlushActive();
    wxCriticalSectionLocker lock(m_lock);
    return m_lines;
}

std::vector<wxString> LogCapture::Texts(wxLogLevel level)
{
    std::vector<wxString> texts;
    for (const LogLine& line : Lines())
        if (line.level == level)
            texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(const wxString& text, wxLogLevel level)
{
    for (const wxString& line : Texts(level))
        if (line.Contains(text))
            return true;
    return false;
}

void LogCapture::Clear()
{
    if (wxThread::IsMain())
        wxLog::FlushActive();
    wxCriticalSectionLocker lock(m_lock);
    m_lines.clear();
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    wxCriticalSectionLocker lock(m_lock);
    m_lines.push_back({level, msg});
}

} // namespace Dravnel::Test
