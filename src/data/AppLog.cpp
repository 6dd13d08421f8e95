#include "data/AppLog.h"

#include <cstdio>

namespace Dravnel::Core
{

namespace
{

/// The toolkit's line format, with the time stamp formatted once per second: formatting it
/// reads the time zone, a look at the file system, for every line.
class CachedTimeFormatter : public wxLogFormatter
{
protected:
    wxString FormatTimeMS(wxLongLong_t milliseconds) const override
    {
        const wxString& format = wxLog::GetTimestamp();
        // Milliseconds in the stamp change within the second.
        if (format.find("%l") != wxString::npos)
            return wxLogFormatter::FormatTimeMS(milliseconds);
        wxLongLong_t second = milliseconds / 1000;
        if (milliseconds % 1000 < 0)
            --second;
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_known || second != m_second || format != m_format)
        {
            m_text = wxLogFormatter::FormatTimeMS(second * 1000);
            m_second = second;
            m_format = format;
            m_known = true;
        }
        return m_text;
    }

private:
    mutable std::mutex m_lock;
    mutable bool m_known = false;
    mutable wxLongLong_t m_second = 0;
    mutable wxString m_format;
    mutable wxString m_text;
};

} // namespace

AppLog::AppLog(std::ostream* standardError, wxLogLevel terminalLevel)
    : m_standardError(standardError), m_terminalLevel(terminalLevel)
{
    delete SetFormatter(new CachedTimeFormatter);
}

AppLog::~AppLog()
{
    std::lock_guard<std::mutex> guard(m_lock);
    WriteBlock();
}

void AppLog::AttachFile(std::ostream* file)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // What waits went to the standard error stream only.
    WriteBlock();
    m_file = file;
    for (const std::string& line : m_kept)
        *m_file << line;
    m_kept.clear();
    m_file->flush();
}

void AppLog::Flush()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        WriteBlock();
    }
    wxLog::Flush();
}

wxLogLevel AppLog::TerminalLevel(const wxString& value)
{
    return value.IsSameAs("all", false) ? wxLOG_Max : wxLOG_Warning;
}

void AppLog::DoLogTextAtLevel(wxLogLevel level, const wxString& line)
{
    // Debug and trace lines are the toolkit's notes to developers: they go to the debug
    // output, as with the toolkit's own targets, only when every line is asked for.
    if (level == wxLOG_Debug || level == wxLOG_Trace)
    {
        if (level <= m_terminalLevel)
            wxLog::DoLogTextAtLevel(level, line);
        return;
    }
    std::string text(line.utf8_str());
    text += '\n';
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file)
        m_kept.push_back(text);
    m_block += text;
    if (level <= m_terminalLevel)
        m_terminalBlock += text;
    const auto now = std::chrono::steady_clock::now();
    // A warning or an error is written at once: the program may end right after it.
    if (level <= wxLOG_Warning || m_block.size() >= MaxBlock || now - m_written >= MaxDelay)
        WriteBlock();
}

void AppLog::WriteBlock()
{
    m_written = std::chrono::steady_clock::now();
    if (!m_terminalBlock.empty())
    {
        if (m_standardError)
            m_standardError->write(m_terminalBlock.data(), static_cast<std::streamsize>(m_terminalBlock.size()))
                .flush();
        else
        {
            std::fwrite(m_terminalBlock.data(), 1, m_terminalBlock.size(), stderr);
            std::fflush(stderr);
        }
        m_terminalBlock.clear();
    }
    if (m_block.empty())
        return;
    // Lines kept for a file not open yet are written when it opens.
    if (m_file)
    {
        m_file->write(m_block.data(), static_cast<std::streamsize>(m_block.size()));
        m_file->flush();
    }
    m_block.clear();
}

} // namespace Dravnel::Core
