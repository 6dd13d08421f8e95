#pragma once

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

/// The program's log target: every line goes to the standard error stream and into the log
/// file. Until the file is open the lines are kept; opening it writes them into it first, so
/// the file tells the whole start.
///
/// Lines are collected and written in blocks, not one write and flush per line: at the
/// toolkit's flush (every idle time of the event loop), at once for warnings and errors, and
/// whenever a second has passed or the block grew large. The time stamp of a line is
/// formatted once per second. Lines and their order are those of a line-by-line target.
class AppLog : public wxLog
{
public:
    /// The longest time a line waits before it is written.
    static constexpr std::chrono::milliseconds MaxDelay{1000};
    /// The block size that is written at once.
    static constexpr size_t MaxBlock = 64 * 1024;

    /// `standardError` is the stream every line goes to; by default the process's own.
    explicit AppLog(std::ostream* standardError = nullptr);
    /// Writes what waits.
    ~AppLog() override;
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    /// From now on lines go into `file` (not owned, must outlive the target or the next
    /// AttachFile) too; the lines kept so far are written into it first.
    void AttachFile(std::ostream* file);
    /// Writes what waits; the toolkit calls it whenever its event loop falls idle.
    void Flush() override;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& line) override;

private:
    /// Writes the block (the lock held).
    void WriteBlock();

    std::mutex m_lock;
    std::ostream* m_standardError;  // not owned; null: the process's standard error
    std::ostream* m_file = nullptr; // not owned
    std::vector<std::string> m_kept;
    std::string m_block;
    std::chrono::steady_clock::time_point m_written = std::chrono::steady_clock::now();
};

} // namespace Dravnel::Core
